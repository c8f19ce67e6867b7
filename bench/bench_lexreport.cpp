// The class report of a whole school year: 50 learners × 20 dictionaries × 50 tests of 20 answers
// (1,000,000 answers), with 20 dictionaries of 10,000 words, from the data tree to the report.
#include "BenchDictionary.h"
#include "lexreport/ClassReport.h"

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLearners = 50;
constexpr int kDictionaries = 20;
constexpr int kTests = 50;
constexpr int kAnswers = 20;
constexpr int kWords = 10000;

// Sixteen hex digits: eight for time, six for word, one for result and a constant 2.
// record(1790000000, 5, 1) gives "6AB13B8000000512". The widths are minimums, so word must not
// exceed 0xFFFFFF nor result 15, or the fields shift. The 17th char holds the terminator, which is
// not copied.
QByteArray record(std::uint32_t time, std::uint32_t word, int result)
{
    char text[17];
    std::snprintf(text, sizeof text, "%08X%06X%01X%01X", time, word, result, 2);
    return QByteArray(text, 16);
}

class ClassTree
{
public:
    ClassTree()
    {
        const QString data = m_dir.filePath(u"Data/"_s);
        const QString dictionaries = m_dir.filePath(u"Dictionary/"_s);
        QDir().mkpath(dictionaries);
        QList<WordEntry> words;
        for (int i = 1; i <= kWords; ++i) {
            WordEntry e;
            e.number = i;
            e.word = u"word%1"_s.arg(i);
            e.meaning = u"意味%1"_s.arg(i);
            words.append(e);
        }
        // Every dictionary gets the same words. The names Dict00 to Dict19 must match those of the
        // record files written below.
        for (int d = 0; d < kDictionaries; ++d)
            writeDictionary(
                dictionaries + u"Dict%1.dic"_s.arg(d, 2, 10, QChar(u'0')), u"辞書"_s, words, DictionaryStorage::Plain);
        // A fixed start value makes the answers identical in every run.
        std::uint32_t seed = 12345;
        for (int l = 0; l < kLearners; ++l) {
            const UserProfile p{u"Learner%1"_s.arg(l), {}, u"Class"_s, u"School"_s, u"1"_s, u"A"_s};
            // The folder has to exist before the record files below can be created in it.
            QDir().mkpath(data + p.firstName);
            QFile profile(profileFilePath(data, UserKey(p)));
            profile.open(QIODevice::WriteOnly);
            profile.write(*encodeProfileFile(p));
            for (int d = 0; d < kDictionaries; ++d) {
                QByteArray file;
                std::uint32_t t = 1790000000;
                for (int k = 0; k < kTests; ++k) {
                    // 0xFFFFFF brackets a test before and after its answers. It cannot be mistaken
                    // for an answer, whose word lies between 1 and kWords.
                    file += record(t, 0xFFFFFF, 0);
                    for (int a = 0; a < kAnswers; ++a) {
                        // Unsigned arithmetic wraps at 32 bits, which is well defined. The first
                        // step gives 2644521496: its upper half is 40352, so the word is 353, and
                        // bit 8 is 0, so the result is 0.
                        seed = seed * 214013 + 2531011;
                        file += record(++t, 1 + (seed >> 16) % kWords, (seed >> 8) & 1);
                    }
                    file += record(++t, 0xFFFFFF, 0);
                    // With 20 answers and the end one unit apart, each test starts 621 after the
                    // one before, so times rise throughout a file.
                    t += 600;
                }
                QFile f(data + p.firstName + u"/Dict%1.dat"_s.arg(d, 2, 10, QChar(u'0')));
                f.open(QIODevice::WriteOnly);
                f.write(file);
            }
        }
    }
    QString data() const { return m_dir.filePath(u"Data/"_s); }
    QString dictionaries() const { return m_dir.filePath(u"Dictionary/"_s); }

private:
    QTemporaryDir m_dir;
};

void BM_ClassReport(benchmark::State& state)
{
    // Static, so the tree is built once, ahead of the timed loop, even if the function is called
    // again.
    static ClassTree tree;
    for (auto _ : state) {
        const auto reports = buildClassReport(tree.data(), tree.dictionaries(), {}, [](const QString&) {});
        benchmark::DoNotOptimize(reports.size());
        // front() is reached only when the number of reports is right, so never on an empty list.
        if (reports.size() != kDictionaries || reports.front().learners.size() != kLearners)
            state.SkipWithError("wrong report");
    }
    state.counters["answers"] = kLearners * kDictionaries * kTests * kAnswers;
}
BENCHMARK(BM_ClassReport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
