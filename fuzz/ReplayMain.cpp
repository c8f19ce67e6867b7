// Feeds a fuzz target every input kept for it: its seed corpus and the crash inputs found earlier
// (fuzz/corpus/<target>/, fuzz/regressions/<target>/). Built with any compiler, so the normal test
// run replays them; under the sanitizer build it checks them as the fuzzer would.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const QDir folder(QStringLiteral(LEXFOLIO_FUZZ_DATA "/%1/" LEXFOLIO_FUZZ_TARGET).arg(QLatin1StringView(kind)));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s/%s\n", kind, qPrintable(name));
            LLVMFuzzerTestOneInput(
                reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
