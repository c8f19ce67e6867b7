#pragma once

#include "gui/CommandTable.h"

#include <QList>
#include <QString>

namespace markscope {

// The viewer's commands: ids, menu texts, prompts and shortcuts, the main menu (128), the
// toolbar (129) and the view's context menu (119). Handlers are set by the frame, the document
// and the view on the frame's table by id.
namespace MarkscopeCommands {

// ファイル
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kExit = 57665;
// 表示
inline constexpr int kToolBarList = 59392;
inline constexpr int kStatusBar = 59393;
inline constexpr int kCustomize = 126;
// ツール
inline constexpr int kFileList = 32772;
inline constexpr int kChooseUser = 32774;
// ヘルプ
inline constexpr int kAbout = 57664;
// Context menu 119; nothing in the viewer handles them.
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;

// Every command of the viewer, without handlers.
QList<Command> commands();
// Main menu, resource 128.
QList<MenuItem> mainMenu();
// Toolbar 129: button ids, CommandTable::Separator for a bar.
QList<int> toolBarButtons();
// The view's context menu 119 and the name it is registered under (string 306).
QList<MenuItem> editMenu();
QString editMenuName();

} // namespace MarkscopeCommands

} // namespace markscope
