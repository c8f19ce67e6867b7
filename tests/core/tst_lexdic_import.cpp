/*
 * Runs the lexdic command through import, build, export and check, and judges it by exit code,
 * messages and the dictionary it leaves behind. A test typically writes its input with writeFile()
 * into one temporary directory, runs lexdic() there and reads the result back with
 * loadedColumns(), so a round trip is compared as loaded records and not as raw file bytes. The
 * expected exit codes are 0 for success, 64 for a wrong option or format, 65 for refused data and
 * 66 for a missing input file. Messages that depend on the locale go through lexdicProcess()
 * instead.
 */
#include "core/authoring/DictionaryTable.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "support/KvtmlOracle.h"
#include "support/LexdicRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Result of one command with its output already decoded, so tests can search it for Japanese text
// directly. The initial -1 is none of the exit codes expected here, so an unfilled Run cannot pass
// for a success.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Both streams are decoded as UTF-8 whatever the locale, because the expected strings, Japanese
// ones included, are compared as QString.
Run asText(const LexdicRun& run)
{
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

Run lexdic(const QStringList& arguments)
{
    return asText(runLexdic(arguments));
}

// Unlike lexdic(), this takes a locale, which decides the language of the messages. With the
// default C locale the help text comes out in English; japaneseHelp() passes ja_JP.UTF-8 for the
// other case.
Run lexdicProcess(const QStringList& arguments, const QString& locale = u"C"_s)
{
    return asText(runLexdicProcess(arguments, locale));
}

// Builds a KVTML document with numbered entries from 1 to the given count: English under
// identifier 0, Japanese under 1 and, if asked for, German under 2. The translation ids in an
// entry refer to those identifiers, so the two sets of numbers must stay in step.
QByteArray kvtml(int entries, bool withGerman = true)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
                     "<information><title>Kitchen</title></information>\n<identifiers>\n"
                     "<identifier id=\"0\"><locale>en</locale></identifier>\n"
                     "<identifier id=\"1\"><locale>ja</locale></identifier>\n";
    if (withGerman)
        xml += "<identifier id=\"2\"><locale>de</locale></identifier>\n";
    xml += "</identifiers>\n<entries>\n";
    for (int i = 1; i <= entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<entry id=\"" + n + "\"><translation id=\"0\"><text>word" + n + "</text><example>ex " + n
               + "</example></translation><translation id=\"1\"><text>意味" + n + "</text></translation>";
        // Entry 3 is deliberately left without German, which gives the tests exactly one
        // incomplete entry when German is the meaning: kvtml(10) has 9 usable entries and kvtml(8)
        // has 7, one below the minimum of 8.
        if (withGerman && i != 3)
            xml += "<translation id=\"2\"><text>Wort" + n + "</text></translation>";
        xml += "</entry>\n";
    }
    return xml + "</entries>\n</kvtml>\n";
}

// Replaces any file of the same name and writes the bytes untouched: without the Text flag no line
// ending is translated, so the \r\n tables and the code page 932 table reach the command exactly
// as built.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The words of a dictionary file as the study program loads them.
QList<QStringList> loadedColumns(const QString& path, QString* title = nullptr)
{
    WordList words;
    QString t;
    // A file that fails to load gives an empty list, the same as a dictionary without words, and
    // leaves the title untouched. Callers therefore check the size before they index into the
    // result.
    if (loadDictionary(path, words, t).value != 0)
        return {};
    if (title)
        *title = t;
    QList<QStringList> rows;
    // WordList counts its records from 1, while the returned list counts from 0: the word at(1)
    // here is at(0) in the tests.
    for (int i = 1; i <= words.count(); ++i)
        rows.append(recordColumns(words.at(i)));
    return rows;
}

} // namespace

// Qt Test runs the private slots one after another on one object, so they all share m_dir, which
// is deleted with its contents when the object goes. File names must therefore not clash between
// tests in a way that lets one read what another left.
class LexdicImportTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Imports the generated KVTML with the default languages, then with German as the meaning,
    // then with too few complete entries and last with a language the file lacks. Columns follow
    // the 13-column table: 0 number, 1 word, 2 base form, 3 meaning, 7 frequency, 10 example. The
    // base form is expected to repeat the word, and the frequency to be 0.
    void kvtmlToDictionary()
    {
        writeFile(path(u"kitchen.kvtml"_s), kvtml(10));
        const Run run = lexdic({u"import"_s, path(u"kitchen.kvtml"_s), u"-o"_s, path(u"Kitchen.dic"_s)});
        QCOMPARE(run.exitCode, 0);
        QString title;
        const auto words = loadedColumns(path(u"Kitchen.dic"_s), &title);
        QCOMPARE(title, u"Kitchen"_s);
        QCOMPARE(words.size(), 10);
        QCOMPARE(words.at(0).mid(0, 4), (QStringList{u"1"_s, u"word1"_s, u"word1"_s, u"意味1"_s}));
        QCOMPARE(words.at(9).at(10), u"ex 10"_s);
        QCOMPARE(words.at(9).at(7), u"0"_s);

        // German as the meaning: the third entry has none; it is left out and named, the rest comes in.
        const Run skipped = lexdic({u"import"_s, path(u"kitchen.kvtml"_s), u"-o"_s, path(u"German.dic"_s),
            u"--meaning-lang"_s, u"de"_s, u"--title"_s, u"独"_s});
        QCOMPARE(skipped.exitCode, 0);
        QVERIFY2(skipped.err.contains(u"kitchen.kvtml:3: entry 3 (word3) has no meaning (de); skipped\n"_s),
            qPrintable(skipped.err));
        QVERIFY2(skipped.err.contains(u"kitchen.kvtml: 1 entries skipped, 9 taken\n"_s), qPrintable(skipped.err));
        const auto german = loadedColumns(path(u"German.dic"_s));
        QCOMPARE(german.size(), 9);
        // The words keep the numbers of their entries' order only up to the gap: with entry 3 left
        // out, entry 4 moves up to index 2 and is numbered 3, so the numbering has no hole.
        QCOMPARE(german.at(2).mid(0, 4), (QStringList{u"3"_s, u"word4"_s, u"word4"_s, u"Wort4"_s}));

        // Too few complete entries left: refused in the list's own terms, nothing written.
        writeFile(path(u"short.kvtml"_s), kvtml(8));
        const Run refused = lexdic(
            {u"import"_s, path(u"short.kvtml"_s), u"-o"_s, path(u"Short.dic"_s), u"--meaning-lang"_s, u"de"_s});
        QCOMPARE(refused.exitCode, 65);
        QVERIFY2(refused.err.contains(u"short.kvtml: only 7 of the 8 entries have both a word (en) and a meaning "
                                      u"(de); a dictionary needs at least 8"_s),
            qPrintable(refused.err));
        // The refusal must speak of entries and languages; wording about table columns would mean
        // nothing to someone who imported a KVTML file.
        QVERIFY(!refused.err.contains(u"column"_s));
        QVERIFY(!QFile::exists(path(u"Short.dic"_s)));

        const Run unknown = lexdic(
            {u"import"_s, path(u"kitchen.kvtml"_s), u"-o"_s, path(u"X.dic"_s), u"--word-lang"_s, u"fr"_s});
        QCOMPARE(unknown.exitCode, 65);
        QVERIFY(unknown.err.contains(u"no language \"fr\""_s));
    }

    void debianWordList()
    {
        const QString list = u"/usr/share/apps/kvtml/en/animals.kvtml"_s;
        // The list belongs to a system package, so the test is skipped, not failed, on machines
        // without it.
        if (!QFile::exists(list))
            QSKIP("Debian's kdeedu-kvtml-data is not installed (apt-get install kdeedu-kvtml-data)");
        const Run run = lexdic({u"import"_s, list, u"-o"_s, path(u"Animals.dic"_s), u"--encode"_s});
        QCOMPARE(run.exitCode, 0);
        const auto words = loadedColumns(path(u"Animals.dic"_s));
        // Besides checking that a good part of the list came through, this stops the test on an
        // empty result before front() is called on it.
        QVERIFY(words.size() > 20);
        QCOMPARE(words.front().at(1), u"bear"_s);
        QVERIFY(!words.front().at(3).isEmpty()); // the comment became the meaning
        const Run check = lexdic({u"check"_s, path(u"Animals.dic"_s)});
        QCOMPARE(check.exitCode, 0);
    }

    // Imports Anki's text export with its own separator line and HTML fields. The meaning is taken
    // from field 3, counted from 1, which passes over the "Basic" field in the middle.
    void ankiNotes()
    {
        QByteArray notes = "#separator:semicolon\n#html:true\n";
        for (int i = 1; i <= 9; ++i)
            notes += "<b>word" + QByteArray::number(i) + "</b>;Basic;意味" + QByteArray::number(i) + "<br>二行目\n";
        writeFile(path(u"deck.txt"_s), notes);
        const Run run = lexdic({u"import"_s, path(u"deck.txt"_s), u"-o"_s, path(u"Deck.dic"_s), u"--meaning-field"_s,
            u"3"_s, u"--title"_s, u"Anki"_s});
        QCOMPARE(run.exitCode, 0);
        const auto words = loadedColumns(path(u"Deck.dic"_s));
        QCOMPARE(words.size(), 9);
        QCOMPARE(words.at(8).at(1), u"word9"_s);
        // Tags are dropped and a <br> becomes a space: "意味9<br>二行目" has to arrive as "意味9 二行目", on
        // one line.
        QCOMPARE(words.at(8).at(3), u"意味9 二行目"_s);

        const Run tooFew = lexdic(
            {u"import"_s, path(u"deck.txt"_s), u"-o"_s, path(u"D2.dic"_s), u"--meaning-field"_s, u"4"_s});
        QCOMPARE(tooFew.exitCode, 65);
        QVERIFY2(tooFew.err.contains(u"deck.txt: the notes have at most 3 fields; field 4 is asked for"_s),
            qPrintable(tooFew.err));
        // Notes have fields, not languages, so a language option is an error of usage (64), unlike
        // the field number above, which is only wrong for this particular data (65).
        const Run badOption = lexdic(
            {u"import"_s, path(u"deck.txt"_s), u"-o"_s, path(u"D3.dic"_s), u"--word-lang"_s, u"en"_s});
        QCOMPARE(badOption.exitCode, 64);
    }

    // A teacher's own sheet: columns named in a header row, in any order and subset.
    void namedColumnSheet_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("first"); // number, word, meaning, example, exampleTranslation
        QTest::addColumn<QString>("note");
        QByteArray twoColumns = "英単語,意味\r\n";
        QByteArray reordered = "訳,意味,memo,例文,word\n";
        QByteArray numbered = "number\tmeaning\tword\tpartOfSpeech\n";
        for (int i = 1; i <= 9; ++i) {
            const QByteArray n = QByteArray::number(i);
            twoColumns += "apple " + n + ",りんご" + n + "\r\n";
            reordered += "訳" + n + ",意味" + n + ",x,Ex " + n + ",w" + n + "\n";
            numbered += QByteArray::number(100 + i) + "\t意味" + n + "\tw" + n + "\t1\n";
            if (i == 4)
                twoColumns += ",\r\n", reordered += "only,,,,\n";
        }
        QTest::addRow("two columns") << twoColumns << u"words.csv"_s
                                     << QStringList{u"1"_s, u"apple 1"_s, u"りんご1"_s, QString(), QString()}
                                     << u"words.csv:6: the row is blank; skipped\n"_s;
        QTest::addRow("any order, unknown column")
            << reordered << u"sheet.csv"_s << QStringList{u"1"_s, u"w1"_s, u"意味1"_s, u"Ex 1"_s, u"訳1"_s}
            << u"sheet.csv:6: the row has no word (column \"word\"); skipped\n"_s;
        QTest::addRow("numbers given, TSV")
            << numbered << u"n.tsv"_s << QStringList{u"101"_s, u"w1"_s, u"意味1"_s, QString(), QString()} << QString();
        // Excel on a Japanese machine: "CSV (コンマ区切り)" in code page 932.
        QStringEncoder cp932("CP932");
        // Whether Qt knows this code page by name depends on how it was built, so that is checked
        // before the encoder is used.
        QVERIFY(cp932.isValid());
        const QByteArray shiftJis = cp932.encode(QString::fromUtf8(twoColumns));
        QVERIFY(!cp932.hasError());
        // If the encoded bytes equalled the UTF-8 ones, the row below would only repeat the first
        // case and never reach the fallback to code page 932.
        QVERIFY(shiftJis != twoColumns);
        QTest::addRow("code page 932")
            << shiftJis << u"excel.csv"_s << QStringList{u"1"_s, u"apple 1"_s, u"りんご1"_s, QString(), QString()}
            << u"excel.csv: note: the table is not UTF-8; read as Japanese Shift_JIS (code page 932)\n"_s;
    }

    // Runs once for each row of namedColumnSheet_data(): builds a dictionary from the sheet,
    // imports the same sheet and requires equal records from both commands.
    void namedColumnSheet()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, name);
        QFETCH(QStringList, first);
        QFETCH(QString, note);
        writeFile(path(name), table);
        const Run run = lexdic({u"build"_s, path(name), u"-o"_s, path(u"Sheet.dic"_s), u"--title"_s, u"単語"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Messages start with the path as it was given, while the notes in the data start with the
        // bare file name. section() drops the last part of the path, so "/tmp/x/words.csv" gives
        // "/tmp/x", and with "/" and the note the full message is restored.
        if (!note.isEmpty())
            QVERIFY2(run.err.contains(path(name).section(u'/', 0, -2) + u'/' + note), qPrintable(run.err));
        auto words = loadedColumns(path(u"Sheet.dic"_s));
        QCOMPARE(words.size(), 9);
        // import takes the same sheet as a table.
        const Run imported = lexdic({u"import"_s, path(name), u"-o"_s, path(u"Imported.dic"_s)});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        QCOMPARE(loadedColumns(path(u"Imported.dic"_s)), words);
        const QStringList& w = words.front();
        // Picks number, word, meaning, example and example translation out of the 13 columns, in
        // the order in which the data rows list them.
        QCOMPARE((QStringList{w.at(0), w.at(1), w.at(3), w.at(10), w.at(11)}), first);
        // Numbered in row order without a number column, skipped rows not counted.
        QCOMPARE(words.at(8).at(0), first.at(0) == u"1"_s ? u"9"_s : u"109"_s);
        // The next data row builds under the same name in the same directory; a leftover file
        // could be loaded in place of one that was never written.
        QFile::remove(path(u"Sheet.dic"_s));
    }

    void sheetRefusals()
    {
        // Neither a 13-column table nor a header naming a word and a meaning.
        writeFile(path(u"plain.csv"_s), "apple,りんご\npear,梨\n");
        const Run plain = lexdic({u"build"_s, path(u"plain.csv"_s), u"-o"_s, path(u"P.dic"_s), u"--title"_s, u"t"_s});
        QCOMPARE(plain.exitCode, 65);
        QVERIFY2(plain.err.contains(u"expected 13 columns, found 2 (or a header row naming the columns"_s),
            qPrintable(plain.err));
        // Neither UTF-8 nor code page 932.
        writeFile(path(u"binary.csv"_s), "英単語,意味\n\xFF\xFE\xFD,x\n");
        // The header row decodes well and only the second row does not, yet the whole table is
        // refused; undecodable bytes are not treated like a blank row that can be skipped.
        const Run binary = lexdic({u"build"_s, path(u"binary.csv"_s), u"-o"_s, path(u"B.dic"_s), u"--title"_s, u"t"_s});
        QCOMPARE(binary.exitCode, 65);
        QVERIFY2(binary.err.contains(u"not valid UTF-8"_s), qPrintable(binary.err));
        // Blank rows alone do not make a dictionary; the 13-column table still names its columns.
        QByteArray table = "number,word,baseForm,meaning,wordForm,partOfSpeech,spareText,frequency,section,occurrence,"
                           "example,exampleTranslation,readingKind\n";
        for (int i = 1; i <= 8; ++i)
            table += i == 3 ? ",,,,,,,,,,,,\n" : QByteArray::number(i) + ",w,,m,0,0,,0,,,,,0\n";
        writeFile(path(u"thirteen.csv"_s), table);
        const Run thirteen = lexdic(
            {u"build"_s, path(u"thirteen.csv"_s), u"-o"_s, path(u"T.dic"_s), u"--title"_s, u"t"_s});
        QCOMPARE(thirteen.exitCode, 65);
        QVERIFY2(thirteen.err.contains(u"thirteen.csv:4: the row is blank; skipped\n"_s), qPrintable(thirteen.err));
        QVERIFY2(thirteen.err.contains(u"thirteen.csv: the table holds 7 words; a dictionary needs at least 8"_s),
            qPrintable(thirteen.err));
    }

    // Out to KVTML and Anki text and back in: the same words, meanings, examples and translations,
    // by our own import always and by KDE's reader where it is installed.
    void exportToOtherTrainersAndBack()
    {
        const QString sample = QCoreApplication::applicationDirPath() + u"/Dictionary/Sample_EN-JP.dic"_s;
        QString sampleTitle;
        const auto original = loadedColumns(sample, &sampleTitle);
        QVERIFY(original.size() > 300);
        // Keeps only the columns that have to survive the trip through another trainer's format.
        // The result is indexed anew: 0 number, 1 word, 2 meaning, 3 example, 4 translation.
        const auto carried = [](const QStringList& columns) {
            return QStringList{columns.at(0), columns.at(1), columns.at(3), columns.at(10), columns.at(11)};
        };
        QList<QStringList> expected;
        for (const QStringList& columns : original)
            expected.append(carried(columns));

        for (const QString& name : {u"out.kvtml"_s, u"out.txt"_s, u"forced.xml"_s}) {
            QStringList arguments{u"export"_s, sample, u"-o"_s, path(name)};
            // The other two names tell the format by their suffix. This one does not, so it is
            // given explicitly; import afterwards recognises the file without such an option.
            if (name == u"forced.xml"_s)
                arguments << u"--format"_s << u"kvtml"_s;
            const Run exported = lexdic(arguments);
            QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
            const Run imported = lexdic({u"import"_s, path(name), u"-o"_s, path(u"Back.dic"_s)});
            QVERIFY2(imported.exitCode == 0, qPrintable(name + u": "_s + imported.err));
            // An entry skipped or a note about the encoding would show up here, so silence means
            // that nothing had to be left out or guessed.
            QVERIFY2(imported.err.isEmpty(), qPrintable(imported.err));
            QString title;
            const auto back = loadedColumns(path(u"Back.dic"_s), &title);
            // The text format's header lines have no place for a title, so that import falls back
            // on the file's base name, "out"; KVTML brings back the title of the sample.
            QCOMPARE(title, name.endsWith(u".txt"_s) ? u"out"_s : sampleTitle);
            QList<QStringList> got;
            for (const QStringList& columns : back)
                got.append(carried(columns));
            QCOMPARE(got.size(), expected.size());
            for (qsizetype i = 0; i < got.size(); ++i)
                QCOMPARE(got.at(i), expected.at(i));
        }
        QVERIFY(QFile(path(u"out.txt"_s)).open(QIODevice::ReadOnly));
        QFile anki(path(u"out.txt"_s));
        QVERIFY(anki.open(QIODevice::ReadOnly));
        // Fixes the header Anki reads: tab as separator, fields as plain text, and the column
        // names. ankiNotes() covers the import of the opposite case, semicolons and HTML.
        QVERIFY(anki.readAll().startsWith(
            "#separator:tab\n#html:false\n#columns:Front\tBack\tExample\tTranslation\tTags\n"));
        const Run unknown = lexdic({u"export"_s, sample, u"-o"_s, path(u"out.doc"_s)});
        QCOMPARE(unknown.exitCode, 64);

        // Comes after the round trips so that they are checked even where KDE's reader is absent
        // and the test ends here as skipped. The reader is given out.kvtml, left behind by the
        // loop above.
        if (const QString missing = KvtmlOracle::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QList<KvtmlOracle::Document> kde = KvtmlOracle::read({path(u"out.kvtml"_s)});
        QCOMPARE(kde.size(), 1);
        QVERIFY(kde.front().opened);
        QCOMPARE(kde.front().title, sampleTitle);
        QCOMPARE(kde.front().locales, (QStringList{u"en"_s, u"ja"_s}));
        QList<QStringList> fromKde = kde.front().rows();
        // KDE's reader makes one line of an example.
        QList<QStringList> sorted;
        // The number in column 0 is left out, since the rows from KDE's reader are compared by
        // word, meaning, example and translation alone.
        for (const QStringList& columns : expected)
            sorted.append({columns.at(1), columns.at(2), columns.at(3).simplified(), columns.at(4).simplified()});
        // The two lists are compared index by index, so this order has to match the one in which
        // rows() returns its records.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(fromKde.size(), sorted.size());
        for (qsizetype i = 0; i < sorted.size(); ++i)
            QCOMPARE(fromKde.at(i), sorted.at(i));
    }

    // A Japanese teacher is answered in Japanese, anyone else in English (processes: main loads the
    // translation).
    void japaneseHelp()
    {
        const Run english = lexdicProcess({u"--help"_s});
        QCOMPARE(english.exitCode, 0);
        QVERIFY(english.out.startsWith(u"Usage:\n  lexdic build TABLE"_s));
        const Run japanese = lexdicProcess({u"--help"_s}, u"ja_JP.UTF-8"_s);
        QCOMPARE(japanese.exitCode, 0);
        QVERIFY2(japanese.out.startsWith(u"使い方:\n  lexdic build 表 -o 名前.dic --title タイトル"_s),
            qPrintable(japanese.out));
        QVERIFY(japanese.out.contains(u"終了コード: 0 完了"_s));
        const Run refused = lexdicProcess(
            {u"export"_s, path(u"none.dic"_s), u"-o"_s, path(u"x.csv"_s)}, u"ja_JP.UTF-8"_s);
        QCOMPARE(refused.exitCode, 66);
        QCOMPARE(refused.err, u"lexdic: %1: その辞書はありません\n"_s.arg(path(u"none.dic"_s)));
        // The readers' own messages too.
        writeFile(path(u"short.csv"_s), "英単語,意味\napple,りんご\n,\n");
        const Run tooShort = lexdicProcess(
            {u"build"_s, path(u"short.csv"_s), u"-o"_s, path(u"S.dic"_s), u"--title"_s, u"t"_s}, u"ja_JP.UTF-8"_s);
        QCOMPARE(tooShort.exitCode, 65);
        QVERIFY2(tooShort.err.contains(u"short.csv:3: 空の行なので飛ばしました\n"_s), qPrintable(tooShort.err));
        QVERIFY2(tooShort.err.contains(u"表には 1 語しかありません。辞書には 8 語以上が必要です"_s),
            qPrintable(tooShort.err));

        QProcess report;
        // The environment has to be set before start(), because the process takes it over at
        // launch.
        report.setProcessEnvironment(lexdicEnvironment(u"ja_JP.UTF-8"_s));
        report.start(QCoreApplication::applicationDirPath() + u"/lexreport"_s, {u"--help"_s});
        // False as well if the program could not be started, so a missing lexreport fails here
        // instead of at the text comparison.
        QVERIFY(report.waitForFinished(60000));
        QVERIFY2(QString::fromUtf8(report.readAllStandardOutput()).startsWith(u"使い方: lexreport"_s),
            "lexreport --help is not in Japanese");
    }

    // Goes through the CSV table and compares complete records, not just the five columns that
    // exportToOtherTrainersAndBack() follows. The title is passed to build again by option.
    void exportReadsBackToTheSameDictionary()
    {
        const QString sample = QCoreApplication::applicationDirPath() + u"/Dictionary/Sample_EN-JP.dic"_s;
        QVERIFY(QFile::exists(sample));
        const Run exported = lexdic({u"export"_s, sample, u"-o"_s, path(u"sample.csv"_s)});
        QCOMPARE(exported.exitCode, 0);
        const Run built = lexdic(
            {u"build"_s, path(u"sample.csv"_s), u"-o"_s, path(u"Again.dic"_s), u"--title"_s, u"サンプル英単語集"_s});
        QCOMPARE(built.exitCode, 0);
        QString title;
        const auto again = loadedColumns(path(u"Again.dic"_s), &title);
        QCOMPARE(title, u"サンプル英単語集"_s);
        QCOMPARE(again, loadedColumns(sample));
        // Also rules out that the comparison above held only because both files failed to load and
        // gave empty lists.
        QVERIFY(again.size() > 300);

        const Run missing = lexdic({u"export"_s, path(u"none.dic"_s), u"-o"_s, path(u"x.csv"_s)});
        QCOMPARE(missing.exitCode, 66);
    }
};

// Supplies main() with a QCoreApplication, which applicationDirPath() needs, and without a GUI, so
// no display is required. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(LexdicImportTest)
#include "tst_lexdic_import.moc"
