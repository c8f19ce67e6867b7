#pragma once

#include <QString>

// The file of a listed dictionary name: dictionaryFolder + name + ".dic", or, where that file is
// missing, the file of that name whose extension differs only in case ("B.DIC", "c.Dic"), as
// the folder search lists it. dictionaryFolder ends with '/'.
QString dictionaryFilePath(const QString& dictionaryFolder, const QString& name);
