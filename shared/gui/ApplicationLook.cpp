/*
 * Maps a look number to a Qt style and palette, applies them to the whole application and supplies
 * the commands and menu entries for choosing a look. The applied number, the Office 2007 colour
 * style and the name of the platform's style are kept for the whole process. apply() captures the
 * platform's name before it sets a style, and updates the colour style before it asks schemeFor()
 * for the scheme. The commands read the applied number back for their check marks.
 */
#include "gui/ApplicationLook.h"

#include "core/platform/SettingsStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

using namespace Qt::StringLiterals;

namespace ApplicationLook {

namespace {

int g_look = kDefault;
Office2007Style g_office2007 = Office2007Style::Blue;

// Empty until platformStyleName() first fills it; after that the name stays, whatever style is set
// later.
QString& capturedPlatformStyle()
{
    static QString name;
    return name;
}

const QString& fusion()
{
    static const QString name = u"Fusion"_s;
    return name;
}

// A light or dark frame colour with matching bars; content areas stay white with black text,
// as they do in every one of these looks.
QPalette palette(QColor window, QColor button, QColor highlight, QColor highlightedText)
{
    // This constructor derives the remaining colours from the two given, with white or black
    // window and button text depending on how bright the window colour is. The calls below then
    // replace the roles that must not follow the frame.
    QPalette p(button, window);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, window.lighter(115));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // Has to come after Text is set above, since setColor without a group writes the disabled
    // group too.
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    // value() is the largest of the three components. Of the schemes here only the black style
    // falls below the limit, with 0x53 = 83.
    if (window.value() < 128) {
        // Greyed labels and buttons must stay legible on the dark frame.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA8, 0xA8, 0xA8));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA8, 0xA8, 0xA8));
    }
    return p;
}

QPalette office2007Palette(Office2007Style style)
{
    const QColor hover(0xFF, 0xE3, 0x8B);
    switch (style) {
    case Office2007Style::Blue:
        return palette(QColor(0xBF, 0xDB, 0xFF), QColor(0xD7, 0xE6, 0xF9), hover, Qt::black);
    case Office2007Style::Black:
        return palette(QColor(0x53, 0x53, 0x53), QColor(0x6A, 0x6A, 0x6A), hover, Qt::black);
    case Office2007Style::Silver:
        return palette(QColor(0xD0, 0xD4, 0xDD), QColor(0xE3, 0xE7, 0xEE), hover, Qt::black);
    case Office2007Style::Aqua:
        return palette(QColor(0xC4, 0xD5, 0xE9), QColor(0xDC, 0xE6, 0xF2), hover, Qt::black);
    }
    return {};
}

} // namespace

QString settingsKey()
{
    return QString::fromUtf16(SettingsStore::kApplicationLook);
}

QString platformStyleName()
{
    QString& name = capturedPlatformStyle();
    // The first call decides the result, so it must come before any setStyle(); a later first call
    // would return the style set by then.
    if (name.isEmpty())
        name = QApplication::style() ? QApplication::style()->name() : fusion();
    return name;
}

// Changes neither the applied look nor the colour style.
Scheme schemeFor(int look)
{
    switch (look) {
    case kBasic:
        return {
            fusion(), palette(QColor(0xD4, 0xD0, 0xC8), QColor(0xD4, 0xD0, 0xC8), QColor(0x0A, 0x24, 0x6A), Qt::white)};
    case kOfficeXp:
        return {
            fusion(), palette(QColor(0xEE, 0xED, 0xE5), QColor(0xFC, 0xFC, 0xF9), QColor(0xB6, 0xBD, 0xD2), Qt::black)};
    case kWindows: {
        const QString name = platformStyleName();
        // Created only to read its palette and deleted at the end of the case. The factory returns
        // null for a name it doesn't know; the palette then comes from the style in use.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        return {name, style ? style->standardPalette() : QApplication::style()->standardPalette()};
    }
    case kOffice2003:
        return {
            fusion(), palette(QColor(0xC3, 0xDA, 0xF9), QColor(0xDD, 0xEC, 0xFE), QColor(0xFF, 0xEE, 0xC2), Qt::black)};
    case kVisualStudio2005:
        return {
            fusion(), palette(QColor(0xEC, 0xE9, 0xD8), QColor(0xF5, 0xF4, 0xEE), QColor(0xC1, 0xD2, 0xEE), Qt::black)};
    case kVisualStudio2008:
        return {
            fusion(), palette(QColor(0xD6, 0xDB, 0xE9), QColor(0xE9, 0xEC, 0xF5), QColor(0xB5, 0xC9, 0xEF), Qt::black)};
    case kOffice2007Blue:
        return {fusion(), office2007Palette(Office2007Style::Blue)};
    case kOffice2007Black:
        return {fusion(), office2007Palette(Office2007Style::Black)};
    case kOffice2007Silver:
        return {fusion(), office2007Palette(Office2007Style::Silver)};
    case kOffice2007Aqua:
        return {fusion(), office2007Palette(Office2007Style::Aqua)};
    case kWindows7:
        return {
            fusion(), palette(QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0), QColor(0x33, 0x99, 0xFF), Qt::white)};
    // Depends on what was applied before: after apply(217), number 212 gives the silver palette,
    // and before any Office 2007 look it gives the blue one.
    default:
        return {fusion(), office2007Palette(g_office2007)};
    }
}

void apply(int look)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    platformStyleName();
    g_look = look;
    // The subtraction relies on the enumerators standing in the same order as numbers 215 to 218:
    // 217 - 215 = 2 is Silver. Other looks leave the colour style alone, so it survives a change
    // to, say, 219 and back to 212.
    if (look >= kOffice2007Blue && look <= kOffice2007Aqua)
        g_office2007 = static_cast<Office2007Style>(look - kOffice2007Blue);
    const Scheme scheme = schemeFor(look);
    // Setting a style replaces the application's style object, so it is skipped when only the
    // palette differs. The case is ignored because a style may report its name in other case than
    // its factory key.
    if (QApplication::style()->name().compare(scheme.styleName, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(scheme.styleName);
    // Every widget is repolished and repainted with the new palette at once.
    QApplication::setPalette(scheme.palette);
    QGuiApplication::restoreOverrideCursor();
}

int current()
{
    return g_look;
}

Office2007Style currentOffice2007Style()
{
    return g_office2007;
}

} // namespace ApplicationLook

QList<Command> applicationLookCommands()
{
    QList<Command> list;
    for (int id = ApplicationLook::kFirst; id <= ApplicationLook::kLast; ++id) {
        QString text;
        switch (id) {
        case ApplicationLook::kOffice2007Blue:
            text = u"Office 2007 (ブルー スタイル)(&B)"_s;
            break;
        case ApplicationLook::kOffice2007Black:
            text = u"Office 2007 (ブラック スタイル)(&L)"_s;
            break;
        case ApplicationLook::kOffice2007Silver:
            text = u"Office 2007 (シルバー スタイル)(&S)"_s;
            break;
        case ApplicationLook::kOffice2007Aqua:
            text = u"Office 2007 (アクア スタイル)(&A)"_s;
            break;
        case ApplicationLook::kWindows7:
            text = u"Windows 7(&D)"_s;
            break;
        // Numbers 205 to 214 keep an empty text; they are still commands of the group, but
        // applicationLookMenu() doesn't list them.
        default:
            break;
        }
        // id is captured by value, so each command compares with its own number; current() is read
        // whenever the condition is evaluated and so follows the last apply().
        list.append(Command(id, text).inRadioGroup(200).checkedWhen([id] { return ApplicationLook::current() == id; }));
    }
    return list;
}

QList<MenuItem> applicationLookMenu()
{
    QList<MenuItem> menu;
    for (int id = ApplicationLook::kOffice2007Blue; id <= ApplicationLook::kWindows7; ++id)
        menu.append(MenuItem::command(id));
    return menu;
}
