#include "core/platform/ToolTranslation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool installToolTranslation(QCoreApplication& app, const QString& tool)
{
    // Lives as long as the application that uses it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale::system(), tool, QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
