#include "Lexfolio/CLexfolioDoc.h"

#include "core/dictionary/DictionaryFileName.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/platform/Clock.h"
#include "core/platform/CrtRandom.h"
#include "core/platform/FileImport.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/TreeFile.h"
#include "core/study/RecordMemoryCache.h"
#include "core/study/ReviewOrder.h"
#include "gui/DialogService.h"
#include "gui/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace lexfolio {

CLexfolioDoc::CLexfolioDoc(const QString& commonDocuments, const QString& startFolder, QObject* parent)
    : QObject(parent)
    , m_reviewMemory(std::make_unique<RecordMemoryCache>())
{
    CrtRandom::shared().seed(static_cast<std::uint32_t>(Clock::current().seconds()));

    // An account outside the shared tree's group learns why it works alone.
    if (commonDocuments.isEmpty()) {
        if (const QString notice = machineTreeNotice(); !notice.isEmpty())
            showMessage(notice, MessageIcon::Warning);
    }
    m_paths = DataPaths::make(commonDocuments.isEmpty() ? commonDocumentsFolder() : commonDocuments,
        startFolder.isEmpty() ? programFolder() : startFolder);
    const EnsureFoldersResult made = ensureDataFolders(m_paths.companyFolder);
    showMessages(made.messages);
    if (!made.refusedFolder.isEmpty())
        showMessage(refusedTreeMessage(made.refusedFolder), MessageIcon::Error);
    if (made.dictionaryFolderCreated)
        copyBundledDictionaries(m_paths.startFolder, m_paths.dictionaryFolder);
    // Answers of a test whose program was killed reach their record files now, and the temporary
    // files of saves and imports that a kill cut short go.
    showMessages(recoverLeftJournals(m_paths.dataFolder).messages);
    for (const QString& folder : {m_paths.dataFolder, m_paths.dictionaryFolder, m_paths.wallpaperFolder})
        TreeFile::removeStaleTemporaries(m_paths.tree(), m_paths.tree().relativePath(folder));

    // Only a change of the names listed matters: the view then refills its choice box.
    m_dictionaryWatch.addPath(m_paths.dictionaryFolder);
    connect(&m_dictionaryWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
        QStringList now;
        ::listDictionaries(m_paths.dictionaryFolder, now);
        if (now == dictionaryNames || dictionaryListChanged)
            return;
        dictionaryListChanged = true;
        updateAllViews();
    });
}

CLexfolioDoc::~CLexfolioDoc()
{
    // A test still running at program end is ended here, as stopping it would: the end marker
    // carries the time of closing, and the answers reach the record file.
    if (m_records.hasPendingAnswers())
        showMessages(m_records.EndTestRecord(recordPlace()).messages);
    showMessages(m_records.close());
}

TestRecordPlace CLexfolioDoc::recordPlace() const
{
    return TestRecordPlace{m_paths.dataFolder, profile.firstName, currentDictionaryName};
}

TestRecordLog::WriteResult CLexfolioDoc::writePendingAnswers()
{
    const Result<TestRecordLog::WriteResult> result = m_records.WriteTestRecords(recordPlace());
    showMessages(result.messages);
    m_records.ClearTestRecords();
    return result.value;
}

void CLexfolioDoc::BeginTestRecord()
{
    m_records.BeginTestRecord(recordPlace());
}

void CLexfolioDoc::AddTestAnswer(QuestionKind kind, int result, std::int32_t wordNumber)
{
    showMessages(m_records.AddTestAnswer(static_cast<std::int32_t>(kind), result, wordNumber).messages);
}

CLexfolioDoc::ReviewSummary CLexfolioDoc::orderForReview()
{
    const LearnerMemory& memory = m_reviewMemory->memoryOf(recordPlace().filePath());
    const ReviewOrder review = ReviewOrder::of(m_words.numbersInOrder(), memory, Clock::current().seconds());
    m_words.requestReviewOrder(review.order, CrtRandom::shared());
    return {!memory.isEmpty(), review.due, review.neverAsked};
}

void CLexfolioDoc::EndTestRecord()
{
    showMessages(m_records.EndTestRecord(recordPlace()).messages);
}

int CLexfolioDoc::listDictionaries()
{
    return ::listDictionaries(m_paths.dictionaryFolder, dictionaryNames);
}

int CLexfolioDoc::restoreBundledDictionaries()
{
    QStringList present;
    if (::listDictionaries(m_paths.dictionaryFolder, present) > 0)
        return 0;
    return copyBundledDictionaries(m_paths.startFolder, m_paths.dictionaryFolder);
}

CLexfolioDoc::LoadOutcome CLexfolioDoc::loadDictionaryByName(const QString& name, int* loadResult)
{
    if (m_words.count() > 0 && name == currentDictionaryName)
        return LoadOutcome::AlreadyLoaded;

    m_words.clearWords();
    const Status loaded = loadDictionary(dictionaryFilePath(m_paths.dictionaryFolder, name), m_words, dictionaryTitle);
    showMessages(loaded.messages);
    const int result = loaded.value;
    if (loadResult)
        *loadResult = result;
    if (result != 0) {
        currentDictionaryName.clear();
        return LoadOutcome::Failed;
    }
    m_words.setCurrentPosition(1);
    m_words.setSortOrder(SortOrder::NumberAscending);
    m_words.setFrequencyOrder(FrequencyOrder::None);
    currentDictionaryName = name;
    // The review ordering's reading of the learner's history starts now, off the GUI thread.
    m_reviewMemory->prefetch(recordPlace().filePath());
    return LoadOutcome::Loaded;
}

void CLexfolioDoc::serialize()
{
    showMessage(u"現在は未対応です。"_s, MessageIcon::Information);
}

void CLexfolioDoc::updateAllViews()
{
    emit viewsUpdateRequested();
}

// ---- Import ----

namespace {

// extension: ".dic" or ".jpg", compared with the path's last four characters in lower case.
bool hasExtension(const QString& path, const QString& extension)
{
    return path.right(extension.size()).toLower() == extension;
}

// The name in the target folder: the source's name with its extension written as the tree's
// files are looked up (".dic", ".jpg"), so that "WORDS.DIC" becomes "WORDS.dic" and is listed
// and loaded as "WORDS" on a file system that tells letter case apart.
QString targetName(const QString& fileName, const QString& extension)
{
    return fileName.chopped(extension.size()) + extension;
}

QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& kind, const QString& suffix)
{
    FileDialogRequest request;
    request.parent = parent;
    request.caption = caption;
    // Where the last import took its files from, else the home folder: never the program's
    // own folder, the process's current one.
    const std::unique_ptr<QSettings> store = SettingsStore::own();
    const QString last = store->value(QString::fromUtf16(SettingsStore::kImportFolder)).toString();
    request.directory = !last.isEmpty() && QDir(last).exists() ? last : QDir::homePath();
    request.fileName = u"."_s + suffix;
    request.filter = kind + u" (*."_s + suffix + u')';
    request.defaultSuffix = suffix;
    request.multiple = true;
    const QStringList files = DialogService::current().openFiles(request);
    if (!files.isEmpty())
        store->setValue(QString::fromUtf16(SettingsStore::kImportFolder), QFileInfo(files.front()).absolutePath());
    return files;
}

void showSummary(const CLexfolioDoc::ImportTally& tally)
{
    showMessage(u"成功数…%1，失敗数…%2"_s.arg(tally.succeeded).arg(tally.failed), MessageIcon::Information);
}

// An imported dictionary is read-only and shared with Users; an imported wallpaper read-only.
constexpr ImportRights kDictionaryRights{.readOnly = true, .grantUsers = true};
constexpr ImportRights kWallpaperRights{.readOnly = true};

} // namespace

std::optional<CLexfolioDoc::ImportTally> CLexfolioDoc::importDictionaries(QWidget* parent)
{
    const QString extension = u".dic"_s;
    const QStringList files = chooseFiles(parent, u"辞書データのセット"_s, u"辞書"_s, u"dic"_s);
    if (files.isEmpty())
        return std::nullopt;

    ImportTally tally;
    for (const QString& source : files) {
        const QString fileName = QFileInfo(source).fileName();
        if (!hasExtension(source, extension)) {
            ++tally.failed;
            showMessage(u"辞書ファイル(*.dic)を選択してください。\r\n"_s + QDir::toNativeSeparators(source),
                MessageIcon::Warning);
            continue;
        }
        const QString target = m_paths.dictionaryFolder + targetName(fileName, extension);
        setReadOnly(source, false);
        Result<CopyResult> copied = copyFileNoReplace(source, target, kDictionaryRights);
        showMessages(copied.messages);
        if (copied.value == CopyResult::Failed) {
            // Perhaps the rights were missing: give Users the folder and the source, then try once more.
            showMessages(grantFolderAccess(m_paths.dictionaryFolder).messages);
            showMessages(grantUsersAccess(source).messages);
            copied = copyFileNoReplace(source, target, kDictionaryRights);
            showMessages(copied.messages);
        }
        switch (copied.value) {
        case CopyResult::Copied:
            removeFile(source);
            ++tally.succeeded;
            break;
        case CopyResult::TargetExists:
            showMessage(u"同じ名前の単語集が既に存在します。\n「"_s + fileName + u"」\nセットしませんでした。"_s,
                MessageIcon::Warning);
            ++tally.failed;
            break;
        case CopyResult::Failed:
            ++tally.failed;
            break;
        }
    }

    dictionaryListChanged = true;
    updateAllViews();
    showSummary(tally);
    return tally;
}

std::optional<CLexfolioDoc::ImportTally> CLexfolioDoc::importWallpapers(QWidget* parent)
{
    const QString extension = u".jpg"_s;
    const QStringList files = chooseFiles(parent, u"壁紙データのセット"_s, u"壁紙"_s, u"jpg"_s);
    if (files.isEmpty())
        return std::nullopt;

    ImportTally tally;
    for (const QString& source : files) {
        if (!hasExtension(source, extension)) {
            ++tally.failed;
            showMessage(u"壁紙ファイル(*.jpg)を選択してください。\r\n"_s + QDir::toNativeSeparators(source),
                MessageIcon::Warning);
            continue;
        }
        const QString target = m_paths.wallpaperFolder + targetName(QFileInfo(source).fileName(), extension);
        setReadOnly(source, false);
        // A rename replaces a read-only wallpaper as it is, so the old one keeps its attribute
        // should the move fail.
        if (moveFileReplacing(source, target, kWallpaperRights).value) {
            ++tally.succeeded;
        } else {
            ++tally.failed;
        }
    }

    showSummary(tally);
    return tally;
}

} // namespace lexfolio
