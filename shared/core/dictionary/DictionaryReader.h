#pragma once

#include "core/dictionary/WordList.h"
#include "core/platform/Result.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

// Who reads a dictionary, which decides how strict the reading is.
//
// The messages below come back with the result, in the order the user is told them.
// Study: the study program. Every check and message of the loader: "ファイルを開けませんでした。"
//   when the file cannot be opened, "データが壊れています。" for a file without body, the decoding
//   messages, empty word (2) and meaning (3) columns rejected, and at least 8 records required
//   ("データが８件未満です。\n読み込みを行いませんでした。", 3).
// Viewer: the results viewer, which only looks words up by number. The header checks, the
//   decoding and the record grammar are the same; a file that cannot be opened is passed over
//   without a message; "データが壊れています。" and the decoding messages are given as in Study;
//   empty word and meaning columns are kept and any number of records (none included) is fine.
enum class DictionaryReading { Study, Viewer };

// Loads the .dic file at path into words, in file order, and sets dictionaryTitle from its header.
// The list is emptied first. Result codes:
//   0 loaded;
//   1 the file cannot be opened, or its byte-order mark or magic text is wrong;
//   2 damaged: no body (384 bytes or less), a file over 512 MiB, a damaged decodedSize or encoded
//     body, more records than a test record can name (16,777,215), or (Study) a record with an
//     empty word;
//   3 (Study only) fewer than 8 records, or a record with an empty meaning. The fewer-than-8
//     check comes last and also turns a 2 into 3 when fewer than 8 entries were read.
// Every nonzero result leaves the list empty. dictionaryTitle is set once the magic text matched.
// Only a regular file is read (a FIFO, a device or a folder cannot be opened, result 1), opened
// without blocking, and read piece by piece, so that the body is never held whole beside the
// list's packed texts. Texts are as stored (a leading U+FEFF or U+FFFE included).
Status loadDictionary(const QString& path, WordList& words, QString& dictionaryTitle,
    DictionaryReading reading = DictionaryReading::Study);

// The title in the header of the .dic file at path, without reading its body; the file is opened
// as loadDictionary opens it. nullopt when it cannot be opened or its header fails the loader's
// checks (no body, a wrong byte-order mark or magic text). It has no messages.
std::optional<QString> readDictionaryTitle(const QString& path);

// The same from a file image already in memory.
Status readDictionary(
    QByteArray image, WordList& words, QString& dictionaryTitle, DictionaryReading reading = DictionaryReading::Study);

// Appends the records of a plain body of `units` UTF-16 code units to words. Returns 0, or in
// Study 2 at a record with an empty word and 3 at one with an empty meaning; the record that
// failed stays appended, unfinished, for the caller to count.
Status parseBody(const char16_t* body, qsizetype units, WordList& words, DictionaryReading reading);

// Decodes an encoded file image through the decoding library into decodedImage, which holds
// decodedCapacity bytes (decodedSize + 2048 as the header gives): the 384 header bytes, then the
// plain body. Returns the decoded image's length, 0 when nothing was decoded. The library's
// capacity-taking call is preferred to the fixed DoDeCompressUTF16, and either one counts as the
// decoding export; with the capacity-taking one nothing is written past decodedCapacity, and before
// the fixed one a zstd frame whose recorded content size does not fit (or that records none) is
// refused as damaged data ("データが壊れています。", *damaged set, 0 returned). Gives the library and
// export messages (warnings) in both readings.
Result<qsizetype> decodeBody(const char* fileImage, qsizetype fileLength, char* decodedImage, qsizetype decodedCapacity,
    bool* damaged = nullptr);

// Replaces names with the names (without ".dic") of the dictionary files in the folder, in the
// order the folder listing gives them, and returns their number. The extension is matched
// exactly, so that each name + ".dic" opens again.
int listDictionaries(const QString& dictionaryFolder, QStringList& names);
