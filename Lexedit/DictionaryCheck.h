#pragma once

#include "core/dictionary/WordEntry.h"

#include <QList>
#include <QString>

namespace lexedit {

// One thing found in a word list before it is saved, at its row (-1: the list as a whole).
struct DictionaryProblem
{
    int row = -1;
    int column = -1; // the record column, -1 for none
    QString text; // in Japanese, for the teacher
    bool refused = false; // the study program would not load the file: it is not saved
};

// What the study program's loader and the dictionary format make of a word list, in the
// teacher's words: the rules the dictionary tools apply (DictionaryTable), each word's problem at
// its row, and besides them what loads but goes wrong later (numbers used twice, numbers a test
// record cannot hold).
class DictionaryCheck final
{
public:
    static QList<DictionaryProblem> run(const QList<WordEntry>& entries, const QString& title);
    static bool refuses(const QList<DictionaryProblem>& problems);
};

} // namespace lexedit
