#pragma once

#include "gui/CommandTable.h"

#include <QList>
#include <QPalette>
#include <QString>

// The application looks, commands 205 to 219, as Qt styles and palettes: Fusion with a colour
// scheme per look, and the platform's own style for 207. The look is one number for the whole
// process, like the style it sets.
namespace ApplicationLook {

inline constexpr int kBasic = 205;
inline constexpr int kOfficeXp = 206;
inline constexpr int kWindows = 207;
inline constexpr int kOffice2003 = 208;
inline constexpr int kVisualStudio2005 = 209;
inline constexpr int kVisualStudio2008 = 210;
// 211 to 214 (and any number outside the table) keep the current Office 2007 colour style.
inline constexpr int kOffice2007Blue = 215;
inline constexpr int kOffice2007Black = 216;
inline constexpr int kOffice2007Silver = 217;
inline constexpr int kOffice2007Aqua = 218;
inline constexpr int kWindows7 = 219;

inline constexpr int kFirst = kBasic;
inline constexpr int kLast = kWindows7;
inline constexpr int kDefault = kWindows7;

// Settings key of the stored look, below the program's settings root.
QString settingsKey();

enum class Office2007Style { Blue, Black, Silver, Aqua };

// What a look number selects; the colour style of Office 2007 is taken as it is now for the
// numbers that keep it.
struct Scheme
{
    QString styleName; // a QStyleFactory key
    QPalette palette;
};
Scheme schemeFor(int look);

// Applies the look to the application: style, palette, and the remembered number. Shows the
// wait cursor meanwhile. Does not store anything.
void apply(int look);
// The look applied last (Default before any); the Office 2007 colour style in use.
int current();
Office2007Style currentOffice2007Style();

// The style Qt chose for this platform before any look was applied.
QString platformStyleName();

} // namespace ApplicationLook

// Commands 205 to 219 (radio group, menu texts of 215 to 219), without handlers.
QList<Command> applicationLookCommands();
// Menu 200: the entries 215 to 219.
QList<MenuItem> applicationLookMenu();
