#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

// The pop-up of a menu bar whose title (with its & mnemonic) is title; nullptr when there is none.
inline QMenu* menuTitled(const QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// What a menu shows, item by item: "-" for a separator, an item's text, a pop-up's title followed
// by ">". Hidden items are left out.
inline QStringList menuItems(const QMenu* menu)
{
    QStringList result;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator())
            result.append(QStringLiteral("-"));
        else if (a->menu())
            result.append(a->text() + QStringLiteral(">"));
        else
            result.append(a->text());
    }
    return result;
}
