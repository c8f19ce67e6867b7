#pragma once

#include <QString>

class QLibrary;

// The folder of the program file, also before a QCoreApplication exists (a program may read its
// settings early in its start-up); empty where it cannot be found.
QString programFileFolder();

// Loads a run-time library by file name: from onlyFolder alone when it is given (tests decide
// exactly which library is found), otherwise from the program's folder first and then through
// the system's normal search.
bool loadProgramLibrary(QLibrary& library, const QString& fileName, const QString& onlyFolder);
