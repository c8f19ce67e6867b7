/*
 * Turns word entries into a dictionary file in stages, each callable on its own: records are
 * appended to a plain UTF-16LE body, the body is put behind a header to make an image, and the
 * image is saved. The stages that can fail in more than one way report a DictionaryWriteError, and
 * callers pass the first failure up unchanged. The body stays plain until makeDictionaryImage,
 * which encodes it or not by DictionaryStorage.
 */
#include "core/authoring/DictionaryWriter.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"

#include <QSaveFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

QString dictionaryWriteErrorText(DictionaryWriteError error)
{
    switch (error) {
    case DictionaryWriteError::None:
        return {};
    case DictionaryWriteError::TitleTooLong:
        return u"the title is longer than %1 characters"_s.arg(DicHeader::kMaxTitleUnits);
    case DictionaryWriteError::TabInField:
        return u"a text field contains a TAB"_s;
    case DictionaryWriteError::EncodingFailed:
        return u"the body could not be encoded"_s;
    case DictionaryWriteError::FileError:
        return u"the file could not be written"_s;
    }
    return {};
}

bool appendDictionaryRecord(QByteArray& body, const WordEntry& e)
{
    const QStringList columns = recordColumns(e);
    // With thirteen columns this starts at 14: twelve TABs, CR and LF. A record of empty columns
    // so takes 14 units, or 28 bytes.
    qsizetype units = columns.size() + 1; // the TABs between the columns and CR LF
    for (const QString& column : columns) {
        // Checked for every column before the body grows, so a refusal has nothing to undo.
        if (column.contains(u'\t'))
            return false;
        units += column.size();
    }
    const qsizetype at = body.size();
    body.resize(at + 2 * units);
    // Taken after resize(), which may move the data. put() has no bounds check and relies on the
    // exact count above.
    char* out = body.data() + at;
    const auto put = [&out](char16_t unit) {
        qToLittleEndian<char16_t>(unit, out);
        out += 2;
    };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            put(u'\t');
        for (QChar c : columns.at(i))
            put(c.unicode());
    }
    put(u'\r');
    put(u'\n');
    return true;
}

DictionaryWriteError formatDictionaryBody(const QList<WordEntry>& entries, QByteArray& body)
{
    body.clear();
    for (const WordEntry& e : entries) {
        if (!appendDictionaryRecord(body, e)) {
            // Records of earlier entries are dropped too, so the caller is not left with part of a
            // dictionary.
            body.clear();
            return DictionaryWriteError::TabInField;
        }
    }
    return DictionaryWriteError::None;
}

DictionaryWriteError makeDictionaryImage(
    const QString& title, QByteArrayView plainBody, DictionaryStorage storage, QByteArray& image)
{
    DicHeader header;
    header.title = title;
    header.encoded = storage == DictionaryStorage::Encoded;
    header.decodedSize = static_cast<std::uint64_t>(DicHeader::kSize + plainBody.size());
    // A title that does not fit is found here, before any time goes into encoding.
    const auto headerBytes = DicHeader::make(header);
    if (!headerBytes)
        return DictionaryWriteError::TitleTooLong;
    if (!header.encoded) {
        image = *headerBytes + plainBody.toByteArray();
        return DictionaryWriteError::None;
    }
    const auto encoded = CodexaLibrary::encode(plainBody);
    if (!encoded)
        return DictionaryWriteError::EncodingFailed;
    image = *headerBytes + *encoded;
    return DictionaryWriteError::None;
}

DictionaryWriteError writeDictionaryBody(
    const QString& path, const QString& title, QByteArrayView plainBody, DictionaryStorage storage)
{
    QByteArray image;
    if (const auto error = makeDictionaryImage(title, plainBody, storage, image); error != DictionaryWriteError::None)
        return error;
    QSaveFile file(path);
    // commit() runs only once the whole image has been taken; otherwise the QSaveFile goes out of
    // scope uncommitted and discards what it wrote.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        return DictionaryWriteError::FileError;
    return DictionaryWriteError::None;
}

DictionaryWriteError writeDictionary(
    const QString& path, const QString& title, const QList<WordEntry>& entries, DictionaryStorage storage)
{
    QByteArray body;
    if (const auto error = formatDictionaryBody(entries, body); error != DictionaryWriteError::None)
        return error;
    return writeDictionaryBody(path, title, body, storage);
}
