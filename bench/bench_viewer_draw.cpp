// The viewer's drawing: a whole screen of 50 blocks, and 50 pages printed to a PDF file.
// Run from a Release build: build/bin/bench_viewer_draw
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/platform/DataTree.h"
#include "core/records/RecordFormat.h"
#include "gui/FontSubstitutes.h"
#include "Markscope/BlockPainter.h"
#include "Markscope/CMarkscopeDoc.h"
#include "Markscope/CMarkscopeView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace markscope;

namespace {

constexpr int kFiles = 50;

// 50 dictionaries of 200 words, each with 100 tests of 20 answers (some wrong) in its record file.
struct Fixture
{
    QTemporaryDir dir;
    CMarkscopeDoc doc;

    Fixture()
    {
        const DataPaths paths = DataPaths::make(dir.path() + u"/public/"_s, dir.path() + u"/bin/"_s);
        QDir().mkpath(paths.dataFolder + u"Ann"_s);
        QDir().mkpath(paths.dictionaryFolder);
        QList<WordEntry> words;
        for (int k = 1; k <= 200; ++k) {
            WordEntry e;
            e.number = k;
            e.word = u"word"_s + QString::number(k);
            e.meaning = u"意味"_s;
            words.append(e);
        }
        for (int f = 0; f < kFiles; ++f) {
            const QString name = u"Dictionary%1"_s.arg(f, 2, 10, QChar(u'0'));
            writeBenchDictionary(paths.dictionaryFolder + name + u".dic"_s, words, DictionaryStorage::Plain, name);
            QByteArray bytes;
            std::int64_t t = 1766000000;
            for (int test = 0; test < 100; ++test) {
                bytes += formatTestRecord({t, kMarkerNumber, 0, 0});
                for (int a = 0; a < 20; ++a) {
                    t += 7;
                    const int number = 1 + (test * 20 + a) * 7 % 200;
                    bytes += formatTestRecord({t, number, (a + test) % 4 != 0 ? 1 : 0, 2});
                }
                bytes += formatTestRecord({t + 3, kMarkerNumber, 0, 0});
                t += 86400;
            }
            QFile out(paths.dataFolder + u"Ann/"_s + name + u".dat"_s);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }
        doc.setPathsForTesting(paths);
        UserProfile ann;
        ann.firstName = u"Ann"_s;
        ann.lastName = u"Lee"_s;
        doc.setLearner(ann);
        doc.reload();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Every one of the 50 blocks drawn into one screen-sized picture at 96 dpi. With keepTexts the
// laid-out texts are kept between paints, as the view keeps them; without, each paint is the first
// after a load.
void drawFiftyBlocks(benchmark::State& state, bool keepTexts)
{
    Fixture& f = fixture();
    if (f.doc.recordFileCount() != kFiles) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    QImage screen(1400, 900, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    BlockTextCache kept;
    for (auto _ : state) {
        BlockTextCache fresh;
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.setTransform(BlockPainter::twipsTransform(screen));
        CMarkscopeView::paintBlocks(
            painter, f.doc, QRect(0, 0, kBlockWidthTwips, kFiles * kBlockHeightTwips), keepTexts ? &kept : &fresh);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void BM_DrawFiftyBlocks(benchmark::State& state)
{
    drawFiftyBlocks(state, true);
}
BENCHMARK(BM_DrawFiftyBlocks)->Unit(benchmark::kMillisecond);

void BM_DrawFiftyBlocksFirstPaint(benchmark::State& state)
{
    drawFiftyBlocks(state, false);
}
BENCHMARK(BM_DrawFiftyBlocksFirstPaint)->Unit(benchmark::kMillisecond);

// 50 pages, one per record file, printed to a PDF file.
void BM_PrintFiftyPagesToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir out;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(u"fifty.pdf"_s));
        if (!CMarkscopeView::printDocument(printer, f.doc))
            state.SkipWithError("nothing printed");
    }
}
BENCHMARK(BM_PrintFiftyPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { registerFontSubstitutes(); });
}
