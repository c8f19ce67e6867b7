// lexreport: one report of a whole class from a data tree, per dictionary a table of learners.
#include "lexreport/ClassReport.h"
#include "lexreport/MemoryReport.h"
#include "lexreport/ReportPdf.h"

#include "core/platform/DataTree.h"
#include "core/platform/ToolTranslation.h"
#include "core/text/FolderPath.h"

#include <cstdio>
#include <optional>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The two failure codes are the values sysexits.h gives to EX_USAGE and EX_CANTCREAT; the usage
// text below repeats them and has to change with them.
enum ExitCode { Ok = 0, UsageError = 64, CannotCreate = 73 };

// Only marked for translation here, because no translator is installed when this constant is set
// up; said() looks it up under the same context, "lexreport".
const char kUsage[] = QT_TRANSLATE_NOOP("lexreport",
    "Usage: lexreport [--tree DATAROOT] [--grade GRADE] [--class CLASS] [--csv FILE] [--pdf FILE]\n"
    "       lexreport --memory --learner KEY --dictionary NAME [--tree DATAROOT] [--at TIME]\n"
    "  Reads every learner of the data tree (DATAROOT holds Data/ and Dictionary/; default: the tree\n"
    "  the programs use) and reports, per dictionary, each learner's tests, answers, accuracy over all\n"
    "  answers and over the last five tests, the date of the last test, the five words missed most,\n"
    "  the words due for review and the mean retrievability (FSRS-6), and the class's ten words\n"
    "  missed most. --memory lists one learner's words in review order (lexreport --memory --help).\n"
    "  --csv writes a UTF-8 CSV table, --pdf an A4 PDF; without either the CSV goes to standard output.\n"
    "  Damaged files are reported on standard error and skipped.\n"
    "Exit codes: 0 done; 64 bad arguments; 73 an output file could not be written.\n");

// A text of the tool in the user's language.
QByteArray said(const char* source)
{
    // The bytes belong to the returned temporary, so callers use constData() within the same full
    // expression.
    return QCoreApplication::translate("lexreport", source).toUtf8();
}

} // namespace

// Prepares the environment, hands "--memory" over to its own command, and otherwise parses the
// options, builds the reports once and writes them to each output asked for. The two variables
// must be set before the QGuiApplication is constructed, which reads them.
int main(int argc, char* argv[])
{
    // A report needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt looks into the runtime folder as it starts and warns when none is set (cron, su, ssh
    // without a session); the report keeps nothing there, so an empty private folder stands in.
    std::optional<QTemporaryDir> runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Declared before app, the folder is destroyed after it and so lasts for Qt's whole run;
        // its destructor then removes it. If it cannot be created, the variable stays unset and
        // the report still runs.
        runtimeFolder.emplace();
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"lexreport"_s);
    // Comes before the first said(), so that usage and error texts can appear in the user's
    // language.
    installToolTranslation(app, u"lexreport"_s);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // Found at any position, the word sends the full list, itself included, to the other command,
    // and none of the parsing below happens.
    if (args.contains(u"--memory"_s))
        return runMemoryCommand(args, DataPaths::make(commonDocumentsFolder(), programFolder()).dataRoot);

    QString tree, csvPath, pdfPath;
    ClassReportOptions options;
    // Each option but help takes the next argument as its value, whatever it looks like: with
    // "--csv out.csv", i goes from 0 to 1 for the value and the loop moves on to 2. A repeated
    // option overwrites the earlier value. Help counts only when reached, so an unknown argument
    // before it ends the run first.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--help"_s || a == u"-h"_s) {
            std::fputs(said(kUsage).constData(), stdout);
            return Ok;
        }
        QString* target = a == u"--tree"_s    ? &tree
                          : a == u"--grade"_s ? &options.grade
                          : a == u"--class"_s ? &options.className
                          : a == u"--csv"_s   ? &csvPath
                          : a == u"--pdf"_s   ? &pdfPath
                                              : nullptr;
        // A null target means an unknown word, even in last place; a known option in last place
        // has no value to take.
        if (!target || i + 1 >= args.size()) {
            std::fprintf(stderr, "lexreport: %s\n%s",
                target ? said(QT_TRANSLATE_NOOP("lexreport", "a value is missing")).constData()
                       : QCoreApplication::translate("lexreport", "unknown argument %1").arg(a).toUtf8().constData(),
                said(kUsage).constData());
            return UsageError;
        }
        *target = args.at(++i);
    }
    if (tree.isEmpty())
        tree = DataPaths::make(commonDocumentsFolder(), programFolder()).dataRoot;
    // The folder names are simply appended below, so the path needs its closing slash.
    tree = withSlash(tree);

    // Every problem of the reading, the readers' own messages among them, is one line on stderr.
    const QList<DictionaryReport> reports = buildClassReport(tree + u"Data/"_s, tree + u"Dictionary/"_s, options,
        [](const QString& problem) { std::fprintf(stderr, "lexreport: %s\n", qPrintable(problem)); });

    const QByteArray csv = classReportCsv(reports);
    if (!csvPath.isEmpty()) {
        QSaveFile file(csvPath);
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed or short write leaves an earlier report as it was. The order of the tests
        // matters: commit() runs only after a full write.
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
            std::fprintf(stderr, "lexreport: %s\n",
                QCoreApplication::translate("lexreport", "%1: cannot write: %2")
                    .arg(csvPath, file.errorString())
                    .toUtf8()
                    .constData());
            return CannotCreate;
        }
    }
    if (!pdfPath.isEmpty()) {
        QStringList selection;
        if (!options.grade.isEmpty())
            selection.append(options.grade + u"学年"_s);
        if (!options.className.isEmpty())
            selection.append(options.className + u"組"_s);
        selection.append(u"作成日 "_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        if (!writeClassReportPdf(reports, pdfPath, selection.join(u"　"_s))) {
            std::fprintf(stderr, "lexreport: %s\n",
                QCoreApplication::translate("lexreport", "%1: cannot write the PDF").arg(pdfPath).toUtf8().constData());
            return CannotCreate;
        }
    }
    if (csvPath.isEmpty() && pdfPath.isEmpty()) {
        // A terminal or a pipe gets the table without the spreadsheet's byte-order mark.
        const QByteArray table = csv.startsWith("\xEF\xBB\xBF") ? csv.mid(3) : csv;
        // Written by length in one piece, as the bytes are already UTF-8 and need no format
        // string.
        std::fwrite(table.constData(), 1, static_cast<size_t>(table.size()), stdout);
    }
    // Problems met while reading were only printed, so they do not change the exit code.
    return Ok;
}
