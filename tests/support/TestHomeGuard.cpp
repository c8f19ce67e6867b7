// Linked into every test program: before main() runs, refuses to start unless HOME and the XDG and
// data-tree folders point into the test's own temporary home, so that a test started by hand can
// never clear or change a person's settings, records or dictionaries.
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace {

// The file CMake leaves in each test's own home folder.
constexpr char kMarker[] = ".lexfolio-test-home";

bool inside(const QString& path, const QString& home)
{
    const QString p = QDir::cleanPath(QDir(path).absolutePath());
    return p == home || p.startsWith(home + QLatin1Char('/'));
}

[[noreturn]] void refuse(const char* what)
{
    std::fprintf(stderr,
        "This test refuses to run: %s.\n"
        "Run it through ctest, which gives each test its own HOME, XDG folders and data tree.\n",
        what);
    std::exit(2);
}

bool checkTestHome()
{
    const QByteArray homeBytes = qgetenv("HOME");
    if (homeBytes.isEmpty())
        refuse("HOME is not set");
    const QString home = QDir::cleanPath(QDir(QString::fromLocal8Bit(homeBytes)).absolutePath());
    if (!QFileInfo::exists(home + QLatin1Char('/') + QLatin1String(kMarker)))
        refuse("HOME is not a test's own temporary home");
    for (const char* name :
        {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TESSEL_PUBLIC_DOCUMENTS"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() || !inside(QString::fromLocal8Bit(value), home)) {
            std::fprintf(stderr, "%s is %s\n", name, value.isEmpty() ? "not set" : value.constData());
            refuse("a settings or data folder lies outside the test's home");
        }
    }
    return true;
}

const bool g_checked = checkTestHome();

} // namespace
