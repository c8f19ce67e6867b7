// The teachers' tables (first byte: TSV or CSV), and for every table the dictionary rules accept,
// the check lexdic makes before writing: the dictionary made from it loads back as the same words.
#include "FuzzSupport.h"

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto format = (data[0] & 1) ? DictionaryTable::Format::Csv : DictionaryTable::Format::Tsv;
    QList<TableRow> rows;
    if (DictionaryTable::read(fuzzBytes(data + 1, size - 1), format, rows)
        || DictionaryTable::checkDictionaryRules(rows))
        return 0;
    QList<WordEntry> entries;
    for (const TableRow& row : rows)
        entries.append(row.entry);
    QByteArray body;
    QByteArray image;
    const QString title = QStringLiteral("fuzz");
    if (formatDictionaryBody(entries, body) != DictionaryWriteError::None
        || makeDictionaryImage(title, body, DictionaryStorage::Plain, image) != DictionaryWriteError::None)
        return 0;
    WordList words;
    QString readTitle;
    FUZZ_REQUIRE(readDictionary(image, words, readTitle).value == 0);
    FUZZ_REQUIRE(readTitle == title && words.count() == entries.size());
    for (int i = 0; i < words.count(); ++i) {
        WordEntry expected = entries.at(i);
        if (expected.baseForm.isEmpty())
            expected.baseForm = expected.word;
        FUZZ_REQUIRE(recordColumns(words.at(i + 1)) == recordColumns(expected));
    }
    return 0;
}
