#pragma once

#include <cstdint>
#include <QString>
#include <QStringList>

// One word of a dictionary, one record of its body, fields in column order.
struct WordEntry
{
    std::int32_t number = 0;
    QString word;
    QString wordKey; // word lower-cased code unit by code unit; key of the alphabetical orderings
    QString baseForm;
    QString meaning;
    std::int32_t wordForm = 0;
    std::int32_t partOfSpeech = 0;
    QString spareText;
    std::int32_t frequency = 0;
    QString section;
    QString occurrence;
    QString example;
    QString exampleTranslation;
    std::int32_t readingKind = 0;
};

// Labels the card shows for wordForm and partOfSpeech; an empty text for any other value.
QString wordFormLabel(std::int32_t code);
QString partOfSpeechLabel(std::int32_t code);
// The lower-case key of a word, the simple mapping applied code unit by code unit.
QString makeWordKey(const QString& word);
// The thirteen columns of the entry's dictionary record, in record order, numbers in decimal.
// wordKey is derived from the word and has no column.
QStringList recordColumns(const WordEntry& entry);
