/*
 * Makes the spelling page's hint and judges typed answers. Both sides of a comparison pass through
 * makeWordKey, and judgeSpelling turns that verdict into 1 or 0 once page and word allow one.
 */
#include "core/study/SpellingJudge.h"

#include "core/dictionary/WordEntry.h"

QString spellingHint(const QString& answerWord)
{
    if (answerWord.isEmpty())
        return {};
    static constexpr QChar kBox(0x25AF);
    // The size is tested first, so a word of one code unit never reads answerWord[1]; "cat" gives
    // "c▯▯".
    const qsizetype head = answerWord.size() > 1 && answerWord[0].isHighSurrogate() && answerWord[1].isLowSurrogate()
                               ? 2
                               : 1;
    return answerWord.first(head) + QString(answerWord.size() - head, kBox);
}

bool isSpellingRight(const QString& input, const QString& answerWord)
{
    // The same lower-casing as the word keys, so that judging agrees with the orderings.
    return makeWordKey(input.trimmed()) == makeWordKey(answerWord);
}

std::optional<int> judgeSpelling(QuestionKind selected, const QString& input, const QString& answerWord)
{
    if (selected != QuestionKind::JapaneseToForeign || answerWord.isEmpty())
        return std::nullopt;
    return isSpellingRight(input, answerWord) ? 1 : 0;
}
