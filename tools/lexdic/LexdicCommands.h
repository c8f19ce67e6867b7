#pragma once

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryWriter.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

class QIODevice;
class WordList;

// The commands of lexdic, the dictionary tool:
//   lexdic build TABLE -o NAME.dic --title TITLE [--encode]
//   lexdic dump NAME.dic [--order 1..6] [--frequency 0..2] [--seed N]
//   lexdic check NAME.dic
// Tables are read and written by DictionaryTable, dictionaries by the suite's own writer and
// loader, so the tool accepts and refuses exactly what the study program would. The commands write
// only to the two devices they are given (the process's streams in lexdic, buffers in the tests).
class LexdicCommands final
{
public:
    // Exit codes besides 0 and check's loader result 1 to 3 (sysexits values, so none of them
    // can be mistaken for a loader result).
    enum ExitCode : int {
        Ok = 0,
        UsageError = 64, // bad command line
        DataError = 65, // the table or the title is refused
        NoInput = 66, // the input file is missing or unreadable
        Unavailable = 69, // the decoding library or its encoder is missing
        InternalError = 70, // a dictionary built here did not load back
        OutOfMemory = 71, // an allocation failed
        CannotCreate = 73, // the dictionary file could not be written
    };

    LexdicCommands(QIODevice& out, QIODevice& err)
        : m_out(out)
        , m_err(err)
    {
    }

    // arguments without the program name; returns the exit code.
    int run(const QStringList& arguments);

    static QString usage();

private:
    int runCommand(const QStringList& arguments);
    int build(const QStringList& arguments);
    int import(const QStringList& arguments);
    // Loads a dictionary as the study program does, printing the loader's messages; Ok, or the exit
    // code after saying why (no such file, or the loader's result).
    int loadForTool(const QString& path, WordList& words, QString* title = nullptr);
    int exportTable(const QStringList& arguments);
    // The title and, for an encoded body, the decoding library; Ok or the exit code after saying why.
    int refuseTitleOrStorage(const QString& command, const QString& title, DictionaryStorage storage);
    // Writes the words that next() yields (checked one by one as the table build checks them) to
    // outputPath, loads the result back and puts it in place only when it reads back as written.
    // sourceName names the input in messages; sourceError() tells why next() stopped, if it failed.
    int writeDictionaryFile(const QString& sourceName, const std::function<bool(TableRow&)>& next,
        const std::function<std::optional<TableError>()>& sourceError, const QString& outputPath, const QString& title,
        DictionaryStorage storage, const std::function<QList<TableError>()>& skipped = {});
    // build's work once the arguments are read; import --format table too.
    int buildFromTable(
        const QString& tablePath, const QString& outputPath, const QString& title, DictionaryStorage storage);
    int dump(const QStringList& arguments);
    int check(const QStringList& arguments);

    int fail(int code, const QString& message);
    static void write(QIODevice& stream, const QByteArray& bytes);

    QIODevice& m_out;
    QIODevice& m_err;
};
