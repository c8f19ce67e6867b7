#pragma once

#include <QString>

class QCoreApplication;

// The teacher tools speak the user's language: the translation ":/i18n/<tool>_<language>.qm"
// built into the tool, chosen by the system locale (LC_ALL, LC_MESSAGES, LANG), is installed when
// there is one; otherwise the tool speaks English. False when none was installed.
bool installToolTranslation(QCoreApplication& app, const QString& tool);
