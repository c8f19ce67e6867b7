/*
 * Loads Qt's own Japanese qtbase texts into a translator that belongs to owner, and installs it
 * for the application or deletes it when loading fails.
 */
#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installQtJapanese(QObject* owner)
{
    auto* translator = new QTranslator(owner);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
