/*
 * Turns the stored fields of a word into forms other code needs: labels for its numeric codes, a
 * lower-case sort key, and its record's columns as text.
 */
#include "core/dictionary/WordEntry.h"

#include <array>

QString wordFormLabel(std::int32_t code)
{
    static const std::array<const char16_t*, 7> labels = {
        u"原形", u"過去", u"過去分", u"過・分", u"現在分", u"比較級", u"最上級"};
    // Codes count from 1, so 7 reads labels[6]; 0, the field's default, and negatives must leave
    // before the unsigned cast.
    if (code < 1 || code > static_cast<std::int32_t>(labels.size()))
        return {};
    return QString::fromUtf16(labels[static_cast<std::size_t>(code - 1)]);
}

QString partOfSpeechLabel(std::int32_t code)
{
    static const std::array<const char16_t*, 10> labels = {
        u"名詞", u"代名詞", u"形容詞", u"冠詞", u"動詞", u"助動詞", u"副詞", u"前置詞", u"接続詞", u"間投詞"};
    if (code < 1 || code > static_cast<std::int32_t>(labels.size()))
        return {};
    return QString::fromUtf16(labels[static_cast<std::size_t>(code - 1)]);
}

QString makeWordKey(const QString& word)
{
    // Code unit by code unit, as the runtime's towlower: surrogates stay as they are.
    QString key = word;
    // Writing through the reference detaches key from word's shared data, so word stays unchanged.
    for (QChar& c : key)
        c = c.toLower();
    return key;
}

QStringList recordColumns(const WordEntry& e)
{
    // Position is the column: frequency comes eighth, after spareText.
    return {QString::number(e.number), e.word, e.baseForm, e.meaning, QString::number(e.wordForm),
        QString::number(e.partOfSpeech), e.spareText, QString::number(e.frequency), e.section, e.occurrence, e.example,
        e.exampleTranslation, QString::number(e.readingKind)};
}
