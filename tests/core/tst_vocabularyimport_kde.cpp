// Our KVTML reading beside KDE's own (libkeduvocdocument through the kvtml_oracle program), on
// every KVTML file of Debian's kdeedu-kvtml-data.
#include "core/authoring/DictionaryTable.h"
#include "core/authoring/VocabularyImport.h"
#include "support/KvtmlOracle.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class VocabularyImportKdeTest final : public QObject
{
    Q_OBJECT

private slots:
    void everyPackageFileEntryForEntry()
    {
        if (const QString missing = KvtmlOracle::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QStringList paths;
        for (const QString& folder : {u"/usr/share/apps/kvtml"_s, u"/usr/share/kvtml"_s}) {
            QDirIterator it(folder, {u"*.kvtml"_s}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                paths.append(it.next());
        }
        if (paths.isEmpty())
            QSKIP("Debian's kdeedu-kvtml-data is not installed (apt-get install kdeedu-kvtml-data)");
        paths.sort();
        // KDE's reader in batches: one process per file would take longer than the comparison.
        const QList<KvtmlOracle::Document> kde = KvtmlOracle::read(paths);
        QCOMPARE(kde.size(), paths.size());
        int compared = 0;
        int imported = 0;
        int latin1 = 0;
        qsizetype entries = 0;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString& path = paths.at(i);
            if (!kde.at(i).opened)
                continue; // KDE's reader refuses it too
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            KvtmlDocument ours;
            const auto error = importKvtml(file.readAll(), {}, ours);
            QVERIFY2(!error, qPrintable(path + u": "_s + (error ? error->message : QString())));
            const QList<QStringList> expected = kde.at(i).rows();
            QList<QStringList> got;
            for (const TableRow& row : std::as_const(ours.rows))
                got.append({row.entry.word, row.entry.meaning, row.entry.example, row.entry.exampleTranslation});
            std::sort(got.begin(), got.end());
            if (ours.readAsLatin1) {
                // Declared UTF-8 but ISO-8859-1: KDE's reader shows U+FFFD where we read the letters.
                QCOMPARE(got.size(), expected.size());
                ++latin1;
                continue;
            }
            QVERIFY2(got == expected, qPrintable(path + KvtmlOracle::firstDifference(got, expected)));
            // KDE's reader names an untitled list by its file name.
            QCOMPARE(ours.title.isEmpty() ? QFileInfo(path).fileName() : ours.title, kde.at(i).title.simplified());
            // A list with a dictionary's worth of complete entries comes in; a shorter one is
            // refused in its own terms.
            QCOMPARE(!enoughEntries(ours), expected.size() >= DictionaryTable::kMinimumWords);
            imported += expected.size() >= DictionaryTable::kMinimumWords;
            entries += expected.size();
            ++compared;
        }
        qInfo("%d files compared entry for entry, %d of them importable, %lld entries; %d read as ISO-8859-1", compared,
            imported, static_cast<long long>(entries), latin1);
        QVERIFY(compared > 300);
    }
};

QTEST_GUILESS_MAIN(VocabularyImportKdeTest)
#include "tst_vocabularyimport_kde.moc"
