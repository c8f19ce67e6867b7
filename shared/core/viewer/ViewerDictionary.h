#pragma once

#include "core/platform/Result.h"

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

class WordList;

// A dictionary as the results viewer uses it: only word numbers and words. A number that
// several records share gives the word of the first of them in file order.
class ViewerDictionary
{
public:
    ViewerDictionary() = default; // resolves no word
    explicit ViewerDictionary(const WordList& words);

    // Reads dictionaryFolder + name + ".dic" the relaxed way (DictionaryReading::Viewer): a
    // missing file or a wrong header silently resolves no word; "データが壊れています。" and the
    // decoding messages come back with it.
    static Result<ViewerDictionary> load(const QString& dictionaryFolder, const QString& name);
    // The same from a file image in memory (what loadDictionary with DictionaryReading::Viewer
    // keeps of it, read without making whole word entries).
    static Result<ViewerDictionary> fromImage(QByteArrayView image);

    // The two halves of load, for loading many on several threads:
    // the plain body of the file (header checks, decoding and all messages; empty when no word
    // resolves);
    static Result<QByteArray> loadBody(const QString& dictionaryFolder, const QString& name);
    static Result<QByteArray> plainBody(QByteArrayView image);
    // the words of a plain body (UTF-16LE records); it has no messages.
    static ViewerDictionary fromBody(QByteArrayView body);

    void add(std::int32_t number, const QString& word); // kept only if the number is new
    std::optional<QString> wordOf(std::int32_t number) const;
    qsizetype size() const { return m_words.size(); }

private:
    void addBody(const char* bytes, qsizetype length); // a plain body, UTF-16LE
    void addWord(std::int32_t number, const QChar* units, qsizetype length);

    // Where a word lies in m_text. All words share one text, so that a large dictionary costs no
    // allocation per word; a word becomes a QString of its own only when it is shown.
    struct Span
    {
        qsizetype from = 0;
        qsizetype length = 0;
    };
    QHash<std::int32_t, Span> m_words;
    QString m_text;
};
