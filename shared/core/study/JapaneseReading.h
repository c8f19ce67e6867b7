#pragma once

#include <QString>

#include <memory>

// Japanese text in its katakana reading, so that a voice that cannot read kanji can say it:
// "林檎を食べる" → "リンゴヲタベル". Uses MeCab with its IPA dictionary, loaded at run time by
// file name; without them texts pass unchanged. One object serves one thread at a time.
class JapaneseReading
{
public:
    JapaneseReading();
    ~JapaneseReading();
    JapaneseReading(const JapaneseReading&) = delete;
    JapaneseReading& operator=(const JapaneseReading&) = delete;

    bool available() const { return m_tagger != nullptr; }
    // Line by line; what the dictionary does not know (Latin letters, digits, rare kanji)
    // keeps its spelling.
    QString reading(const QString& text) const;

private:
    struct Library;
    std::unique_ptr<Library> m_library;
    void* m_tagger = nullptr;
};
