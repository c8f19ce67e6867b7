/*
 * Checks the readers that turn KVTML word lists and Anki text exports into dictionary rows. A test
 * passes its input to an importer and compares the rows, the skipped entries or the error with
 * expected values; other tests cover the telling apart of formats and the cleaning of Anki fields.
 * The importers return something that tests true when they refuse the input, so
 * QVERIFY(!import...) means success, and the result is then in the last argument. Two tests go a
 * step further: one builds a dictionary image and loads it again, the other exports CSV and reads
 * it back. A function whose name ends in _data fills a table, and the function with the same name
 * without that ending runs once per table row.
 */
#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/authoring/TableExport.h"
#include "core/authoring/VocabularyImport.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Three languages; the second entry has no German, the third spells its text through entities and
// CDATA.
const QByteArray kThreeLanguages =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
    "<kvtml version=\"2.0\">\n"
    "  <information><title>Tiere &amp; mehr</title></information>\n"
    "  <identifiers>\n"
    "    <identifier id=\"0\"><name>English</name><locale>en</locale></identifier>\n"
    "    <identifier id=\"1\"><name>Japanese</name><locale>ja</locale></identifier>\n"
    "    <identifier id=\"2\"><name>German</name><locale>de</locale></identifier>\n"
    "  </identifiers>\n"
    "  <entries>\n"
    "    <entry id=\"0\">\n"
    "      <translation id=\"0\"><text>dog</text><comment>a pet</comment>\n"
    "        <example>The dog barks.\n"
    "It is loud.</example><conjugation><text>dogs</text></conjugation></translation>\n"
    "      <translation id=\"1\"><text>犬</text><example>犬が吠える。</example></translation>\n"
    "      <translation id=\"2\"><text>Hund</text></translation>\n"
    "    </entry>\n"
    "    <entry id=\"1\">\n"
    "      <translation id=\"0\"><text>cat</text><paraphrase>small feline</paraphrase></translation>\n"
    "      <translation id=\"1\"><text>猫</text><paraphrase>ネコ科</paraphrase></translation>\n"
    "    </entry>\n"
    "    <entry id=\"2\">\n"
    "      <translation id=\"0\"><text>R&amp;D &lt;lab&gt;</text><comment>research</comment></translation>\n"
    "      <translation id=\"1\"><text><![CDATA[研究<開発>]]></text></translation>\n"
    "      <translation id=\"2\"><text>F&#x26;E</text></translation>\n"
    "    </entry>\n"
    "  </entries>\n"
    "</kvtml>\n";

// Gives the entry as the list of cells that recordColumns makes of it, so a test can check
// positions: 0 is the number, 1 the word, 3 the meaning and 7 the frequency.
QStringList columnsOf(const TableRow& row)
{
    return recordColumns(row.entry);
}

// Builds a dictionary image of the rows as lexdic does and loads it with the study program's
// loader: the load result and the number of words.
std::pair<int, int> loadBack(const QList<TableRow>& rows, const QString& title)
{
    // The writer takes bare entries, so the line that each row carries is dropped here.
    QList<WordEntry> entries;
    for (const TableRow& row : rows)
        entries.append(row.entry);
    QByteArray body;
    QByteArray image;
    // The || stops at the first failure, so no image is made from a body that could not be
    // formatted. The result is then -1, which the caller's check for 0 rejects.
    if (formatDictionaryBody(entries, body) != DictionaryWriteError::None
        || makeDictionaryImage(title, body, DictionaryStorage::Plain, image) != DictionaryWriteError::None)
        return {-1, 0};
    WordList words;
    QString readTitle;
    const int result = readDictionary(image, words, readTitle).value;
    // The load result comes first and 0 stands for success; the count is read from the loaded list
    // and not from the input, so lost words show up as a difference.
    return {result, words.count()};
}

} // namespace

// Qt Test finds the tests through the meta-object: a private slot is run as a test, or as the data
// source of one if its name ends in _data. A function put outside the slots section would compile
// but not run.
class VocabularyImportTest final : public QObject
{
    Q_OBJECT

private slots:
    void kvtmlLanguagesAndColumns()
    {
        KvtmlDocument doc;
        // An empty choice leaves both languages to the importer, which takes the first two
        // identifiers here, English and Japanese.
        QVERIFY(!importKvtml(kThreeLanguages, {}, doc));
        QCOMPARE(doc.title, u"Tiere & mehr"_s);
        // A failed QCOMPARE leaves the test function, so the at() calls below are not reached with
        // too few rows.
        QCOMPARE(doc.rows.size(), 3);
        // First and second identifier by default; numbers in file order, frequency 0.
        const QStringList dog = columnsOf(doc.rows.at(0));
        QCOMPARE(dog.at(0), u"1"_s);
        QCOMPARE(dog.at(1), u"dog"_s);
        QCOMPARE(dog.at(3), u"犬"_s);
        QCOMPARE(dog.at(7), u"0"_s);
        // The XML holds a bare \n inside the example; rows carry line breaks as \r\n.
        QCOMPARE(doc.rows.at(0).entry.example, u"The dog barks.\r\nIt is loud."_s);
        QCOMPARE(doc.rows.at(0).entry.exampleTranslation, u"犬が吠える。"_s);
        // Paraphrases stand in for missing examples.
        QCOMPARE(doc.rows.at(1).entry.example, u"small feline"_s);
        // The Japanese side has its own paraphrase, so it fills the translation of the example
        // just as the English one fills the example.
        QCOMPARE(doc.rows.at(1).entry.exampleTranslation, u"ネコ科"_s);
        // Entities and CDATA give the text as written; the comment fills the missing translation.
        QCOMPARE(doc.rows.at(2).entry.word, u"R&D <lab>"_s);
        QCOMPARE(doc.rows.at(2).entry.meaning, u"研究<開発>"_s);
        QCOMPARE(doc.rows.at(2).entry.exampleTranslation, u"research"_s);
        // For KVTML, a row's line is the position of its entry in the list, not a line of the
        // file: this entry is the third one, though its text stands much further down.
        QCOMPARE(doc.rows.at(2).line, 3);
    }

    void kvtmlLanguageChoice_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("firstMeaning"); // empty: refused
        QTest::addColumn<QString>("error");
        // Each name or id is matched against the three identifiers of kThreeLanguages, and the
        // first entry (dog, 犬, Hund) shows which language was taken as the meaning.
        QTest::addRow("by locale") << u"de"_s << u"ja"_s << u"犬"_s << QString();
        QTest::addRow("by name, any case") << u"german"_s << u"ENGLISH"_s << u"dog"_s << QString();
        // A language can be given by its identifier id: 1 is Japanese for the word and 0 is
        // English for the meaning, hence "dog".
        QTest::addRow("by identifier id") << u"1"_s << u"0"_s << u"dog"_s << QString();
        // One unknown language is enough for a refusal, even with the meaning left open. The
        // message lists the locales in file order.
        QTest::addRow("unknown language")
            << u"fr"_s << QString() << QString() << u"the file has no language \"fr\" (it has: en, ja, de)"_s;
        // "en" and "0" are different strings for the same identifier, so the comparison has to
        // come after both are resolved.
        QTest::addRow("the same twice") << u"en"_s << u"0"_s << QString()
                                        << u"the word and the meaning are the same language"_s;
    }

    void kvtmlLanguageChoice()
    {
        QFETCH(QString, word);
        QFETCH(QString, meaning);
        QFETCH(QString, firstMeaning);
        QFETCH(QString, error);
        KvtmlDocument doc;
        const auto refused = importKvtml(kThreeLanguages, {word, meaning}, doc);
        // The error column decides which way a row is checked: when it is filled, the import must
        // fail with exactly this text, and firstMeaning is not looked at.
        if (!error.isEmpty()) {
            QVERIFY(refused);
            QCOMPARE(refused->message, error);
            return;
        }
        QVERIFY(!refused);
        QCOMPARE(doc.rows.front().entry.meaning, firstMeaning);
    }

    void incompleteEntriesAreSkipped()
    {
        KvtmlDocument doc;
        QVERIFY(!importKvtml(kThreeLanguages, {u"en"_s, u"de"_s}, doc));
        // "cat" has no German: left out and named; the others are numbered on without a gap.
        QCOMPARE(doc.rows.size(), 2);
        QCOMPARE(doc.rows.at(1).entry.word, u"R&D <lab>"_s);
        // Numbers are given after the skipping: entries 1 and 3 of the file become numbers 1 and
        // 2, while line still says 3 and so leads back to the source.
        QCOMPARE(doc.rows.at(1).entry.number, 2);
        QCOMPARE(doc.rows.at(1).line, 3);
        QCOMPARE(doc.skipped.size(), 1);
        QCOMPARE(doc.skipped.front().line, 2);
        QCOMPARE(doc.skipped.front().message, u"entry 2 (cat) has no meaning (de); skipped"_s);
        QVERIFY(!DictionaryTable::checkDictionaryRules(doc.rows) || doc.rows.size() < DictionaryTable::kMinimumWords);
        // importKvtml accepts a list that is too short; the minimum is a separate question that
        // the caller has to put to enoughEntries.
        const auto tooFew = enoughEntries(doc);
        QVERIFY(tooFew);
        QCOMPARE(tooFew->message, u"only 2 of the 3 entries have both a word (en) and a meaning (de); a dictionary "
                                  u"needs at least 8 (choose the languages with --word-lang and --meaning-lang)"_s);

        // One language without comments: nothing to be the meaning.
        const QByteArray oneLanguage = "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en</locale>"
                                       "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\">"
                                       "<text>bear</text></translation></entry></entries></kvtml>";
        // The import succeeds here as well, although no row can have a meaning. It is
        // enoughEntries that explains why nothing is left.
        QVERIFY(!importKvtml(oneLanguage, {}, doc));
        QCOMPARE(enoughEntries(doc)->message,
            u"a list of one language (en) without comments: nothing to take as the meaning"_s);
    }

    // A large file is read in slices on several threads; comments and CDATA holding "</entry>"
    // must not cut a slice, and the rows come out as one reader gives them.
    void largeFileReadsAsOneReaderWould()
    {
        // The head takes exactly two lines and each entry one line, which the line check at the
        // end of this test relies on.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
                         "<identifier id=\"0\"><locale>en</locale></identifier>"
                         "<identifier id=\"1\"><locale>ja</locale></identifier></identifiers><entries>\n";
        constexpr int kEntries = 30000;
        for (int i = 1; i <= kEntries; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Both the comment and the CDATA hold an "</entry>" that does not end anything. A
            // reader that cut the bytes at the next such text would split an entry in its middle.
            xml += "<entry id=\"" + n + "\"><!-- not the end: </entry> --><translation id=\"0\"><text>w" + n
                   + "</text></translation><translation id=\"1\"><text><![CDATA[m" + n
                   + " </entry><entry>]]></text></translation></entry>\n";
        }
        xml += "</entries></kvtml>\n";
        // Guards the test itself: the 30000 entries come to more than 5 MB, and if the entry text
        // were shortened a lot, the file might no longer count as a large one.
        QVERIFY(xml.size() > (1 << 20));
        KvtmlDocument doc;
        QVERIFY(!importKvtml(xml, {}, doc));
        QCOMPARE(doc.rows.size(), kEntries);
        // Samples from the start, the middle and the end. Index 9999, for instance, must hold
        // number 10000, the word "w10000" and the meaning "m10000 </entry><entry>", so neither a
        // lost row nor a swapped slice goes unnoticed at these places.
        for (int i : {0, 1, 9999, 15000, kEntries - 1}) {
            QCOMPARE(doc.rows.at(i).entry.number, i + 1);
            QCOMPARE(doc.rows.at(i).entry.word, u"w"_s + QString::number(i + 1));
            QCOMPARE(doc.rows.at(i).entry.meaning, u"m"_s + QString::number(i + 1) + u" </entry><entry>"_s);
        }
        // A fault deep inside: the error names its line, as one reader finds it.
        QByteArray broken = xml;
        // Misspells one end tag and adds no line break, so the lines keep their numbers. The
        // pattern includes both tags and therefore hits the one entry with the number 20000.
        broken.replace("<text>w20000</text>", "<text>w20000</txet>");
        const auto error = importKvtml(broken, {}, doc);
        QVERIFY(error);
        QCOMPARE(error->line, 20002); // entry N stands on line N + 2
    }

    // A large file is read in slices on several threads; whatever its shape, the result is the
    // one a single reading gives (forced here by an entity declaration in a comment, which a sliced
    // reading never takes).
    void slicedReadingIsOnePassReading_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("entry"); // %1 stands for the entry's number
        QTest::addColumn<QByteArray>("tail");
        const QByteArray identifiers = "<identifiers><identifier id=\"0\"><locale>en</locale></identifier>"
                                       "<identifier id=\"1\"><locale>ja</locale></identifier></identifiers>";
        // Template for one entry. The test replaces %1 with a running number, and the rows below
        // alter this template or what stands around it.
        const QByteArray plain = "<entry id=\"%1\"><translation id=\"0\"><text>w%1</text></translation>"
                                 "<translation id=\"1\"><text>m%1</text></translation></entry>\n";
        QTest::addRow("plain") << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << plain
                               << QByteArray("</entries></kvtml>");
        // The languages are known only after the last entry has been read, so entries cannot be
        // matched to a locale while they go by.
        QTest::addRow("identifiers after the entries")
            << QByteArray("<kvtml version=\"2.0\"><entries>") << plain << "</entries>" + identifiers + "</kvtml>";
        QByteArray duplicates = plain;
        // %2 becomes the running number modulo 5000. With about 24000 entries in 3 MiB an id comes
        // back four or five times, far apart in the file, while the words stay different.
        duplicates.replace("<entry id=\"%1\">", "<entry id=\"%2\">");
        QTest::addRow("ids repeated across slices")
            << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << duplicates << QByteArray("</entries></kvtml>");
        QByteArray nested = plain;
        // The inner "</entry>" closes the inner element; the outer entry goes on until the second
        // one.
        nested.replace("</entry>", "<x><entry id=\"n\"></entry></x></entry>");
        QTest::addRow("entry inside an entry")
            << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << nested << QByteArray("</entries></kvtml>");
        QByteArray instruction = plain;
        // A processing instruction may hold any text up to "?>", so the "</entry>" inside it is
        // not a tag.
        instruction.replace("<entry id", "<?p </entry> ?><entry id");
        QTest::addRow("processing instructions")
            << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << instruction << QByteArray("</entries></kvtml>");
        // The second entries element holds a single entry with "x" in place of the number. The
        // template is copied first because replace() changes the array it is called on.
        QTest::addRow("two entries elements")
            << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << plain
            << "</entries><entries>" + QByteArray(plain).replace("%1", "x") + "</entries></kvtml>";
        // An element after the root is not well-formed XML. The fault lies behind all the entries,
        // so both ways of reading must report it with the same line and message.
        QTest::addRow("broken at the end")
            << "<kvtml version=\"2.0\">" + identifiers + "<entries>" << plain << QByteArray("</entries></kvtml><x>");
    }

    void slicedReadingIsOnePassReading()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, tail);
        // Entries are added until the file passes 3 MiB, so their number depends on the length of
        // the template. Each round works on a copy, since replace() would otherwise use up the
        // placeholders.
        QByteArray xml = head;
        for (int i = 1; xml.size() < (3 << 20); ++i)
            xml += QByteArray(entry).replace("%1", QByteArray::number(i)).replace("%2", QByteArray::number(i % 5000));
        xml += tail;
        KvtmlDocument sliced;
        KvtmlDocument single;
        const auto slicedError = importKvtml(xml, {}, sliced);
        // The comment goes at the very end and brings no line break, so it does not shift the
        // lines that errors name, and it leaves the entries as they are.
        const auto singleError = importKvtml(xml + "<!-- <!ENTITY -->", {}, single);
        // Whether both failed is settled first; only then is it sound to look into either error or
        // to compare rows.
        QCOMPARE(bool(slicedError), bool(singleError));
        if (slicedError) {
            QCOMPARE(slicedError->line, singleError->line);
            QCOMPARE(slicedError->message, singleError->message);
            return;
        }
        // Two empty results would also be equal. This makes sure that rows were really read before
        // they are compared.
        QVERIFY(sliced.rows.size() > 1000);
        QCOMPARE(sliced.rows.size(), single.rows.size());
        QCOMPARE(sliced.skipped.size(), single.skipped.size());
        for (qsizetype i = 0; i < sliced.rows.size(); ++i)
            QCOMPARE(recordColumns(sliced.rows.at(i).entry), recordColumns(single.rows.at(i).entry));
    }

    void notKvtml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addRow("other document") << QByteArray("<?xml version=\"1.0\"?><html/>");
        QTest::addRow("broken") << QByteArray("<kvtml><entries><entry></entries>");
        // This one is well-formed and has the right root, but names no language, so there is
        // nothing to take words from.
        QTest::addRow("no language") << QByteArray("<kvtml><entries/></kvtml>");
        QTest::addRow("not XML") << QByteArray("word\tmeaning\n");
    }

    void notKvtml()
    {
        QFETCH(QByteArray, xml);
        KvtmlDocument doc;
        QVERIFY(importKvtml(xml, {}, doc));
        // A refusal must not leave half a list behind, not even when the fault comes after an
        // entry has begun.
        QVERIFY(doc.rows.isEmpty());
    }

    // Word lists that nobody here wrote: Debian's KDE word lists (one language each, the comment
    // explaining the word). Every one of them loads as a dictionary.
    void debianWordListsLoad()
    {
        const QString folder = u"/usr/share/apps/kvtml"_s;
        QDirIterator it(folder, {u"*.kvtml"_s}, QDir::Files, QDirIterator::Subdirectories);
        // With the folder absent the iterator finds nothing, and the test is reported as skipped,
        // not as passed.
        if (!it.hasNext())
            QSKIP("Debian's kdeedu-kvtml-data is not installed (apt-get install kdeedu-kvtml-data)");
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            KvtmlDocument doc;
            const auto error = importKvtml(file.readAll(), {}, doc);
            QVERIFY2(!error, qPrintable(path + u": "_s + (error ? error->message : QString())));
            if (doc.rows.size() < DictionaryTable::kMinimumWords || DictionaryTable::checkDictionaryRules(doc.rows))
                continue; // too short a list, or an entry without its comment: refused like a table
            // From here on the list keeps the dictionary rules, so the writer has to accept it and
            // the loader has to give back as many words as there are rows.
            const auto [result, count] = loadBack(doc.rows, doc.title.left(20));
            QVERIFY2(result == 0, qPrintable(path));
            QCOMPARE(count, doc.rows.size());
            ++files;
        }
        // The continue above could pass over file after file unseen. At least 100 files must have
        // gone through the whole round, or the test fails.
        QVERIFY2(files >= 100, qPrintable(QString::number(files)));
    }

    void ankiNotes()
    {
        const QByteArray text = "#separator:tab\n#html:true\n#notetype column:3\n"
                                "apple\t<b>りんご</b>&nbsp;(果物)\tBasic\n"
                                "\n"
                                "\"line\nbreak\"\t\"改<br>行\"\tBasic\n"
                                "R&amp;D\t研究開発 [sound:rd.mp3]\tBasic\n";
        QList<TableRow> rows;
        QVERIFY(!importAnkiText(text, {}, rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).entry.word, u"apple"_s);
        QCOMPARE(rows.at(0).entry.meaning, u"りんご (果物)"_s);
        QCOMPARE(rows.at(1).entry.word, u"line break"_s);
        QCOMPARE(rows.at(1).entry.meaning, u"改 行"_s);
        // A note that spans lines is reported at the line where it begins.
        QCOMPARE(rows.at(1).line, 6);
        QCOMPARE(rows.at(2).entry.word, u"R&D"_s);
        // The sound reference goes, and with it the space before it.
        QCOMPARE(rows.at(2).entry.meaning, u"研究開発"_s);
        // The blank line does not use up a number.
        QCOMPARE(rows.at(2).entry.number, 3);

        // Fields chosen by number; the note type column as the meaning, a comma separator.
        QVERIFY(!importAnkiText("#separator:comma\n#html:false\na,b,<i>c</i>\n", {3, 1}, rows));
        // Fields count from 1, so {3, 1} makes "<i>c</i>" the word and "a" the meaning. The tags
        // stay because the header says that the fields are not HTML.
        QCOMPARE(rows.at(0).entry.word, u"<i>c</i>"_s);
        QCOMPARE(rows.at(0).entry.meaning, u"a"_s);
    }

    void ankiRefusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("meaningField");
        QTest::addColumn<int>("line");
        QTest::addRow("no note has the field") << QByteArray("a\tb\nc\n") << 3 << 0;
        // The quote is never closed, so the field runs to the end of the text; the error names the
        // line on which the note began.
        QTest::addRow("open quote") << QByteArray("a\t\"b\n") << 2 << 1;
        // "tabs" is not a known separator name. The header line is refused rather than passed
        // over, as a wrong separator would change how every note is split.
        QTest::addRow("unknown separator") << QByteArray("#separator:tabs\na\tb\n") << 2 << 1;
        // The numbering of fields starts at 1, so 0 is refused before it could be used as an
        // index.
        QTest::addRow("field 0") << QByteArray("a\tb\n") << 0 << 0;
    }

    void ankiRefusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, meaningField);
        QFETCH(int, line);
        QList<TableRow> rows;
        const auto error = importAnkiText(text, {1, meaningField}, rows);
        QVERIFY(error);
        QCOMPARE(error->line, line);
    }

    // Anki's text form of a field: what a learner sees and types.
    void ankiHtmlAsText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("typed");
        // A block element counts as a break at its start and at its end. The break at the end of
        // the text leaves no trailing space.
        QTest::addRow("div is a break") << u"look<div>up</div>"_s << u"look up"_s;
        QTest::addRow("br and p") << u"a<br>b<BR/>c<p>d</p>"_s << u"a b c d"_s;
        QTest::addRow("newline") << u"a\nb"_s << u"a b"_s;
        // "&notin;" has to be matched as a whole name; taking the shorter "&not" first would give
        // "¬in;".
        QTest::addRow("named entities") << u"caf&eacute;&hellip; &mdash; &Uuml;ber &notin;"_s << u"café… — Über ∉"_s;
        // Both cases of the x are accepted, and U+1F600 lies above U+FFFF, so it becomes two
        // UTF-16 units in the string.
        QTest::addRow("numeric references") << u"&#233;&#xE9;&#X1F600;"_s << u"éé😀"_s;
        QTest::addRow("unknown entity stays") << u"AT&T &nosuch; &"_s << u"AT&T &nosuch; &"_s;
        QTest::addRow("nbsp is a space") << u"a&nbsp;&nbsp;b\u00a0c"_s << u"a b c"_s;
        // The content goes together with its tags, and nothing is put in its place: "w" and "x"
        // end up side by side.
        QTest::addRow("style and script go") << u"<style>.x{color:red}</style>w<SCRIPT>alert(1)</script>x"_s << u"wx"_s;
        QTest::addRow("comment goes") << u"a<!-- hidden <b>text</b> -->b"_s << u"ab"_s;
        // Tags have to be removed before entities are decoded, or else the decoded "<b>" would be
        // taken for markup and vanish.
        QTest::addRow("escaped markup is text") << u"&lt;b&gt;bold&lt;/b&gt;"_s << u"<b>bold</b>"_s;
        QTest::addRow("sound") << u"word[sound:a.mp3]"_s << u"word"_s;
        // A "<" followed by a space opens no tag and stays as text.
        QTest::addRow("lone angle") << u"a < b"_s << u"a < b"_s;
    }

    void ankiHtmlAsText()
    {
        QFETCH(QString, html);
        QFETCH(QString, typed);
        // Checks the two calls as a chain: markup is turned into plain text first, then the white
        // space of that text is settled.
        QCOMPARE(typeableText(plainTextOfAnkiField(html)), typed);
    }

    // Texts as a learner types them; examples keep their lines.
    void kvtmlWhiteSpace()
    {
        const QByteArray xml =
            "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>en</locale></identifier>"
            "<identifier id=\"1\"><locale>ja</locale></identifier></identifiers><entries>"
            "<entry id=\"0\"><translation id=\"0\"><text>ice\n        cream</text>"
            "<example>  One   ice\tcream,\n   please.  \n</example></translation>"
            "<translation id=\"1\"><text>アイス\tクリーム</text></translation></entry>"
            "<entry id=\"1\"><translation id=\"0\"><text>look   up</text></translation>"
            "<translation id=\"1\"><text> 調べる </text></translation></entry></entries></kvtml>";
        KvtmlDocument doc;
        QVERIFY(!importKvtml(xml, {}, doc));
        QCOMPARE(doc.rows.size(), 2);
        QCOMPARE(doc.rows.at(0).entry.word, u"ice cream"_s);
        QCOMPARE(doc.rows.at(0).entry.meaning, u"アイス クリーム"_s);
        // Examples are cleaned line by line: runs of spaces and tabs become one space, the ends of
        // a line are trimmed, and the empty last line is dropped. Words and meanings, in contrast,
        // lose their line breaks.
        QCOMPARE(doc.rows.at(0).entry.example, u"One ice cream,\r\nplease."_s);
        QCOMPARE(doc.rows.at(1).entry.word, u"look up"_s);
        QCOMPARE(doc.rows.at(1).entry.meaning, u"調べる"_s);
        QVERIFY(!DictionaryTable::checkRow(doc.rows.at(0)));
    }

    void ankiColumnHeaders()
    {
        // As Anki writes with every box ticked: guid, note type and deck before the fields, tags last.
        const QByteArray text = "#separator:tab\n#html:true\n#columns:guid\tnotetype\tdeck\tFront\tBack\tNote\ttags\n"
                                "#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:7\n"
                                "f8Kq!x\tBasic\tEnglish\tapple\tりんご\t果物\tfood\n"
                                "# a comment line\n"
                                "a9Zz\tBasic\tEnglish\tpear\t梨\t\tfood\n";
        AnkiDocument doc;
        QVERIFY(!importAnki(text, {}, doc));
        QCOMPARE(doc.rows.size(), 2);
        QCOMPARE(doc.rows.at(0).entry.word, u"apple"_s);
        QCOMPARE(doc.rows.at(0).entry.meaning, u"りんご"_s);
        QCOMPARE(doc.rows.at(1).line, 10);
        // Fields by number after the columns taken out, and by name.
        QVERIFY(!importAnki(text, {2, 3}, doc));
        // Without guid, notetype, deck and tags the fields are Front, Back and Note, so {2, 3}
        // asks for Back and Note. The pear's Note is empty, so it is listed as skipped.
        QCOMPARE(doc.rows.size(), 1); // the pear has no note
        QCOMPARE(doc.rows.at(0).entry.word, u"りんご"_s);
        QCOMPARE(doc.rows.at(0).entry.meaning, u"果物"_s);
        QCOMPARE(doc.skipped.size(), 1);
        QCOMPARE(doc.skipped.front().line, 10);
        AnkiChoice byName;
        byName.wordFieldName = u"Back"_s;
        byName.meaningFieldName = u"Front"_s;
        // Names replace the numbers in the choice. The document is used again and holds the result
        // of the latest call.
        QVERIFY(!importAnki(text, byName, doc));
        QCOMPARE(doc.rows.at(1).entry.word, u"梨"_s);
        QCOMPARE(doc.rows.at(1).entry.meaning, u"pear"_s);
        byName.wordFieldName = u"deck"_s; // a column that is not a field
        const auto error = importAnki(text, byName, doc);
        QVERIFY(error);
        // "deck" does stand in the #columns header, but it is marked as a deck column; the message
        // lists the fields that can be chosen.
        QCOMPARE(error->message, u"the file has no field \"deck\" (it has: Front, Back, Note)"_s);
    }

    void formatByContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kvtml");
        QTest::addRow("declaration") << QByteArray("<?xml version=\"1.0\"?><kvtml/>") << true;
        QTest::addRow("doctype") << QByteArray("<!DOCTYPE kvtml SYSTEM \"kvtml2.dtd\">\n<kvtml/>") << true;
        QTest::addRow("comment") << QByteArray("  <!-- made by hand -->\n<kvtml/>") << true;
        QTest::addRow("bom") << QByteArray("\xEF\xBB\xBF<kvtml/>") << true;
        // The length is given because the literal holds zero bytes: without it the array would end
        // at the first one. The 12 bytes are the two-byte mark and five characters of two bytes.
        QTest::addRow("utf-16 le") << QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12) << true;
        // Without a mark, the zero byte before "<" is what shows the byte order.
        QTest::addRow("utf-16 be, no bom") << QByteArray("\0<\0k\0v\0t\0m\0l", 12) << true;
        QTest::addRow("anki") << QByteArray("#separator:tab\napple\tりんご\n") << false;
        // Starting with "<" is not enough to be XML, since an Anki field may begin with a tag.
        QTest::addRow("anki with a tag") << QByteArray("<b>apple</b>\tりんご\n") << false;
    }

    void formatByContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kvtml);
        QCOMPARE(detectVocabularyFormat(bytes) == VocabularyFormat::Kvtml, kvtml);
    }

    void kvtmlUtf16AndDoctype()
    {
        QString text = QString::fromUtf8(kThreeLanguages);
        // The declaration must agree with the bytes built below, or the text would claim an
        // encoding that it does not have.
        text.replace(u"encoding=\"UTF-8\""_s, u"encoding=\"UTF-16\""_s);
        QByteArray utf16("\xFF\xFE");
        // utf16() gives the units in the byte order of the machine, which fits the FF FE mark on a
        // little-endian one. size() counts 16-bit units, hence the factor 2.
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        KvtmlDocument doc;
        const auto error = importKvtml(utf16, {}, doc);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        QCOMPARE(doc.rows.size(), 3);
        QCOMPARE(doc.rows.at(2).entry.meaning, u"研究<開発>"_s);
    }

    void kvtml1Completely()
    {
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kvtml encoding=\"UTF-8\" title=\"Alte Liste\" generator=\"kvoctrain v0.8\">\n"
            " <e m=\"1\"><o l=\"en\" r=\"a pet\" x=\"The dog barks.\" h=\"canine\">dog</o>"
            "<t l=\"de\" x=\"Der Hund bellt.\">Hund</t><t l=\"ja_JP\" h=\"いぬ\">犬</t></e>\n"
            " <e><o>cat<conjugation><t n=\"x\"><s1>c</s1></t></conjugation></o><t>Katze</t><t>猫</t></e>\n"
            "</kvtml>\n";
        KvtmlDocument doc;
        QVERIFY(!importKvtml(xml, {}, doc));
        QCOMPARE(doc.title, u"Alte Liste"_s);
        QCOMPARE(doc.rows.size(), 2);
        QCOMPARE(doc.rows.at(0).entry.word, u"dog"_s);
        QCOMPARE(doc.rows.at(0).entry.meaning, u"Hund"_s);
        QCOMPARE(doc.rows.at(0).entry.example, u"The dog barks."_s);
        QCOMPARE(doc.rows.at(0).entry.exampleTranslation, u"Der Hund bellt."_s);
        // The nested conjugation adds nothing to the word, and its inner t element is not counted
        // as a translation. This entry names no languages, so its texts are matched by position
        // with those of the first entry.
        QCOMPARE(doc.rows.at(1).entry.word, u"cat"_s);
        // The third language, by the first part of its code; the comment fills the translation.
        QVERIFY(!importKvtml(xml, {QString(), u"ja"_s}, doc));
        QCOMPARE(doc.rows.at(0).entry.meaning, u"犬"_s);
        // The Japanese text has no x attribute, so its own h attribute is taken, ahead of the r
        // and h attributes on the English side.
        QCOMPARE(doc.rows.at(0).entry.exampleTranslation, u"いぬ"_s);
        QCOMPARE(doc.rows.at(1).entry.meaning, u"猫"_s);
        // The first language can serve as the meaning too; the examples change sides together with
        // the texts.
        QVERIFY(!importKvtml(xml, {u"de"_s, u"en"_s}, doc));
        QCOMPARE(doc.rows.at(0).entry.word, u"Hund"_s);
        QCOMPARE(doc.rows.at(0).entry.exampleTranslation, u"The dog barks."_s);
    }

    void languageByCodePrefix_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("firstWord");
        QTest::addColumn<QString>("firstMeaning");
        // Both en_US and en-GB begin with "en"; the one that comes first in the file wins.
        QTest::addRow("en finds en_US") << u"en"_s << u"ja"_s << u"dog"_s << u"犬"_s;
        // The full code is matched without regard to case and goes before the shared prefix, which
        // would have led to en_US and "dog".
        QTest::addRow("EN-gb finds en-GB") << u"EN-gb"_s << u"ja"_s << u"colour"_s << u"犬"_s;
        // An open word language becomes the first one in the file that is not the meaning.
        // Japanese is taken here, so the word is en_US.
        QTest::addRow("only the meaning named") << QString() << u"ja"_s << u"dog"_s << u"犬"_s;
        // Here "en" takes en_US as the meaning, which leaves Japanese, the first in the file, for
        // the word.
        QTest::addRow("only the first language as meaning") << QString() << u"en"_s << u"犬"_s << u"dog"_s;
    }

    void languageByCodePrefix()
    {
        QFETCH(QString, word);
        QFETCH(QString, meaning);
        QFETCH(QString, firstWord);
        QFETCH(QString, firstMeaning);
        // Japanese first in the file, then American and British English.
        const QByteArray xml = "<kvtml version=\"2.0\"><identifiers>"
                               "<identifier id=\"0\"><locale>ja</locale></identifier>"
                               "<identifier id=\"1\"><locale>en_US</locale></identifier>"
                               "<identifier id=\"2\"><locale>en-GB</locale></identifier></identifiers><entries>"
                               "<entry id=\"0\"><translation id=\"0\"><text>犬</text></translation>"
                               "<translation id=\"1\"><text>dog</text></translation>"
                               "<translation id=\"2\"><text>colour</text></translation></entry></entries></kvtml>";
        KvtmlDocument doc;
        const auto error = importKvtml(xml, {word, meaning}, doc);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        QCOMPARE(doc.rows.front().entry.word, firstWord);
        QCOMPARE(doc.rows.front().entry.meaning, firstMeaning);
    }

    // Hostile nesting is refused, not a stack overflow; a long, flat file is read in one pass in
    // time linear in its size (many "</entry>" inside a comment once made it quadratic).
    void deepNestingAndManyEndTagsInAComment()
    {
        // The elements are never closed, so the text is broken in two ways; the check for "nested"
        // below makes sure that the depth was the reason for the refusal.
        QByteArray deep =
            "<kvtml><identifiers><identifier id=\"0\"/></identifiers><entries><entry><translation id=\"0\"><text>";
        for (int i = 0; i < 100000; ++i)
            deep += "<b>";
        KvtmlDocument doc;
        const auto error = importKvtml(deep, {}, doc);
        QVERIFY(error);
        QVERIFY2(error->message.contains(u"nested"_s), qPrintable(error->message));

        QByteArray comment = kThreeLanguages;
        QByteArray many = "<!-- ";
        while (many.size() < (1 << 20))
            many += "</entry> ";
        // Puts more than 100000 end tags into one comment ahead of the first entry. The three
        // entries must come out as if the comment were not there.
        comment.replace("<entries>", "<entries>" + many + "-->");
        QVERIFY(!importKvtml(comment, {}, doc));
        QCOMPARE(doc.rows.size(), 3);
        // Truncated: refused at any size.
        QVERIFY(importKvtml(comment.left(comment.size() - 20), {}, doc));
    }

    // Fields of a million markup characters that never close: read in time linear in their size
    // (each once searched the rest of the field again).
    void hugeUnclosedMarkup()
    {
        // No time is measured: work that grows with the square of the size would show as a very
        // long run.
        for (const QString& piece : {u"&"_s, u"<"_s, u"<style>"_s, u"<!--"_s, u"[sound:"_s}) {
            const QString field = piece.repeated(1000000 / piece.size());
            // Unclosed markup stays as text, so the length is that of the field plus the "x".
            // "<style>" is the exception: all the tags are dropped and the "x" alone remains.
            QCOMPARE(plainTextOfAnkiField(field + u"x"_s).size(), piece == u"<style>"_s ? 1 : field.size() + 1);
        }
        QByteArray columns = "#separator:tab\n#columns:";
        // Makes 300001 empty column names, while the note below has two fields. A note shorter
        // than the header is still read.
        columns += QByteArray(300000, '\t');
        columns += "\nword\tmeaning\n";
        AnkiDocument doc;
        QVERIFY(!importAnki(columns, {}, doc));
        QCOMPARE(doc.rows.size(), 1);
    }

    void csvExportReadsBackToTheSameDictionary()
    {
        QList<TableRow> rows;
        // The path is built from an environment variable that must name the source folder; if it
        // is unset, the path starts at /assets and the read below fails.
        const QString sample = qEnvironmentVariable("LEXFOLIO_SOURCE_DIR") + u"/assets/dictionaries/Sample_EN-JP.tsv"_s;
        QVERIFY(!DictionaryTable::readFile(sample, rows));
        QList<WordEntry> entries;
        for (const TableRow& row : rows)
            entries.append(row.entry);
        // A few cells that need quoting.
        entries[0].spareText = u"a, \"quoted\" note "_s;
        // A line break inside a cell must come back as part of the cell and not start a new row.
        entries[1].meaning = u"1行目\r\n2行目"_s;
        const QByteArray csv = toCsvTable(entries);
        // The export starts with the UTF-8 byte order mark, directly followed by the header row.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                               "number,"));
        QList<TableRow> back;
        const auto error = DictionaryTable::read(csv, DictionaryTable::Format::Csv, back);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        QCOMPARE(back.size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QStringList expected = recordColumns(entries.at(i));
            QStringList actual = recordColumns(back.at(i).entry);
            // Column 2 may be empty or repeat column 1, and both mean the same. With "dog" in
            // column 1, an empty cell and "dog" are both made empty before the comparison, while
            // "cat" would stay and fail. The comma operator puts both assignments under the one
            // condition.
            if (expected.at(2).isEmpty() || expected.at(2) == expected.at(1))
                expected[2].clear(), actual[2] = actual.at(2) == actual.at(1) ? QString() : actual.at(2);
            QCOMPARE(actual, expected);
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(VocabularyImportTest)
#include "tst_vocabularyimport.moc"
