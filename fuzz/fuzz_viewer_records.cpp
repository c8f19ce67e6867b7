// A record file as the results viewer reads it: in pieces of any size (the same records as the
// whole file), then through the viewer's lists, whose ranges and figures must hold together.
#include "FuzzSupport.h"

#include "core/records/RecordFormat.h"
#include "core/records/RecordStream.h"
#include "core/viewer/ViewerLoad.h"

#include <algorithm>

namespace {

// The four-iterator form of std::equal takes both lengths into account, so a missing or extra
// record counts as a difference and neither list is read past its end.
bool sameRecords(const std::vector<ParsedRecord>& a, const std::vector<ParsedRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ParsedRecord& x, const ParsedRecord& y) {
        return x.time == y.time && x.wordNumber == y.wordNumber && x.result == y.result && x.kind == y.kind;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    // The reference is parsed after the tail repair while the stream gets the raw bytes, so the
    // comparison below also requires finish() to settle a torn tail the same way.
    const std::vector<ParsedRecord> whole = parseTestRecords(withClosedTail(bytes));
    // Pieces of a size the input chooses, as a file arrives in reads.
    const qsizetype piece = size == 0 ? 1 : 1 + data[0] % 53;
    RecordStream stream;
    // The piece size lies between 1 and 53: a first byte of 60 gives 1 + 60 % 53 = 8. std::min
    // shortens the last piece, so 20 bytes arrive as 8, 8 and 4; sliced() must not reach past the
    // end.
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        stream.append(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    const std::vector<ParsedRecord> streamed = stream.finish();
    FUZZ_REQUIRE(sameRecords(streamed, whole));

    ViewerDictionary dictionary;
    dictionary.add(1, QStringLiteral("one"));
    ViewerResults results;
    const bool appended = appendRecordFile(results, QStringLiteral("fuzz.dat"), streamed, dictionary);
    const qsizetype complete = completeBlockRecords(streamed);
    FUZZ_REQUIRE(appended == (complete > 0));
    if (!appended)
        return 0;
    finishViewerResults(results);
    FUZZ_REQUIRE(results.recordFileCount == 1 && results.files.size() == 1);
    const ViewerFileRange& file = results.files.front();
    FUZZ_REQUIRE(results.recordEntries.size() == complete && file.recordCount == complete);
    FUZZ_REQUIRE(file.testCount == results.testEntries.size() && file.pointCount == results.chartPoints.size());
    // The list must hold its header even when no answer was wrong, which also lets front() be
    // called below.
    FUZZ_REQUIRE(file.missedCount == results.missedWords.size() && !results.missedWords.isEmpty());
    FUZZ_REQUIRE(results.missedWords.front().isHeader());

    const qsizetype markers = std::count_if(
        streamed.begin(), streamed.begin() + complete, [](const ParsedRecord& r) { return r.isMarker(); });
    FUZZ_REQUIRE(results.testEntries.size() * 2 == markers);
    FUZZ_REQUIRE(results.chartPoints.size() == std::min<qsizetype>(markers / 2, ChartPoint::kMaxPointsPerFile));
    std::int32_t longest = 0;
    std::int32_t most = 0;
    std::int64_t answers = 0;
    for (const TestEntry& t : results.testEntries) {
        FUZZ_REQUIRE(t.accuracy >= 0.0 && t.accuracy <= 100.0);
        longest = std::max(longest, t.duration);
        most = std::max(most, t.questions);
        answers += t.questions;
    }
    // A test takes two markers plus its answers: start, three answers and end make 3 + 2 = 5
    // records.
    FUZZ_REQUIRE(answers + markers == complete);
    FUZZ_REQUIRE(results.summaries.front().longestDuration == longest);
    FUZZ_REQUIRE(results.summaries.front().mostQuestions == most);
    // Starting from 0 makes the first position at least 1, and the strict comparison rules out two
    // points at one position.
    std::int32_t previous = 0;
    for (const ChartPoint& p : results.chartPoints) {
        FUZZ_REQUIRE(p.position > previous && p.position <= 1000);
        FUZZ_REQUIRE(p.accuracyTenths >= 0 && p.accuracyTenths <= 1000);
        previous = p.position;
    }
    // At i = 1 the comparison is with the header, so its count must be no smaller than the largest
    // word count; after that the counts may only fall or stay level.
    for (qsizetype i = 1; i < results.missedWords.size(); ++i) {
        FUZZ_REQUIRE(!results.missedWords[i].isHeader());
        FUZZ_REQUIRE(results.missedWords[i].count <= results.missedWords[i - 1].count);
    }
    return 0;
}
