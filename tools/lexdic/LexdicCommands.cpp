/*
 * Carries out one lexdic command line and returns the process's exit code. run() wraps
 * runCommand(), which hands the remaining arguments to the command named first. build and import
 * both end in writeDictionaryFile(), which pulls rows from a callback, writes a temporary file,
 * loads it back for comparison and only then renames it over the target. dump and export read a
 * dictionary through loadForTool(), while check passes on the loader's own result. Results go to
 * m_out, notes and errors to m_err, and a step that returns anything but Ok ends the command.
 */
#include "lexdic/LexdicCommands.h"

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryTableReader.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/authoring/TableExport.h"
#include "core/authoring/VocabularyExport.h"
#include "core/authoring/VocabularyImport.h"
#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/platform/Clock.h"
#include "core/platform/CrtRandom.h"
#include "core/platform/DiskSync.h"
#include "core/records/RecordFormat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>
#include <QIODevice>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>
#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The loader's messages, each as one line of table escapes (its line breaks escaped).
QStringList messageLines(const Messages& messages)
{
    QStringList lines;
    for (const Message& m : messages)
        lines.append(DictionaryTable::escapeCell(m.text));
    return lines;
}

// A message that holds a line break still takes one output line, because the break is escaped
// before the newline is added.
void printMessages(QIODevice& stream, const Messages& messages)
{
    for (const QString& text : messageLines(messages))
        stream.write((text + u'\n').toUtf8());
}

// Keys and flags are the full option names with their dashes. A value given by -o is found under
// --output.
struct ParsedArguments
{
    QStringList positional;
    QMap<QString, QString> values;
    QSet<QString> flags;
};

// Options are "--name value", "--name=value" or, for -o, "-o value"; "--" ends the options.
std::optional<QString> parseArguments(const QStringList& arguments, const QStringList& valueOptions,
    const QStringList& flagOptions, ParsedArguments& parsed)
{
    // The function returns the error text, so std::nullopt means success. On an error, parsed may
    // already hold the arguments before the bad one.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        // A lone "-" counts as a positional argument, and so does anything after "--", even if it
        // begins with a dash.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-"_s) {
            parsed.positional.append(argument);
            continue;
        }
        if (argument == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        // Splits at the first equals sign, so --title=a=b gives the value "a=b". --title= gives an
        // empty value that still counts as given and does not swallow the next argument. The short
        // form is not split: -o=x is an unknown option.
        std::optional<QString> inlineValue;
        if (const qsizetype eq = argument.indexOf(u'='); argument.startsWith(u"--"_s) && eq > 0) {
            inlineValue = argument.mid(eq + 1);
            argument.truncate(eq);
        }
        // Both spellings share one key, so "-o a --output b" is refused as given twice.
        const QString name = argument == u"-o"_s ? u"--output"_s : argument;
        if (flagOptions.contains(name)) {
            if (inlineValue)
                return QCoreApplication::translate("lexdic", "%1 takes no value").arg(name);
            // A repeated flag is accepted and changes nothing, unlike a repeated value option.
            parsed.flags.insert(name);
            continue;
        }
        // The message quotes the argument as typed, since the local copy may have lost its
        // "=value" part by now.
        if (!valueOptions.contains(name))
            return QCoreApplication::translate("lexdic", "unknown option %1").arg(arguments.at(i));
        if (parsed.values.contains(name))
            return QCoreApplication::translate("lexdic", "%1 is given twice").arg(name);
        if (!inlineValue) {
            if (i + 1 == arguments.size())
                return QCoreApplication::translate("lexdic", "%1 needs a value").arg(argument);
            // The next argument is taken as the value whatever it begins with: "--title -x" sets
            // the title "-x". The index moves on so that the value is not parsed again as an
            // option.
            inlineValue = arguments.at(++i);
        }
        parsed.values.insert(name, *inlineValue);
    }
    return std::nullopt;
}

// A plain decimal number within [low, high]; nothing else is taken.
std::optional<qint64> parseBoundedNumber(const QString& text, qint64 low, qint64 high)
{
    // Twelve digits leave room for the largest bound in use, 4294967295, and keep the conversion
    // below from overflowing.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // Signs, spaces and digits of other scripts are refused here, which toLongLong alone would not
    // do for a sign. Leading zeros pass: "007" is 7.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// What the words of a build should load back as, without keeping them: two running hashes over
// every column with its length. It guards against the loader reading a record differently, not
// against anyone crafting a collision.
struct WordsDigest
{
    // The two hashes start from different values and mix in the length differently. Each result
    // seeds the next step, so the order of columns and of words counts as well.
    std::size_t first = 0x9E3779B9u;
    std::size_t second = 0x85EBCA6Bu;

    void add(QStringView text)
    {
        const auto length = static_cast<std::size_t>(text.size());
        // The length keeps column borders apart: "ab" then "c" must not look the same as "a" then
        // "bc".
        first = qHashBits(text.data(), length * sizeof(QChar), first) ^ (length * 0x9E3779B97F4A7C15u);
        second = qHashBits(text.data(), length * sizeof(QChar), second + length);
    }

    void add(const WordEntry& e)
    {
        // The expected words and the loaded ones both pass through this function, so a column left
        // out here would escape the comparison after a build.
        for (const QString* text : {&e.word, &e.baseForm, &e.meaning, &e.spareText, &e.section, &e.occurrence,
                 &e.example, &e.exampleTranslation})
            add(*text);
        // Copied into an array of one type so that the hashed bytes contain no padding, whose
        // content would be arbitrary.
        const std::int32_t numbers[] = {e.number, e.wordForm, e.partOfSpeech, e.frequency, e.readingKind};
        first = qHashBits(numbers, sizeof(numbers), first);
        second = qHashBits(numbers, sizeof(numbers), second);
    }

    bool operator==(const WordsDigest&) const = default;
};

// The temporary file a build writes beside its target: ".<target>.<six letters or digits>.lexdic-tmp".
QString temporaryTemplate(const QFileInfo& target)
{
    // The file lies in the target's own folder because a rename replaces a file in one step only
    // within one file system. QTemporaryFile fills in the six X's. Keep the form in line with the
    // pattern in removeStaleTemporaries().
    return target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX.lexdic-tmp"_s;
}

// A temporary file older than this is no running build's: a killed one left it.
constexpr qint64 kStaleTemporarySeconds = 60;

// Removes the temporary files that killed builds left in folder: our own pattern, plain files,
// older than a minute.
void removeStaleTemporaries(const QString& folder)
{
    // Stricter than the wildcard below, which cannot ask for exactly six letters or digits before
    // the ending.
    static const QRegularExpression pattern(u"^\\..+\\.[A-Za-z0-9]{6}\\.lexdic-tmp$"_s);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    // The names begin with a dot, so without QDir::Hidden they would not be listed on Unix.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {u".*.lexdic-tmp"_s}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // QDir::Files also lists links that lead to files, so links are sorted out here.
        if (entry.isSymLink() || !entry.isFile() || !pattern.match(entry.fileName()).hasMatch())
            continue;
        // The age test spares a build running at the same time in this folder: a file last written
        // 30 seconds ago stays, one from two minutes ago goes.
        if (entry.lastModified() < before)
            QFile::remove(entry.filePath());
    }
}

// Puts the finished temporary file in place of path, with the permissions a new file gets (or the
// old file's). On POSIX the rename replaces the old file in one step. The content reaches the disk
// before the rename and the folder's new entry after it, so that a power cut leaves the old
// dictionary or the whole new one, never an empty file under the name.
bool placeOver(QTemporaryFile& file, const QString& path)
{
    // QTemporaryFile creates its file for the owner alone. Without this step other accounts could
    // not read the new dictionary.
    QFileDevice::Permissions permissions = QFile::exists(path) ? QFile::permissions(path)
                                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    file.setPermissions(permissions);
    if (!syncToDisk(file))
        return false;
    file.close();
#if defined(Q_OS_WIN)
    // On Windows std::rename fails when the target exists, so the old file has to go first.
    QFile::remove(path);
#endif
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // The temporary name is gone after the rename, so the object must no longer try to remove it.
    // On each failed return above, its destructor still clears the file away.
    file.setAutoRemove(false);
    syncFolderToDisk(QFileInfo(path).absolutePath());
    return true;
}

// Copies the words in the list's present order; positions run from 1 to count(). dump() therefore
// gets the ordering it has just requested, and exportTable() the file's order.
QList<WordEntry> entriesOf(const WordList& words)
{
    QList<WordEntry> entries;
    entries.reserve(words.count());
    for (int i = 1; i <= words.count(); ++i)
        entries.append(words.copyAt(i));
    return entries;
}

} // namespace

QString LexdicCommands::usage()
{
    // One text per command, so that each is translated as a whole.
    const auto text = [](const char* source) { return QCoreApplication::translate("lexdic", source); };
    // QT_TRANSLATE_NOOP only marks each text for the translation tools; the lambda looks it up at
    // run time. Both must use the context "lexdic", or the translation is not found.
    return text(QT_TRANSLATE_NOOP("lexdic", "Usage:\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "  lexdic build TABLE -o NAME.dic --title TITLE [--encode]\n"
               "      Makes a dictionary from a table (.tsv: TAB-separated with the escapes \\t \\n \\r \\\\;\n"
               "      .csv: comma-separated with quotes, as spreadsheets save it), one word a line: either the\n"
               "      13 columns (number word baseForm meaning wordForm partOfSpeech spareText frequency\n"
               "      section occurrence example exampleTranslation readingKind) with an optional header line,\n"
               "      or a header row naming its columns in any order: 英単語 (単語, word), 意味 (日本語,\n"
               "      meaning), 例文 (example), 訳 (translation) and the others by their names; without a\n"
               "      number column words are numbered in row order. UTF-8, or code page 932 as Excel saves\n"
               "      \"CSV (コンマ区切り)\". Blank rows are skipped. --encode stores the body encoded through\n"
               "      the decoding library.\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "  lexdic dump NAME.dic [--order 1..6] [--frequency 0..2] [--seed N]\n"
               "      Prints the words as a TSV table with a header line, after the primary ordering and then\n"
               "      the frequency ordering as the menu commands apply them. --seed seeds the generator of the\n"
               "      random orderings (default: the time).\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "  lexdic check NAME.dic\n"
               "      Runs the study program's loader on the file, prints each message it shows and then\n"
               "      \"result: N\"; the exit code is N.\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "  lexdic import FILE -o NAME.dic [--title TITLE] [--encode] [--format kvtml|anki|table]\n"
               "                [--word-lang L] [--meaning-lang L] [--word-field F] [--meaning-field F]\n"
               "      Makes a dictionary from another trainer's word list, its kind found by its content:\n"
               "      KVTML 1 or 2 (Parley, KWordQuiz, the KDE word lists; languages chosen by locale, name or\n"
               "      identifier, \"en\" also finding \"en_US\"; default the first two, or the first besides the\n"
               "      meaning's; a list of one language takes each word's comment as its meaning) or Anki's\n"
               "      \"Notes in Plain Text\" (its header lines honoured, HTML taken as its text; fields by\n"
               "      number from 1 or by their #columns: name, default 1 and 2). Words and meanings are\n"
               "      taken as a learner types them (white space made single). Entries without a word or a\n"
               "      meaning are skipped and named. The title defaults to the file's own title or its name.\n"
               "      A .csv or .tsv table without Anki's header lines is read as build reads it.\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "  lexdic export NAME.dic -o FILE [--format csv|kvtml|anki]\n"
               "      Writes the dictionary as a UTF-8 CSV table (.csv) that build reads back, as KVTML 2\n"
               "      (.kvtml) for Parley and KWordQuiz, or as Anki's \"Notes in Plain Text\" (.txt).\n"))
           + text(QT_TRANSLATE_NOOP("lexdic",
               "Exit codes: 0 done; check and dump: the loader's result 1 to 3; 64 bad arguments; 65 table or\n"
               "title refused; 66 input missing or unreadable; 69 decoding library missing; 70 the dictionary\n"
               "built did not load back as written (nothing written); 71 out of memory; 73 output not written.\n"));
}

// The outermost entry. Only running out of memory is caught here; ordinary failures arrive as
// return values.
int LexdicCommands::run(const QStringList& arguments)
{
    // A table or dictionary too large for the memory at hand is said so, not an abort.
    try {
        return runCommand(arguments);
    } catch (const std::bad_alloc&) {
        // By now the stack has been unwound, so the large buffers are released and there is room
        // to build the message. A temporary file not yet renamed has been removed with its object,
        // which leaves the target as it was.
        return fail(OutOfMemory,
            QCoreApplication::translate("lexdic", "out of memory: the input is too large for the memory available"));
    }
}

// Expects the arguments without the program's name, so that the first one is the command.
int LexdicCommands::runCommand(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return fail(
            UsageError, QCoreApplication::translate("lexdic", "no command given (lexdic --help lists the commands)"));
    const QString command = arguments.front();
    const QStringList rest = arguments.mid(1);
    if (command == u"build"_s)
        return build(rest);
    if (command == u"dump"_s)
        return dump(rest);
    if (command == u"check"_s)
        return check(rest);
    if (command == u"import"_s)
        return import(rest);
    if (command == u"export"_s)
        return exportTable(rest);
    // Help that was asked for is a result: it goes to m_out with code 0. A missing command is an
    // error on m_err instead.
    if (command == u"--help"_s || command == u"-h"_s || command == u"help"_s) {
        write(m_out, usage().toUtf8());
        return Ok;
    }
    if (command == u"--version"_s) {
        write(m_out, (u"lexdic "_s + QStringLiteral(LEXFOLIO_VERSION) + u'\n').toUtf8());
        return Ok;
    }
    return fail(
        UsageError, QCoreApplication::translate("lexdic", "unknown command \"%1\" (lexdic --help lists the commands)")
                        .arg(command));
}

// Checks the command line, the title and the storage before the table is opened, so a long table
// is not read for nothing.
int LexdicCommands::build(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (auto error = parseArguments(arguments, {u"--output"_s, u"--title"_s}, {u"--encode"_s}, parsed))
        return fail(UsageError, QCoreApplication::translate("lexdic", "build: %1").arg(*error));
    if (parsed.positional.size() != 1)
        return fail(UsageError, QCoreApplication::translate("lexdic",
                                    "build: give exactly one table (lexdic build TABLE -o NAME.dic --title TITLE)"));
    // The test is whether the option was given, not whether its value is empty: "--title=" passes
    // here with an empty title.
    if (!parsed.values.contains(u"--output"_s))
        return fail(UsageError, QCoreApplication::translate("lexdic", "build: -o NAME.dic is missing"));
    if (!parsed.values.contains(u"--title"_s))
        return fail(UsageError, QCoreApplication::translate("lexdic", "build: --title TITLE is missing"));
    const QString tablePath = parsed.positional.front();
    const QString outputPath = parsed.values.value(u"--output"_s);
    const QString title = parsed.values.value(u"--title"_s);
    const auto storage = parsed.flags.contains(u"--encode"_s) ? DictionaryStorage::Encoded : DictionaryStorage::Plain;

    // Relies on Ok being 0, so that any other code counts as a refusal and is returned as it is.
    if (const int refused = refuseTitleOrStorage(u"build"_s, title, storage))
        return refused;
    return buildFromTable(tablePath, outputPath, title, storage);
}

// Shared by build() and import(), which have both checked the title and storage beforehand. It
// chooses the byte source and leaves the writing to writeDictionaryFile().
int LexdicCommands::buildFromTable(
    const QString& tablePath, const QString& outputPath, const QString& title, DictionaryStorage storage)
{
    // A folder exists too, so isFile() is asked as well; both cases give the same message.
    const QFileInfo tableInfo(tablePath);
    if (!tableInfo.exists() || !tableInfo.isFile())
        return fail(NoInput, QCoreApplication::translate("lexdic", "%1: no such table").arg(tablePath));
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly))
        return fail(NoInput,
            QCoreApplication::translate("lexdic", "%1: cannot open the table: %2").arg(tablePath, table.errorString()));

    // Excel on a Japanese machine saves "CSV (コンマ区切り)" in code page 932: such a table, not UTF-8
    // but valid CP932, is read as CP932.
    QBuffer converted;
    // The reader works on whichever device this points to. Both devices are declared before the
    // reader and so outlive it.
    QIODevice* input = &table;
    // Read whole for the conversion: only a table of a size spreadsheets save (a larger one is
    // refused at its first line that is not UTF-8, as before).
    constexpr qint64 kMaxConvertedBytes = qint64{64} << 20;
    // The size is tested first, so a table above 64 MiB (67108864 bytes) is not scanned for its
    // encoding here.
    if (table.size() <= kMaxConvertedBytes && !DictionaryTable::isUtf8(table)) {
        // The UTF-8 test has read from the table, so the conversion must start again from the
        // beginning.
        table.seek(0);
        const std::optional<QByteArray> utf8 = DictionaryTable::cp932AsUtf8(table.readAll());
        // If the bytes are not valid in code page 932 either, input stays on the table and the
        // reader meets them itself.
        if (utf8) {
            converted.setData(*utf8);
            converted.open(QIODevice::ReadOnly);
            input = &converted;
            write(m_err, QCoreApplication::translate("lexdic",
                             "lexdic: %1: note: the table is not UTF-8; read as Japanese Shift_JIS (code page 932)\n")
                             .arg(tablePath)
                             .toUtf8());
        }
    }
    // Needed when the table itself is read, because the test above has moved its position; with
    // the converted copy it has no effect on the reader.
    table.seek(0);

    DictionaryTableReader reader(*input, DictionaryTable::formatOf(tablePath));
    // The callbacks let writeDictionaryFile() serve tables and imported lists alike. The last one
    // runs after the rows have been taken, when the reader knows its ignored columns and skipped
    // rows.
    const int result = writeDictionaryFile(
        tablePath, [&reader](TableRow& row) { return reader.next(row); }, [&reader] { return reader.error(); },
        outputPath, title, storage,
        [this, &reader, &tablePath] {
            for (const QString& column : reader.ignoredColumns())
                write(m_err, QCoreApplication::translate(
                                 "lexdic", "lexdic: %1: note: the column \"%2\" is not a dictionary column; not read\n")
                                 .arg(tablePath, column)
                                 .toUtf8());
            return reader.skipped();
        });
    return result;
}

// The command's name only opens the messages. The title is tested before the library, so a title
// too long gives DataError even where the library is missing.
int LexdicCommands::refuseTitleOrStorage(const QString& command, const QString& title, DictionaryStorage storage)
{
    // size() counts UTF-16 units, the measure of the limit: a character outside the basic plane,
    // such as an emoji, counts as two.
    if (title.size() > DicHeader::kMaxTitleUnits)
        return fail(DataError,
            QCoreApplication::translate("lexdic", "%1: the title is %2 characters long; the header holds at most %3")
                .arg(command)
                .arg(title.size())
                .arg(DicHeader::kMaxTitleUnits));
    if (title.contains(QChar(u'\0')))
        return fail(
            DataError, QCoreApplication::translate("lexdic", "%1: the title holds a NUL character").arg(command));
    // Loads the library just to learn whether it can be loaded, before any row is read. Plain
    // storage needs no library, so the question is not asked then.
    if (storage == DictionaryStorage::Encoded) {
        CodexaLibrary library;
        if (!library.isLoaded())
            return fail(
                Unavailable, QCoreApplication::translate("lexdic", "%1: cannot load the decoding library %2 (%3)")
                                 .arg(command, CodexaLibrary::fileName(), library.errorString()));
    }
    return Ok;
}

// next fills one row and returns false at the end or on a failure; sourceError then tells which it
// was. skipped may be an empty function, as in import(), which names its skipped entries itself.
// The title must have passed refuseTitleOrStorage().
int LexdicCommands::writeDictionaryFile(const QString& tablePath, const std::function<bool(TableRow&)>& next,
    const std::function<std::optional<TableError>()>& sourceError, const QString& outputPath, const QString& title,
    DictionaryStorage storage, const std::function<QList<TableError>()>& skipped)
{
    // Written beside the target and renamed over it only once it has loaded back as meant, so
    // that a refused or failed build leaves any earlier file as it was.
    const QFileInfo outputInfo(outputPath);
    removeStaleTemporaries(outputInfo.absolutePath());
    // Lives to the end of the function, so each early return below removes the unfinished file
    // through its destructor.
    QTemporaryFile output(temporaryTemplate(outputInfo));
    if (!output.open())
        return fail(CannotCreate, QCoreApplication::translate("lexdic", "%1: cannot write the dictionary: %2")
                                      .arg(outputPath, output.errorString()));
    // Reads the error text when called, so it reports the write that has just failed.
    const auto writeFailed = [&] {
        return fail(CannotCreate, QCoreApplication::translate("lexdic", "%1: cannot write the dictionary: %2")
                                      .arg(outputPath, output.errorString()));
    };

    // The table is read word by word and the body written as it comes (an encoded body is
    // gathered, as the encoder takes it whole). What the words should load back as is kept as a
    // digest, not as the words.
    const bool encoded = storage == DictionaryStorage::Encoded;
    // Limits the memory a plain build holds: the body is written out each time it reaches 1 MiB
    // (1048576 bytes).
    constexpr qsizetype kFlushBytes = 1 << 20;
    QByteArray body;
    qint64 bodyBytes = 0;
    // Zeros hold the header's place. The header states the body's size, which is known only after
    // the last row.
    if (!encoded && output.write(QByteArray(DicHeader::kSize, '\0')) != DicHeader::kSize)
        return writeFailed();
    WordsDigest expected;
    qsizetype words = 0;
    TableRow row;
    while (next(row)) {
        // The first bad row ends the build with the row's own message. Bad rows are not skipped
        // here.
        if (auto error = DictionaryTable::checkRow(row))
            return fail(DataError, error->toString(tablePath));
        // The study program loads such a word, but a test record cannot name it: its answers
        // would not be recorded. Say so while the teacher can still renumber.
        if (row.entry.number < 0 || row.entry.number > kMaxWordNumber)
            write(m_err, QCoreApplication::translate("lexdic",
                             "lexdic: %1:%2: warning: word number %3 is outside 0 to %4; answers to this "
                             "word cannot be recorded in test records\n")
                             .arg(tablePath)
                             .arg(row.line)
                             .arg(row.entry.number)
                             .arg(kMaxWordNumber)
                             .toUtf8());
        // Called before the base form is filled in below, so the file keeps an empty base form
        // empty.
        if (!appendDictionaryRecord(body, row.entry))
            return fail(DataError, QCoreApplication::translate("lexdic", "build: %1")
                                       .arg(dictionaryWriteErrorText(DictionaryWriteError::TabInField)));
        // The loader is expected to give the word itself where the base form is empty, so the
        // digest has to count it that way. For "go" with no base form, "go" is hashed twice.
        // Without this the comparison after loading would fail.
        if (row.entry.baseForm.isEmpty())
            row.entry.baseForm = row.entry.word;
        expected.add(row.entry);
        ++words;
        // An encoded body is never flushed here: it grows to its full size and is encoded after
        // the loop.
        if (!encoded && body.size() >= kFlushBytes) {
            if (output.write(body) != body.size())
                return writeFailed();
            // Counted before the buffer is cleared, since the header needs the sum of all parts.
            bodyBytes += body.size();
            body.clear();
        }
    }
    // Must be asked before the file is finished: a source that broke off halfway ends the loop
    // just like a complete one, and a shortened dictionary would result.
    if (const std::optional<TableError> error = sourceError())
        // Only opening or reading the file fails without a line.
        return fail(error->line == 0 ? NoInput : DataError, error->toString(tablePath));
    if (skipped) {
        // Called once and kept, because for a table the call also prints the notes about ignored
        // columns.
        const QList<TableError> left = skipped();
        for (const TableError& skip : left)
            write(m_err, (u"lexdic: "_s + skip.toString(tablePath) + u'\n').toUtf8());
        if (!left.isEmpty())
            write(m_err, QCoreApplication::translate("lexdic", "lexdic: %1: %2 rows skipped, %3 taken\n")
                             .arg(tablePath)
                             .arg(left.size())
                             .arg(words)
                             .toUtf8());
    }
    // Tests the number of words taken; skipped rows do not count.
    if (auto error = DictionaryTable::checkWordCount(words))
        return fail(DataError, error->toString(tablePath));

    if (encoded) {
        QByteArray image;
        const DictionaryWriteError writeError = makeDictionaryImage(title, body, storage, image);
        // A failed encoding counts as the library being unavailable (69); other errors are blamed
        // on the data (65).
        if (writeError != DictionaryWriteError::None)
            return fail(writeError == DictionaryWriteError::EncodingFailed ? Unavailable : DataError,
                QCoreApplication::translate("lexdic", "build: %1").arg(dictionaryWriteErrorText(writeError)));
        // The image now holds the content, so the plain body's memory is given back before the
        // file is written and loaded.
        body = QByteArray();
        if (output.write(image) != image.size())
            return writeFailed();
    } else {
        // Writes what is left since the last flush. A body of 2500000 bytes in short records
        // leaves in two parts of a little over 1048576 bytes and a rest of about 400000 here.
        if (output.write(body) != body.size())
            return writeFailed();
        bodyBytes += body.size();
        body = QByteArray();
        DicHeader header;
        header.title = title;
        // The size covers the header as well as the body: kSize + 2500000 for the example above.
        // The rest just written must already be in bodyBytes.
        header.decodedSize = static_cast<std::uint64_t>(DicHeader::kSize + bodyBytes);
        const auto headerBytes = DicHeader::make(header);
        if (!headerBytes)
            return fail(DataError, QCoreApplication::translate("lexdic", "build: %1")
                                       .arg(dictionaryWriteErrorText(DictionaryWriteError::TitleTooLong)));
        // Goes back over the zeros written first.
        if (!output.seek(0) || output.write(*headerBytes) != headerBytes->size())
            return writeFailed();
    }
    // The loader opens the file by its name, so bytes still in this object's buffer would be
    // missing from what it reads. A write that fails late also shows here.
    if (!output.flush())
        return writeFailed();

    // Load what is about to be put in place, so that a file the loader would refuse, or read back
    // differently, never is.
    {
        // The block frees the loaded words before the file is put in place.
        WordList loaded;
        QString readTitle;
        const Status loadedBack = loadDictionary(output.fileName(), loaded, readTitle);
        const int result = loadedBack.value;
        const QStringList messages = messageLines(loadedBack.messages);
        // Built from the loaded words in list order, which must match the order in which the rows
        // were added to expected.
        WordsDigest got;
        for (int i = 1; i <= loaded.count(); ++i)
            got.add(loaded.copyAt(i));
        // Four conditions: the loader reports 0, the title is unchanged, the count agrees and both
        // hashes agree. The count and the result also help to tell a refusal from a difference in
        // content.
        const bool same = result == 0 && readTitle == title && loaded.count() == words && got == expected;
        if (!same)
            return fail(InternalError, QCoreApplication::translate("lexdic",
                                           "build: the dictionary made from %1 does not load back as written "
                                           "(result %2%3); nothing was written")
                                           .arg(tablePath)
                                           .arg(result)
                                           .arg(messages.isEmpty() ? QString() : u": "_s + messages.join(u"; "_s)));
    }

    // From here on the earlier file can be replaced; no return above has touched it.
    if (!placeOver(output, outputPath))
        return fail(CannotCreate, QCoreApplication::translate("lexdic", "%1: cannot write the dictionary: %2")
                                      .arg(outputPath, output.errorString()));
    write(m_out, QCoreApplication::translate("lexdic", "%1: %2 words, %3\n")
                     .arg(outputPath)
                     .arg(words)
                     .arg(encoded ? u"encoded"_s : u"plain"_s)
                     .toUtf8());
    return Ok;
}

// Loads for the commands that go on to use the words. A refusal passes the loader's own result on
// as the exit code, and loadedTitle is set only on success and may be null.
int LexdicCommands::loadForTool(const QString& path, WordList& words, QString* loadedTitle)
{
    // Asked first so that a wrong path gives NoInput instead of one of the loader's results.
    if (!QFileInfo(path).isFile())
        return fail(NoInput, QCoreApplication::translate("lexdic", "%1: no such dictionary").arg(path));
    QString title;
    const Status loaded = loadDictionary(path, words, title);
    // Printed on success too. They go to m_err, so the table dump() prints on m_out stays free of
    // them.
    printMessages(m_err, loaded.messages);
    const int result = loaded.value;
    if (result != 0)
        return fail(result, QCoreApplication::translate("lexdic", "%1: the loader refused the dictionary (result %2)")
                                .arg(path)
                                .arg(result));
    if (loadedTitle)
        *loadedTitle = title;
    return Ok;
}

int LexdicCommands::dump(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (auto error = parseArguments(arguments, {u"--order"_s, u"--frequency"_s, u"--seed"_s}, {}, parsed))
        return fail(UsageError, QCoreApplication::translate("lexdic", "dump: %1").arg(*error));
    if (parsed.positional.size() != 1)
        return fail(UsageError,
            QCoreApplication::translate("lexdic", "dump: give exactly one dictionary (lexdic dump NAME.dic)"));
    // Left empty when the option is absent, so that no ordering is requested at all; the same
    // holds for the frequency below.
    std::optional<SortOrder> order;
    if (parsed.values.contains(u"--order"_s)) {
        const auto value = parseBoundedNumber(parsed.values.value(u"--order"_s), 1, 6);
        if (!value)
            return fail(UsageError, QCoreApplication::translate("lexdic", "dump: --order takes a number from 1 to 6"));
        // The number is cast as it stands, so the enumerators must keep the values 1 to 6 that the
        // option documents. The frequency's 0 to 2 depend on their enumerators in the same way.
        order = static_cast<SortOrder>(*value);
    }
    std::optional<FrequencyOrder> frequency;
    if (parsed.values.contains(u"--frequency"_s)) {
        const auto value = parseBoundedNumber(parsed.values.value(u"--frequency"_s), 0, 2);
        if (!value)
            return fail(
                UsageError, QCoreApplication::translate("lexdic", "dump: --frequency takes a number from 0 to 2"));
        frequency = static_cast<FrequencyOrder>(*value);
    }
    // The runtime seeds with the calendar time in seconds, low 32 bits.
    auto seed = static_cast<std::uint32_t>(Clock::current().seconds());
    if (parsed.values.contains(u"--seed"_s)) {
        // The bound is written as a signed 64-bit number. All 32-bit seeds are accepted, and the
        // cast below loses nothing.
        const auto value = parseBoundedNumber(parsed.values.value(u"--seed"_s), 0, 0xFFFFFFFFll);
        if (!value)
            return fail(
                UsageError, QCoreApplication::translate("lexdic", "dump: --seed takes a number from 0 to 4294967295"));
        seed = static_cast<std::uint32_t>(*value);
    }
    const QString path = parsed.positional.front();
    WordList words;
    if (const int refused = loadForTool(path, words))
        return refused;

    // A load leaves the list in file order, taken as number order, with no frequency ordering.
    words.setSortOrder(SortOrder::NumberAscending);
    words.setFrequencyOrder(FrequencyOrder::None);
    // One generator serves both requests. With the same --seed and options the same dictionary
    // comes out in the same order, which the default seed from the clock does not give.
    CrtRandom random(seed);
    // The primary ordering must come first, as the frequency ordering is applied to its outcome.
    if (order)
        words.requestSortOrder(*order, random);
    if (frequency)
        words.requestFrequencyOrder(*frequency, random);
    write(m_out, DictionaryTable::toTsv(entriesOf(words)));
    return Ok;
}

// Unlike loadForTool(), prints the loader's messages on m_out as the command's result, and prints
// the result even when it is 0.
int LexdicCommands::check(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (auto error = parseArguments(arguments, {}, {}, parsed))
        return fail(UsageError, QCoreApplication::translate("lexdic", "check: %1").arg(*error));
    if (parsed.positional.size() != 1)
        return fail(UsageError,
            QCoreApplication::translate("lexdic", "check: give exactly one dictionary (lexdic check NAME.dic)"));
    const QString path = parsed.positional.front();
    // Only a note: the loader still runs, so its own message and result for a missing file are
    // shown as well.
    if (!QFileInfo::exists(path))
        write(m_err, QCoreApplication::translate("lexdic", "lexdic: %1: no such file\n").arg(path).toUtf8());

    WordList words;
    QString title;
    const Status loaded = loadDictionary(path, words, title);
    printMessages(m_out, loaded.messages);
    const int result = loaded.value;
    write(m_out, u"result: %1\n"_s.arg(result).toUtf8());
    return result;
}

// Prints the message with the program's name in front and hands the code back, so that callers can
// report and return in one statement.
int LexdicCommands::fail(int code, const QString& message)
{
    QString text = u"lexdic: "_s + message;
    // Keeps the message to one closing newline, whether or not a translated text brings its own.
    if (!text.endsWith(u'\n'))
        text += u'\n';
    write(m_err, text.toUtf8());
    return code;
}

void LexdicCommands::write(QIODevice& stream, const QByteArray& bytes)
{
    stream.write(bytes);
}

// Settles the options first, then the kind of the source. A table goes to buildFromTable(); KVTML
// and Anki files are turned into rows in memory and go to writeDictionaryFile() directly.
int LexdicCommands::import(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (auto error = parseArguments(arguments,
            {u"--output"_s, u"--title"_s, u"--word-lang"_s, u"--meaning-lang"_s, u"--word-field"_s,
                u"--meaning-field"_s, u"--format"_s},
            {u"--encode"_s}, parsed))
        return fail(UsageError, QCoreApplication::translate("lexdic", "import: %1").arg(*error));
    if (parsed.positional.size() != 1)
        return fail(UsageError, QCoreApplication::translate(
                                    "lexdic", "import: give exactly one word list (lexdic import FILE -o NAME.dic)"));
    if (!parsed.values.contains(u"--output"_s))
        return fail(UsageError, QCoreApplication::translate("lexdic", "import: -o NAME.dic is missing"));
    const QString sourcePath = parsed.positional.front();
    const QString outputPath = parsed.values.value(u"--output"_s);
    const auto storage = parsed.flags.contains(u"--encode"_s) ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    const QString format = parsed.values.value(u"--format"_s);
    // An empty format means that the kind is found from the content and, for tables, the file's
    // extension.
    if (!format.isEmpty() && format != u"kvtml"_s && format != u"anki"_s && format != u"table"_s)
        return fail(UsageError, QCoreApplication::translate("lexdic", "import: --format takes kvtml, anki or table"));
    AnkiChoice anki;
    // The tuples hold pointers into anki, so one loop body fills the word's and the meaning's
    // choice alike.
    for (const auto& [option, field, name] : {std::tuple{u"--word-field"_s, &anki.wordField, &anki.wordFieldName},
             std::tuple{u"--meaning-field"_s, &anki.meaningField, &anki.meaningFieldName}}) {
        if (!parsed.values.contains(option))
            continue;
        const QString value = parsed.values.value(option);
        // "2" chooses the second field and "Front" a field by name. A value that begins with a
        // digit but is no number from 1 to 1000, such as "0" or "2nd", is refused instead of being
        // taken as a name.
        if (const auto number = parseBoundedNumber(value, 1, 1000))
            *field = static_cast<int>(*number);
        else if (!value.trimmed().isEmpty() && !value.front().isDigit())
            *name = value.trimmed();
        else
            return fail(UsageError,
                QCoreApplication::translate("lexdic", "import: %1 takes a field number from 1 or a field's name")
                    .arg(option));
    }

    QFile file(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(NoInput, QCoreApplication::translate("lexdic", "%1: no such word list").arg(sourcePath));
    // A spreadsheet's table (.csv, .tsv) without Anki's header lines is a table, as build reads it.
    const QString suffix = QFileInfo(sourcePath).suffix().toLower();
    bool table = format == u"table"_s;
    if (format.isEmpty() && (suffix == u"csv"_s || suffix == u"tsv"_s)) {
        // peek() leaves the position alone, so the readAll() further down still gets the file from
        // its first byte.
        const QByteArray head = file.peek(4096);
        // The extension alone does not decide: KVTML content stays KVTML, and a text whose first
        // character is "#", with or without a byte order mark, stays an Anki file.
        table = detectVocabularyFormat(head) == VocabularyFormat::Anki
                && !(head.startsWith("#") || head.startsWith("\xEF\xBB\xBF#"));
    }
    if (table) {
        // buildFromTable() opens the file again by its path.
        file.close();
        const QString title =
            parsed.values.value(u"--title"_s, QFileInfo(sourcePath).completeBaseName()).left(DicHeader::kMaxTitleUnits);
        if (const int refused = refuseTitleOrStorage(u"import"_s, title, storage))
            return refused;
        return buildFromTable(sourcePath, outputPath, title, storage);
    }
    // Word lists are small beside a dictionary: read whole.
    const QByteArray bytes = file.readAll();
    file.close();

    QList<TableRow> rows;
    QList<TableError> skipped;
    QString ownTitle;
    const bool kvtml = format.isEmpty() ? detectVocabularyFormat(bytes) == VocabularyFormat::Kvtml
                                        : format == u"kvtml"_s;
    // Held back until the skipped entries have been printed, since they explain why too few are
    // left.
    std::optional<TableError> tooFew;
    if (kvtml) {
        // Options of the other kind are refused, not ignored, so that a wrong guess about the
        // file's kind is noticed.
        if (parsed.values.contains(u"--word-field"_s) || parsed.values.contains(u"--meaning-field"_s))
            return fail(UsageError, QCoreApplication::translate(
                                        "lexdic", "import: --word-field and --meaning-field are for Anki text files"));
        KvtmlDocument document;
        const KvtmlChoice choice{parsed.values.value(u"--word-lang"_s), parsed.values.value(u"--meaning-lang"_s)};
        if (auto error = importKvtml(bytes, choice, document))
            return fail(DataError, error->toString(sourcePath));
        if (document.readAsLatin1)
            write(m_err, QCoreApplication::translate("lexdic",
                             "lexdic: %1: warning: the file is not the UTF-8 it says it is; read as ISO-8859-1\n")
                             .arg(sourcePath)
                             .toUtf8());
        // Must come before the moves below, which take the rows out of the document.
        tooFew = enoughEntries(document);
        rows = std::move(document.rows);
        skipped = std::move(document.skipped);
        ownTitle = document.title;
    } else {
        if (parsed.values.contains(u"--word-lang"_s) || parsed.values.contains(u"--meaning-lang"_s))
            return fail(UsageError,
                QCoreApplication::translate("lexdic", "import: --word-lang and --meaning-lang are for KVTML files"));
        AnkiDocument document;
        if (auto error = importAnki(bytes, anki, document))
            return fail(DataError, error->toString(sourcePath));
        tooFew = enoughEntries(document);
        rows = std::move(document.rows);
        skipped = std::move(document.skipped);
    }
    // Each skipped entry is named with its place in the source, followed by the totals, for
    // example 2 skipped and 40 taken.
    for (const TableError& skip : std::as_const(skipped))
        write(m_err, (u"lexdic: "_s + skip.toString(sourcePath) + u'\n').toUtf8());
    if (!skipped.isEmpty())
        write(m_err, (kvtml ? QCoreApplication::translate("lexdic", "lexdic: %1: %2 entries skipped, %3 taken\n")
                            : QCoreApplication::translate("lexdic", "lexdic: %1: %2 notes skipped, %3 taken\n"))
                         .arg(sourcePath)
                         .arg(skipped.size())
                         .arg(rows.size())
                         .toUtf8());
    if (tooFew)
        return fail(DataError, tooFew->toString(sourcePath));

    QString title = parsed.values.value(u"--title"_s);
    if (!parsed.values.contains(u"--title"_s)) {
        // completeBaseName() drops only the last extension: "unit.3.kvtml" gives "unit.3".
        title = ownTitle.isEmpty() ? QFileInfo(sourcePath).completeBaseName() : ownTitle;
        // Only a derived title is cut to fit. One given by --title stays whole, and
        // refuseTitleOrStorage() rejects it if it is too long.
        title = title.left(DicHeader::kMaxTitleUnits);
    }
    if (const int refused = refuseTitleOrStorage(u"import"_s, title, storage))
        return refused;
    // The position is shared with the callback by reference. It and rows stay alive until
    // writeDictionaryFile() returns.
    qsizetype at = 0;
    return writeDictionaryFile(
        sourcePath,
        [&rows, &at](TableRow& row) {
            if (at >= rows.size())
                return false;
            // Rows are handed out one at a time in document order. Once they run out the callback
            // returns false, and the empty error function tells the writer that this was the end.
            row = rows.at(at++);
            return true;
        },
        [] { return std::optional<TableError>(); }, outputPath, title, storage);
}

// Settles the format before loading, so that a wrong option costs no load, and opens the output
// only after the dictionary has loaded.
int LexdicCommands::exportTable(const QStringList& arguments)
{
    ParsedArguments parsed;
    if (auto error = parseArguments(arguments, {u"--output"_s, u"--format"_s}, {}, parsed))
        return fail(UsageError, QCoreApplication::translate("lexdic", "export: %1").arg(*error));
    if (parsed.positional.size() != 1)
        return fail(UsageError, QCoreApplication::translate("lexdic",
                                    "export: give exactly one dictionary (lexdic export NAME.dic -o FILE.csv)"));
    if (!parsed.values.contains(u"--output"_s))
        return fail(UsageError, QCoreApplication::translate("lexdic", "export: -o FILE.csv is missing"));
    const QString path = parsed.positional.front();
    const QString outputPath = parsed.values.value(u"--output"_s);
    // The format follows --format, else the file's extension.
    QString format = parsed.values.value(u"--format"_s);
    if (format.isEmpty()) {
        // Only the last extension counts, in any case: "Verbs.TXT" gives Anki's text. An explicit
        // --format skips this, so any file name will do then.
        const QString suffix = QFileInfo(outputPath).suffix().toLower();
        format = suffix == u"kvtml"_s ? u"kvtml"_s
                 : suffix == u"txt"_s ? u"anki"_s
                 : suffix == u"csv"_s ? u"csv"_s
                                      : QString();
        if (format.isEmpty())
            return fail(UsageError, QCoreApplication::translate("lexdic",
                                        "export: %1: name the file .csv, .kvtml or .txt (Anki), or give --format "
                                        "csv|kvtml|anki")
                                        .arg(outputPath));
    } else if (format != u"csv"_s && format != u"kvtml"_s && format != u"anki"_s) {
        return fail(UsageError, QCoreApplication::translate("lexdic", "export: --format takes csv, kvtml or anki"));
    }
    WordList words;
    QString title;
    if (const int refused = loadForTool(path, words, &title))
        return refused;
    // A load leaves the words in file order, which the table keeps.
    const QList<WordEntry> entries = entriesOf(words);
    // Of the three formats only KVTML is given the dictionary's title.
    const QByteArray table = format == u"kvtml"_s  ? toKvtml(title, entries)
                             : format == u"anki"_s ? toAnkiText(entries)
                                                   : toCsvTable(entries);
    // QSaveFile writes beside the target and replaces it in commit().
    QSaveFile out(outputPath);
    // The conditions run from left to right: if opening or writing fails, commit() is not reached
    // and an earlier file of that name stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(table) != table.size() || !out.commit())
        return fail(CannotCreate,
            QCoreApplication::translate("lexdic", "%1: cannot write the table: %2").arg(outputPath, out.errorString()));
    write(m_out, QCoreApplication::translate("lexdic", "%1: %2 words\n").arg(outputPath).arg(words.count()).toUtf8());
    return Ok;
}
