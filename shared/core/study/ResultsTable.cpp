/*
 * Turns parsed test records into the rows, counts and summary line of a results list.
 * buildResultsTable() first maps word numbers to words, then walks the records from last to first
 * and cuts each date text at fixed positions into a date or a time. The layout in
 * recordDialogDateText() and those positions must therefore change together. The counts gathered
 * on the way feed rate() and summary().
 */
#include "core/study/ResultsTable.h"

#include "core/dictionary/WordList.h"

#include <cstdio>
#include <QDateTime>
#include <QHash>

using namespace Qt::StringLiterals;

QString recordDialogDateText(std::uint32_t time)
{
    static const char16_t* const weekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    const QDateTime t = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
    const QDate d = t.date();
    const QTime c = t.time();
    // Zero padding keeps each part at a fixed width, which the cutting in buildResultsTable()
    // relies on.
    return u"%1年%2月%3日(%4)　%5:%6:%7"_s.arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(QString::fromUtf16(weekdays[d.dayOfWeek() % 7]))
        .arg(c.hour(), 2, 10, QChar(u'0'))
        .arg(c.minute(), 2, 10, QChar(u'0'))
        .arg(c.second(), 2, 10, QChar(u'0'));
}

QString recordKindLabel(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return {};
    case 1:
        return u"閲覧面"_s;
    case 2:
        return u"外→日"_s;
    case 3:
        return u"日→外"_s;
    default:
        return u"？"_s;
    }
}

const std::array<ResultsColumn, 5>& resultsColumns()
{
    // The widths add up to 97, which leaves 3 percent of the client width free.
    static const std::array<ResultsColumn, 5> columns = {{
        {u"時間"_s, 28},
        {u"No."_s, 8},
        {u"外国単語"_s, 45},
        {u"正当"_s, 5},
        {u"参考"_s, 11},
    }};
    return columns;
}

double ResultsTable::rate() const
{
    if (right < 1)
        return 0.0;
    // Starting with 100.0 keeps the division in floating point: 2 right and 1 wrong give 66.67,
    // shown as 66.7. The test above also rules out a zero divisor.
    return 100.0 * right / (right + wrong);
}

QString ResultsTable::summary() const
{
    // printf's own rounding of the rate, so 66.65 and its like come out as they always have.
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%2.1f", rate());
    return u"正解数：%1個　正解率：%2%"_s.arg(right).arg(QLatin1StringView(rateText));
}

ResultsTable buildResultsTable(const std::vector<ParsedRecord>& records, const WordList& words)
{
    // One pass over the list instead of a walk per record; later entries overwrite earlier
    // ones, as the lookup by number has it.
    QHash<std::int32_t, QString> wordOf;
    // List positions run from 1 to count() inclusive.
    for (int k = 1; k <= words.count(); ++k)
        wordOf.insert(words.numberAt(k), words.wordAt(k));

    // The date line is "yyyy年mm月dd日(w)" (14 characters), an ideographic space, then the time.
    constexpr qsizetype kDateLength = 14;
    constexpr qsizetype kTimeStart = 15;

    ResultsTable table;
    table.rows.reserve(static_cast<qsizetype>(records.size()));
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const ParsedRecord& record = *it;
        const QString date = recordDialogDateText(record.time);
        ResultsRow row;
        row.kind = recordKindLabel(record.kind);
        if (record.isMarker()) {
            row.marker = true;
            row.time = date.left(kDateLength);
        } else {
            row.time = date.mid(kTimeStart);
            row.number = QString::number(record.wordNumber);
            row.word = wordOf.value(record.wordNumber);
            // Any result other than 0 counts as right.
            const bool right = record.result != 0;
            row.mark = right ? u"○"_s : u"×"_s;
            ++(right ? table.right : table.wrong);
        }
        table.rows.append(row);
    }
    return table;
}
