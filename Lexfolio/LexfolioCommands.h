#pragma once

#include "gui/CommandTable.h"

#include <QList>
#include <QString>

namespace lexfolio {

// The study program's commands: ids, menu texts, prompts and shortcuts, the main menu (128), the
// toolbar (129) and the view's context menu (119). Handlers are not set here: the frame sets
// its own, the view and the dialogs set theirs on the frame's table by id.
namespace LexfolioCommands {

// Ordering (the view)
inline constexpr int kNumberAscending = 32777;
inline constexpr int kNumberDescending = 32778;
inline constexpr int kAlphabetAscending = 32779;
inline constexpr int kAlphabetDescending = 32780;
inline constexpr int kRandom1 = 32789;
inline constexpr int kRandom2 = 32790;
inline constexpr int kReviewNeed = 32834;
inline constexpr int kFrequencyHighFirst = 32830;
inline constexpr int kFrequencyLowFirst = 32832;
// Tools
inline constexpr int kWordSearch = 32781;
inline constexpr int kResults = 32791;
inline constexpr int kResultsViewer = 32793;
inline constexpr int kRegisterUser = 32798;
inline constexpr int kChooseUser = 32796;
inline constexpr int kAddDictionary = 32823;
inline constexpr int kWordListEditor = 32857;
inline constexpr int kAddWallpaper = 32825;
inline constexpr int kOptions = 32801;
// Mode
inline constexpr int kTestMode = 32784;
inline constexpr int kBuzzer = 32786;
// Keys without a menu item
inline constexpr int kSpeak = 32826; // Ctrl+T
inline constexpr int kShowWallpaper = 32828; // Ctrl+G
// Frame and application
inline constexpr int kResetScreen = 32855;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kPrint = 57607; // on the toolbar only; nothing handles it
inline constexpr int kCustomize = 126;
inline constexpr int kToolBarList = 59392;
inline constexpr int kStatusBar = 59393;
// Context menu 119
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;

// Every command of the study program, without handlers.
QList<Command> commands();
// Main menu, resource 128.
QList<MenuItem> mainMenu();
// Toolbar 129: button ids, CommandTable::Separator for a bar.
QList<int> toolBarButtons();
// The view's context menu 119 and the name it is registered under (string 306).
QList<MenuItem> editMenu();
QString editMenuName();
// Menu 200: the five looks 215 to 219 (not part of the main menu).
QList<MenuItem> lookMenu();

} // namespace LexfolioCommands

} // namespace lexfolio
