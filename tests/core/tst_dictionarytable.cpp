/*
 * Exercises the reading, checking and writing of word tables with Qt Test. Byte strings built in
 * the tests go through `DictionaryTable::read`, which yields rows carrying a `WordEntry` and the
 * line it came from, or an error with a line and a message. Parsed rows then go on to
 * `checkDictionaryRules`, or their entries go to `toTsv` and are compared with the input bytes.
 * Faults in the table's form are expected from `read`, faults in the content from the rules check,
 * so a table can parse and still be unfit as a dictionary.
 */
#include "core/authoring/DictionaryTable.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Serves both as input and as the exact bytes expected from `toTsv`, so a change in column names
// or order shows up in the round trip. It ends in LF, which lets records be appended directly.
const QByteArray kHeader = "number\tword\tbaseForm\tmeaning\twordForm\tpartOfSpeech\tspareText\tfrequency\tsection\t"
                           "occurrence\texample\texampleTranslation\treadingKind\n";

// A TSV line of thirteen cells: number, word and meaning as given, the rest fixed.
QByteArray tsvLine(int number, const QByteArray& word, const QByteArray& meaning = "意味")
{
    // The arguments go in raw, without escaping: a caller that wants a TAB inside a cell has to
    // pass backslash and t, since a real TAB would add a column.
    return QByteArray::number(number) + '\t' + word + "\t\t" + meaning + "\t1\t5\t\t3\tUnit 1\tp.1\tex\ttr\t0\n";
}

// Returns a value, so it can't use `QVERIFY`, whose failure path is a bare return. A refusal is
// printed instead, and the caller's check on the row count then fails. Callers should check that
// count before indexing.
QList<TableRow> readOk(const QByteArray& bytes, DictionaryTable::Format format)
{
    QList<TableRow> rows;
    const std::optional<TableError> error = DictionaryTable::read(bytes, format, rows);
    if (error)
        qWarning().noquote() << "unexpected refusal:" << error->toString(u"table"_s);
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix `_data` supplies the rows
// for the slot of the same name.
class TestDictionaryTable : public QObject
{
    Q_OBJECT

private slots:
    void tsvCellsEscapesAndHeader();
    void csvAsSpreadsheetsSaveIt();
    void headerOnlyAsFirstRecord();
    void numericCells_data();
    void numericCells();
    void refusedTables_data();
    void refusedTables();
    void exampleLineEndsAsTheLoaderStoresThem();
    void dictionaryRules_data();
    void dictionaryRules();
    void tsvRoundTrip();
};

void TestDictionaryTable::tsvCellsEscapesAndHeader()
{
    // BOM, CR LF line ends, an empty line, and every escape in one cell.
    const QByteArray table = "\xEF\xBB\xBF" + QByteArray(kHeader).replace('\n', "\r\n")
                             + "12\ttake\t\t取る\t1\t5\tspare\t3\tUnit 2\tp.14\tI ^take^ the bus.\\r\\nNext\t"
                               "私は^乗る^。\t0\r\n"
                               "\r\n"
                               "13\ta\\tb\\\\c\\nd\ta\t意味\t0\t0\t\t0\t\t\t\t\t7\n";
    const QList<TableRow> rows = readOk(table, DictionaryTable::Format::Tsv);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].line, 2);
    const WordEntry& e = rows[0].entry;
    QCOMPARE(e.number, 12);
    QCOMPARE(e.word, u"take"_s);
    QCOMPARE(e.wordKey, u"take"_s);
    QCOMPARE(e.baseForm, QString());
    QCOMPARE(e.meaning, u"取る"_s);
    QCOMPARE(e.wordForm, 1);
    QCOMPARE(e.partOfSpeech, 5);
    QCOMPARE(e.spareText, u"spare"_s);
    QCOMPARE(e.frequency, 3);
    QCOMPARE(e.section, u"Unit 2"_s);
    QCOMPARE(e.occurrence, u"p.14"_s);
    QCOMPARE(e.example, u"I ^take^ the bus.\r\nNext"_s);
    QCOMPARE(e.exampleTranslation, u"私は^乗る^。"_s);
    QCOMPARE(e.readingKind, 0);

    QCOMPARE(rows[1].line, 4);
    QCOMPARE(rows[1].entry.word, u"a\tb\\c\nd"_s);
    QCOMPARE(rows[1].entry.wordKey, u"a\tb\\c\nd"_s);
    QCOMPARE(rows[1].entry.readingKind, 7);
}

void TestDictionaryTable::csvAsSpreadsheetsSaveIt()
{
    // CSV cells use doubled quotes and real line breaks instead of backslash escapes, so the
    // backslash in `back\slash` has to survive as it is. Quoted and unquoted empty cells are both
    // covered.
    const QByteArray table =
        "number,word,baseForm,meaning,wordForm,partOfSpeech,spareText,frequency,section,occurrence,"
        "example,exampleTranslation,readingKind\r\n"
        "1,\"say \"\"hi\"\"\",,\"挨拶, 言葉\",1,5,,2,\"Unit 1\",p.1,\"Line one\nLine two\",\"一行目\r\n二行目\",0\r\n"
        "2,back\\slash,,意味,0,0,\"\",0,,,,,\r\n"
        "3,\"\",,x,0,0,,0,,,,,0";
    const QList<TableRow> rows = readOk(table, DictionaryTable::Format::Csv);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].line, 2);
    QCOMPARE(rows[0].entry.word, u"say \"hi\""_s);
    QCOMPARE(rows[0].entry.meaning, u"挨拶, 言葉"_s);
    QCOMPARE(rows[0].entry.example, u"Line one\r\nLine two"_s);
    QCOMPARE(rows[0].entry.exampleTranslation, u"一行目\r\n二行目"_s);
    // The quoted line breaks of the first record move the next one down.
    QCOMPARE(rows[1].line, 5);
    QCOMPARE(rows[1].entry.word, u"back\\slash"_s);
    QCOMPARE(rows[1].entry.readingKind, 0);
    // A last line without a line end is a record too.
    QCOMPARE(rows[2].line, 6);
    // An empty word is accepted here; `checkDictionaryRules` is what refuses it.
    QCOMPARE(rows[2].entry.word, QString());
}

void TestDictionaryTable::headerOnlyAsFirstRecord()
{
    // Case and blanks do not matter for the header; a later header-like line is a fault.
    const QList<TableRow> rows = readOk(
        " Number \tw\t\tm\t\t\t\t\t\t\t\t\t\n" + tsvLine(1, "a"), DictionaryTable::Format::Tsv);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].line, 2);

    QList<TableRow> refused;
    const auto error = DictionaryTable::read(tsvLine(1, "a") + kHeader, DictionaryTable::Format::Tsv, refused);
    QVERIFY(error);
    QCOMPARE(error->line, 2);
    QVERIFY2(error->message.contains(u"column 1 (number)"_s), qPrintable(error->message));
    QVERIFY(refused.isEmpty());
}

void TestDictionaryTable::numericCells_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::addRow("empty is 0") << QByteArray() << true << 0;
    QTest::addRow("blanks around") << QByteArray(" 12 ") << true << 12;
    QTest::addRow("plus sign") << QByteArray("+7") << true << 7;
    QTest::addRow("minus sign") << QByteArray("-3") << true << -3;
    QTest::addRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as a subtraction because 2147483648 doesn't fit in an int, and the minus sign is
    // applied only after the literal has been read.
    QTest::addRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::addRow("trailing letter") << QByteArray("4a") << false << 0;
    QTest::addRow("just a sign") << QByteArray("-") << false << 0;
    QTest::addRow("one past largest") << QByteArray("2147483648") << false << 0;
    QTest::addRow("very long") << QByteArray("99999999999999999999999") << false << 0;
    QTest::addRow("full-width digits") << QByteArray("１２") << false << 0;
    QTest::addRow("decimal point") << QByteArray("1.5") << false << 0;
}

void TestDictionaryTable::numericCells()
{
    QFETCH(QByteArray, cell);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    // The same cell in each of the five numeric columns.
    for (int column : {0, 4, 5, 7, 12}) {
        // Dropping the final LF before the split keeps it out of the last cell, which is replaced
        // when `column` is 12. The joined line thus has no line end and must still be read as a
        // record.
        QList<QByteArray> cells = tsvLine(1, "w").chopped(1).split('\t');
        cells[column] = cell;
        QList<TableRow> rows;
        const auto error = DictionaryTable::read(cells.join('\t'), DictionaryTable::Format::Tsv, rows);
        QCOMPARE(!error, accepted);
        if (!accepted) {
            QCOMPARE(error->line, 1);
            // Messages count columns from 1, while `column` is an index from 0: index 4 is
            // reported as column 5.
            QVERIFY2(error->message.contains(u"column %1"_s.arg(column + 1)), qPrintable(error->message));
            continue;
        }
        const WordEntry& e = rows.at(0).entry;
        const int fields[] = {e.number, e.wordForm, e.partOfSpeech, e.frequency, e.readingKind};
        // Maps the table column to its place in `fields`, for example column 7 to index 3, the
        // frequency.
        const int index = column == 0 ? 0 : column == 4 ? 1 : column == 5 ? 2 : column == 7 ? 3 : 4;
        QCOMPARE(fields[index], value);
    }
}

void TestDictionaryTable::refusedTables_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fragment");
    QTest::addRow("too few columns") << false << tsvLine(1, "a") + "2\tb\tc\n"
                                     << 2 << u"expected 13 columns, found 3"_s;
    QTest::addRow("too many columns") << false << tsvLine(1, "a").replace("\t0\n", "\t0\textra\n") << 1
                                      << u"found 14"_s;
    QTest::addRow("comma table named tsv") << false << QByteArray("1,a,,b,0,0,,0,,,,,0\n") << 1 << u".csv"_s;
    QTest::addRow("unknown escape") << false << tsvLine(1, "a\\x") << 1
                                    << u"column 2 (word) holds the unknown escape \\x"_s;
    // The TAB after the backslash still ends the cell; it isn't taken as part of an escape.
    QTest::addRow("lone backslash") << false << tsvLine(1, "a", "m\\") << 1
                                    << u"column 4 (meaning) ends with a lone backslash"_s;
    QTest::addRow("invalid UTF-8") << false << tsvLine(1, "a") + tsvLine(2, "b") + tsvLine(3, "\xC3(") << 3
                                   << u"UTF-8"_s;
    QTest::addRow("unclosed quote") << true << QByteArray("1,a,,m,0,0,,0,,,,,0\n2,\"b,,m,0,0\n,0,,,,,0\n") << 2
                                    << u"not closed"_s;
    QTest::addRow("text after quote") << true << QByteArray("1,\"a\"b,,m,0,0,,0,,,,,0\n") << 1
                                      << u"after the closing quote of a cell in column 2"_s;
    QTest::addRow("csv column count") << true << QByteArray("1,\"a\nb\",m\n2,a,,m,0,0,,0,,,,,0\n") << 1 << u"found 3"_s;
}

void TestDictionaryTable::refusedTables()
{
    QFETCH(bool, csv);
    QFETCH(QByteArray, table);
    QFETCH(int, line);
    QFETCH(QString, fragment);
    // Starts with one row so that the later emptiness check proves that a refused read clears the
    // list, not merely that it adds nothing.
    QList<TableRow> rows{TableRow{}};
    const auto error = DictionaryTable::read(
        table, csv ? DictionaryTable::Format::Csv : DictionaryTable::Format::Tsv, rows);
    QVERIFY(error);
    QCOMPARE(error->line, line);
    QVERIFY2(error->message.contains(fragment), qPrintable(error->message));
    QVERIFY(rows.isEmpty());
    QCOMPARE(error->toString(u"t.tsv"_s), u"t.tsv:%1: %2"_s.arg(line).arg(error->message));
}

void TestDictionaryTable::exampleLineEndsAsTheLoaderStoresThem()
{
    // LF and CR LF become CR LF, a lone CR stays; only the two example columns are touched.
    QByteArray line = tsvLine(1, "a\\nb");
    // Each backslash pair here is an escape for `read` to decode, so line ends are unified on the
    // decoded text. The word holds the same LF escape and must keep a plain LF.
    line.replace("\tex\ttr\t", "\tone\\ntwo\\r\\nthree\\rfour\t\\n\\n\t");
    const QList<TableRow> rows = readOk(line, DictionaryTable::Format::Tsv);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].entry.word, u"a\nb"_s);
    QCOMPARE(rows[0].entry.example, u"one\r\ntwo\r\nthree\rfour"_s);
    QCOMPARE(rows[0].entry.exampleTranslation, u"\r\n\r\n"_s);
}

void TestDictionaryTable::dictionaryRules_data()
{
    // A `line` of -1 marks a table that must pass, and 0 a fault of the whole table that belongs
    // to no single line.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fragment");
    QByteArray eight;
    for (int i = 1; i <= 8; ++i)
        eight += tsvLine(i, "w" + QByteArray::number(i));
    const auto withLine = [&](int i, const QByteArray& replacement) {
        // The split leaves an empty ninth element after the last LF, so the join restores that
        // line end. The replacement loses its own LF first, which keeps record i on line i.
        QList<QByteArray> lines = eight.split('\n');
        lines[i - 1] = replacement.chopped(1);
        return lines.join('\n');
    };
    QTest::addRow("eight words pass") << eight << -1 << QString();
    QTest::addRow("seven words") << kHeader + withLine(8, "\n") << 0
                                 << u"holds 7 words; a dictionary needs at least 8"_s;
    // Both word and meaning are empty here, and the word is the one reported.
    QTest::addRow("empty word") << withLine(5, tsvLine(5, "", "")) << 5 << u"word (column 2) is empty"_s;
    QTest::addRow("empty meaning") << withLine(6, tsvLine(6, "w", "")) << 6 << u"meaning (column 4) is empty"_s;
    // The escape is valid for `read`, which decodes it to a real TAB; the rules check then refuses
    // that character.
    QTest::addRow("TAB in a cell") << withLine(3, tsvLine(3, "w", "a\\tb")) << 3 << u"column 4 (meaning) holds a TAB"_s;
    QTest::addRow("999 characters") << withLine(2, tsvLine(2, QByteArray(999, 'x'))) << -1 << QString();
    QTest::addRow("1000 characters") << withLine(2, tsvLine(2, "w", QByteArray(1000, 'x'))) << 2
                                     << u"column 4 (meaning) is 1000 characters long"_s;
}

void TestDictionaryTable::dictionaryRules()
{
    QFETCH(QByteArray, table);
    QFETCH(int, line);
    QFETCH(QString, fragment);
    const QList<TableRow> rows = readOk(table, DictionaryTable::Format::Tsv);
    QVERIFY(!rows.isEmpty());
    const auto error = DictionaryTable::checkDictionaryRules(rows);
    if (line < 0) {
        // The conditional avoids dereferencing an empty optional when there is no error.
        QVERIFY2(!error, error ? qPrintable(error->message) : "");
        return;
    }
    QVERIFY(error);
    QCOMPARE(error->line, line);
    QVERIFY2(error->message.contains(fragment), qPrintable(error->message));
}

void TestDictionaryTable::tsvRoundTrip()
{
    // A table in the form dump prints comes back byte for byte, awkward characters included.
    QByteArray table = kHeader + tsvLine(1, "back\\\\slash\\ttab") + tsvLine(-2147483647 - 1, "x\\ry")
                       + "3\tcafé 😀\tcafe\t意味\t2\t3\tx\t0\t\t\tA\\r\\nB\\rC\tD\\r\\n\t-1\n";
    const QList<TableRow> rows = readOk(table, DictionaryTable::Format::Tsv);
    QCOMPARE(rows.size(), 3);
    QList<WordEntry> entries;
    for (const TableRow& r : rows)
        entries.append(r.entry);
    QCOMPARE(DictionaryTable::toTsv(entries), table);
    QCOMPARE(DictionaryTable::toTsv({}), kHeader);
}

// Runs without a GUI application object. The moc output is included below because the `Q_OBJECT`
// class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestDictionaryTable)
#include "tst_dictionarytable.moc"
