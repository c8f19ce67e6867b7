#pragma once

#include <QString>

#include <memory>

// Japanese text in katakana as it is spoken, so that a voice that cannot read kanji can say it:
// "彼女は林檎を食べる" → "カノジョワリンゴオタベル". Uses MeCab with its IPA dictionary (which reads
// the sample dictionary's meanings and translations better than UniDic does), loaded at run time
// by file name; without them texts pass unchanged. One object serves one thread at a time.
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
    bool m_words = false; // the tagger gives each word's fields, not a reading of the whole line
};
