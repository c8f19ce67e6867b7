#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

// The pop-up of a menu bar whose title (with its & mnemonic) is title; nullptr when there is none.
inline QMenu* menuTitled(const QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}
