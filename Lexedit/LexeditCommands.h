#pragma once

#include "gui/CommandTable.h"

#include <QList>
#include <QString>

namespace lexedit {

// The word-list editor's commands: ids, menu texts, prompts and shortcuts, the main menu and the
// toolbar. Handlers are set by the frame and the view on the frame's table by id.
namespace LexeditCommands {

// ファイル
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kExportTable = 32771;
inline constexpr int kExit = 57665;
// 編集
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kAddRow = 32772;
inline constexpr int kDeleteRows = 32773;
inline constexpr int kMoveUp = 32774;
inline constexpr int kMoveDown = 32775;
inline constexpr int kFind = 57636;
inline constexpr int kReplace = 57641;
inline constexpr int kRenumber = 32776;
// 表示
inline constexpr int kToolBarList = 59392;
inline constexpr int kStatusBar = 59393;
inline constexpr int kCustomize = 126;
// One command per record column: shows or hides the column (column c is kFirstColumn + c).
inline constexpr int kFirstColumn = 32800;
// ツール
inline constexpr int kCheck = 32777;
// ヘルプ
inline constexpr int kAbout = 57664;

// Every command of the editor, without handlers.
QList<Command> commands();
QList<MenuItem> mainMenu();
// Button ids, CommandTable::kSeparator for a bar.
QList<int> toolBarButtons();

} // namespace LexeditCommands

} // namespace lexedit
