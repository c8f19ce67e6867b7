#include "core/dictionary/DictionaryFileName.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString dictionaryFilePath(const QString& dictionaryFolder, const QString& name)
{
    const QString exact = dictionaryFolder + name + u".dic"_s;
    if (QFileInfo(exact).isFile())
        return exact;
    // The name itself is kept exactly (and never read as a pattern): only the extension is
    // matched without case.
    const QStringList candidates = QDir(dictionaryFolder).entryList({u"*.dic"_s}, QDir::Files | QDir::Hidden);
    for (const QString& file : candidates)
        if (file.chopped(4) == name)
            return dictionaryFolder + file;
    return exact;
}
