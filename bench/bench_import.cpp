// Word lists of other trainers with 100,000 entries: KVTML and Anki text to checked dictionary rows
// and the dictionary body, as lexdic import does before writing; and a 100,000-row sheet of named
// columns as lexdic build reads it.
#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryTableReader.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/authoring/VocabularyImport.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <QBuffer>
#include <QXmlStreamReader>

namespace {

// Sizes the generated inputs and is also the row count each reading must return, so a dropped or
// doubled entry is reported as an error instead of being timed.
constexpr int kEntries = 100000;

// Translation ids 0 and 1 refer to the two identifiers in the head, en and ja. Each entry carries
// an escaped ampersand, so the parser has an entity to resolve in every one.
QByteArray kvtmlList()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<identifiers>"
                     "<identifier id=\"0\"><locale>en</locale></identifier>"
                     "<identifier id=\"1\"><locale>ja</locale></identifier></identifiers>\n<entries>\n";
    for (int i = 1; i <= kEntries; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<entry id=\"" + n + "\"><inactive>false</inactive><translation id=\"0\"><text>word" + n
               + "</text><comment>a comment &amp; more</comment><example>An example of word" + n
               + ".</example></translation><translation id=\"1\"><text>意味" + n + "</text><example>例文" + n
               + "。</example></translation></entry>\n";
    }
    return xml + "</entries>\n</kvtml>\n";
}

// Two header lines, then three fields a line, split by tabs. For i = 7 they are "<b>word7</b>",
// "意味7&nbsp;<br>二行目" and "Basic", so both of the first two fields contain markup to convert.
QByteArray ankiList()
{
    QByteArray text = "#separator:tab\n#html:true\n";
    for (int i = 1; i <= kEntries; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "<b>word" + n + "</b>\t意味" + n + "&nbsp;<br>二行目\tBasic\n";
    }
    return text;
}

// The second half of the import benchmarks. It is called inside their timed loops, so checking the
// rules and formatting the body count towards the reported time.
void toBody(const QList<TableRow>& rows, benchmark::State& state)
{
    // A result that tests true means refusal. SkipWithError only marks the run, so the return is
    // what keeps refused rows from being formatted.
    if (DictionaryTable::checkDictionaryRules(rows)) {
        state.SkipWithError("rows refused");
        return;
    }
    QList<WordEntry> entries;
    entries.reserve(rows.size());
    for (const TableRow& row : rows)
        entries.append(row.entry);
    QByteArray body;
    formatDictionaryBody(entries, body);
    benchmark::DoNotOptimize(body.size());
}

void BM_ImportKvtml(benchmark::State& state)
{
    // Built before the loop, so generating the text stays out of the time.
    const QByteArray xml = kvtmlList();
    for (auto _ : state) {
        KvtmlDocument doc;
        // The importer's result tests true on failure, so the row count is compared only after an
        // import that reported none.
        if (importKvtml(xml, {}, doc) || doc.rows.size() != kEntries)
            state.SkipWithError("import failed");
        toBody(doc.rows, state);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_ImportKvtml)->Unit(benchmark::kMillisecond);

// The same file read in one pass, without the slices: what the slicing saves.
void BM_ImportKvtmlOnePass(benchmark::State& state)
{
    const QByteArray xml = kvtmlList();
    for (auto _ : state) {
        KvtmlDocument doc;
        // Only the function called and its last two arguments differ from BM_ImportKvtml. Input,
        // check and toBody() are the same, so the gap between the two times comes from the
        // slicing.
        if (importKvtmlSliced(xml, {}, doc, std::numeric_limits<qsizetype>::max(), 0) || doc.rows.size() != kEntries)
            state.SkipWithError("import failed");
        toBody(doc.rows, state);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_ImportKvtmlOnePass)->Unit(benchmark::kMillisecond);

void BM_ImportAnki(benchmark::State& state)
{
    const QByteArray text = ankiList();
    for (auto _ : state) {
        // Declared inside the loop so that each pass fills an empty list.
        QList<TableRow> rows;
        if (importAnkiText(text, {}, rows) || rows.size() != kEntries)
            state.SkipWithError("import failed");
        toBody(rows, state);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ImportAnki)->Unit(benchmark::kMillisecond);

// A teacher's own sheet: named columns in their own order, no number column, as lexdic build reads it.
QByteArray namedColumnSheet()
{
    // The literal starts with the UTF-8 byte order mark, which the reader has to get past before
    // it can match the first column's name.
    QByteArray csv = "\xEF\xBB\xBF英単語,例文,意味,訳\r\n";
    for (int i = 1; i <= kEntries; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The example contains a comma and is therefore quoted. Without the quotes, row 7 would
        // split into five fields under four headings.
        csv += "word" + n + ",\"An example, of word" + n + ".\",意味" + n + ",例文" + n + "。\r\n";
    }
    return csv;
}

void BM_BuildNamedColumnCsv(benchmark::State& state)
{
    // Not const, because QBuffer takes a pointer to a modifiable array.
    QByteArray csv = namedColumnSheet();
    for (auto _ : state) {
        // Reading moves the buffer's position, so each pass needs a new buffer and reader to start
        // at the first byte.
        QBuffer buffer(&csv);
        buffer.open(QIODevice::ReadOnly);
        DictionaryTableReader reader(buffer, DictionaryTable::Format::Csv);
        QByteArray body;
        // One row is reused for the whole table. Records go straight into body, so no list of rows
        // is built as in the import benchmarks.
        TableRow row;
        qsizetype words = 0;
        while (reader.next(row)) {
            if (DictionaryTable::checkRow(row) || !appendDictionaryRecord(body, row.entry))
                state.SkipWithError("row refused");
            ++words;
        }
        // The loop above ends whenever next() gives false, so the error and the count are checked
        // here to tell a complete table from one that stopped early.
        if (reader.error() || words != kEntries)
            state.SkipWithError("table refused");
        benchmark::DoNotOptimize(body.size());
    }
    state.SetBytesProcessed(state.iterations() * csv.size());
}
BENCHMARK(BM_BuildNamedColumnCsv)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// The XML reader alone over the same file: the floor of a reading in one pass.
void BM_XmlBaseline(benchmark::State& state)
{
    const QByteArray xml = kvtmlList();
    for (auto _ : state) {
        QXmlStreamReader r(xml);
        qsizetype n = 0;
        // atEnd() also turns true after a parse error, so malformed input ends the loop too.
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::Characters)
                n += r.text().size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_XmlBaseline)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
