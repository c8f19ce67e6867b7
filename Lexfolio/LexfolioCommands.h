#pragma once

#include "gui/CommandTable.h"

#include <QList>
#include <QString>

// The study program's commands: ids, menu texts, prompts and shortcuts, the main menu (128), the
// toolbar (129) and the view's context menu (119). Handlers are not set here: the frame sets
// its own, the view and the dialogs set theirs on the frame's table by id.
namespace LexfolioCommands {

// Ordering (the view)
inline constexpr int NumberAscending = 32777;
inline constexpr int NumberDescending = 32778;
inline constexpr int AlphabetAscending = 32779;
inline constexpr int AlphabetDescending = 32780;
inline constexpr int Random1 = 32789;
inline constexpr int Random2 = 32790;
inline constexpr int FrequencyHighFirst = 32830;
inline constexpr int FrequencyLowFirst = 32832;
// Tools
inline constexpr int WordSearch = 32781;
inline constexpr int Results = 32791;
inline constexpr int ResultsViewer = 32793;
inline constexpr int RegisterUser = 32798;
inline constexpr int ChooseUser = 32796;
inline constexpr int AddDictionary = 32823;
inline constexpr int AddWallpaper = 32825;
inline constexpr int Options = 32801;
// Mode
inline constexpr int TestMode = 32784;
inline constexpr int Buzzer = 32786;
// Keys without a menu item
inline constexpr int Speak = 32826;        // Ctrl+T
inline constexpr int ShowWallpaper = 32828; // Ctrl+G
// Frame and application
inline constexpr int ResetScreen = 32855;
inline constexpr int Exit = 57665;
inline constexpr int About = 57664;
inline constexpr int Print = 57607; // on the toolbar only; nothing handles it
inline constexpr int Customize = 126;
inline constexpr int ToolBarList = 59392;
inline constexpr int StatusBar = 59393;
// Context menu 119
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;

// Every command of the study program, without handlers.
QList<Command> commands();
// Main menu, resource 128.
QList<MenuItem> mainMenu();
// Toolbar 129: button ids, CommandTable::Separator for a bar.
QList<int> toolBarButtons();
// Window text of the toolbar (string 124).
QString toolBarTitle();
// The view's context menu 119 and the name it is registered under (string 306).
QList<MenuItem> editMenu();
QString editMenuName();
// Menu 200: the five looks 215 to 219 (not part of the main menu).
QList<MenuItem> lookMenu();

} // namespace LexfolioCommands
