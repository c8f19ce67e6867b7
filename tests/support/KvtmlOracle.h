/*
 * Runs a separate reader program over KVTML files and turns its lines of tab-separated cells into
 * Documents. rows() then reduces a Document to the rows our import should give, and
 * firstDifference() compares them with the rows it did give. Ask missing() first: read() starts
 * the program without checking that it is there, and a failed start just yields no documents.
 */
#pragma once

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/VocabularyImport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

// KDE's own KVTML reader as an oracle, through the kvtml_oracle program (built only where
// libkeduvocdocument is installed). Header-only: the program's path is the including test's
// LEXFOLIO_KVTML_ORACLE.
namespace KvtmlOracle {

inline QString program()
{
#ifdef LEXFOLIO_KVTML_ORACLE
    return QStringLiteral(LEXFOLIO_KVTML_ORACLE);
#else
    return {};
#endif
}

// Why the oracle cannot be asked, or empty.
inline QString missing()
{
    if (program().isEmpty())
        return QStringLiteral(
            "KDE's reader is not installed (apt-get install libkeduvocdocument-dev and configure again)");
    if (!QFileInfo(program()).isExecutable())
        return QStringLiteral("the oracle program was not built: ") + program();
    return {};
}

struct Translation
{
    // read() fills these by position, so their order must match the order of the cells in an
    // "entry" line.
    QString text, comment, example, paraphrase;
};

struct Document
{
    QString path;
    bool opened = false;
    QString title;
    QStringList locales;
    QList<QList<Translation>> entries;

    // What our import of the first two languages (or of one language and its comments) should give,
    // from KDE's texts: word, meaning, example, exampleTranslation per complete entry, sorted
    // (KDE's reader orders entries by lesson, ours by file).
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        // With a single language there is no second translation, so the word's comment serves as
        // its meaning.
        const bool commentIsMeaning = locales.size() < 2;
        for (const QList<Translation>& entry : entries) {
            if (entry.isEmpty())
                continue;
            const Translation word = entry.at(0);
            // value(1) gives an empty Translation when the entry has no second one; its meaning is
            // then empty and the entry is skipped below.
            const Translation meaning = commentIsMeaning ? Translation{} : entry.value(1);
            const QString w = typeableText(word.text);
            const QString m = typeableText(commentIsMeaning ? word.comment : meaning.text);
            if (w.isEmpty() || m.isEmpty())
                continue;
            const QString example = exampleText(!word.example.trimmed().isEmpty() ? word.example : word.paraphrase);
            QString translation = !meaning.example.trimmed().isEmpty() ? meaning.example : meaning.paraphrase;
            // The word's comment is the last resort for the translated example. With one language
            // it is already the meaning and is not used twice.
            if (translation.trimmed().isEmpty() && !commentIsMeaning)
                translation = word.comment;
            out.append({w, m, example, exampleText(translation)});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

inline QString unescaped(QStringView cell)
{
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (cell[i] != u'\\' || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        const QChar e = cell[++i];
        // A backslash before t, n or r gives the control character; before anything else it gives
        // that character, so a doubled backslash becomes one.
        out += e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
    }
    return out;
}

// KDE's reading of each file, in the order given.
inline QList<Document> read(const QStringList& paths)
{
    QList<Document> documents;
    // Files go in groups of 50 to keep the command line short: 120 files take three runs of 50, 50
    // and 20.
    for (qsizetype from = 0; from < paths.size(); from += 50) {
        QProcess process;
        process.start(program(), paths.mid(from, 50));
        process.waitForFinished(300000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        for (QStringView line : QStringView(out).split(u'\n', Qt::SkipEmptyParts)) {
            QStringList cells;
            // Cells are split before they are unescaped; the other way round, a tab inside a text
            // would split its cell.
            for (QStringView cell : line.split(u'\t'))
                cells.append(unescaped(cell));
            const QString kind = cells.front();
            if (kind == u"file") {
                // A "file" line starts a new document, and the lines after it fill that one until
                // the next "file" line.
                documents.append(Document{cells.value(1), cells.value(2) == u"opened", {}, {}, {}});
            } else if (documents.isEmpty()) {
                continue;
            } else if (kind == u"title") {
                documents.last().title = cells.value(1);
            } else if (kind == u"lang") {
                documents.last().locales.append(cells.value(2));
            } else if (kind == u"entry") {
                QList<Translation> entry;
                // Cell 0 is the kind, then come four cells for each translation: 9 cells give two.
                // An incomplete group at the end is dropped.
                for (qsizetype i = 1; i + 3 < cells.size(); i += 4)
                    entry.append({cells.at(i), cells.at(i + 1), cells.at(i + 2), cells.at(i + 3)});
                documents.last().entries.append(entry);
            }
        }
    }
    return documents;
}

inline QString firstDifference(QList<QStringList> got, const QList<QStringList>& expected)
{
    // Sorts its own copy, as expected comes sorted from rows(); in file order equal rows would
    // seem to differ.
    std::sort(got.begin(), got.end());
    // Runs to the longer list. value(i) past an end gives an empty row, so a missing or extra row
    // shows as a difference.
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        if (got.value(i) != expected.value(i))
            return QStringLiteral(": row %1: ours [%2], KDE's [%3] (%4 rows against %5)")
                .arg(i)
                .arg(got.value(i).join(QStringLiteral(" | ")), expected.value(i).join(QStringLiteral(" | ")))
                .arg(got.size())
                .arg(expected.size());
    return {};
}

} // namespace KvtmlOracle
