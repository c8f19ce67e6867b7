#pragma once

#include "core/dictionary/WordList.h"
#include "core/learners/UserProfile.h"
#include "core/learners/UserSettings.h"
#include "core/platform/DataTree.h"
#include "core/records/TestRecordLog.h"
#include "core/study/TestRecorder.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;
class RecordMemoryCache;

namespace lexfolio {

// The study program's one document: folder paths, the dictionary list, the loaded dictionary,
// the current learner and the answers of the running test.
class CLexfolioDoc final : public QObject, public TestRecorder
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexfolioDoc)

public:
    // Builds the paths below the common documents folder, ensures the data tree and seeds the
    // shared generator. startFolder empty: the program's own folder.
    explicit CLexfolioDoc(
        const QString& commonDocuments = {}, const QString& startFolder = {}, QObject* parent = nullptr);
    ~CLexfolioDoc() override;

    const DataPaths& paths() const { return m_paths; }
    WordList& words() { return m_words; }
    const WordList& words() const { return m_words; }

    QString dictionaryTitle;
    QString currentDictionaryName = QStringLiteral("Sample_EN-JP");
    QStringList dictionaryNames;
    // While set, the view refills its dictionary choice box at its next paint.
    bool dictionaryListChanged = true;
    // Set when the settings change, so the next card display does not read aloud.
    bool quietRefresh = false;

    // Replaces dictionaryNames from the dictionary folder; returns their number.
    int listDictionaries();
    // The dictionary folder holds no dictionary: the bundled samples are copied in again, as on
    // a first start. Returns how many were copied.
    int restoreBundledDictionaries();

    enum class LoadOutcome { Loaded, AlreadyLoaded, Failed };
    // Loads dictionary folder + name + ".dic" unless that dictionary is already loaded.
    // loadResult receives the loader's result (0 to 3) when a load was tried.
    LoadOutcome loadDictionaryByName(const QString& name, int* loadResult = nullptr);

    // The current learner and the program-wide settings read for them.
    UserProfile profile;
    UserSettings settings = UserSettings::atProgramStart();
    // The learner's key as stored in "LastUserName" (the sentinel when there is none).
    QString userKey() const { return UserKey(profile); }

    // The answers of the running test.
    TestRecordLog& testRecords() { return m_records; }
    // Where the current learner's records for the loaded dictionary go.
    TestRecordPlace recordPlace() const;
    // Orders the words for review from the learner's record file of the loaded dictionary, read
    // now (see ReviewOrder); without a file or an answer in it that is number order.
    struct ReviewSummary
    {
        bool hasRecords = false;
        int due = 0;
        int neverAsked = 0;
    };
    ReviewSummary orderForReview();
    // Writes the pending answers (if any) to the learner's record file and clears them.
    TestRecordLog::WriteResult writePendingAnswers();

    // What test mode records: the start marker, one answer per judged question (for the word
    // that was asked, stamped now) and the end marker, which appends the run to the learner's
    // record file for the loaded dictionary when it holds an answer.
    void BeginTestRecord() override;
    void AddTestAnswer(QuestionKind kind, int result, std::int32_t wordNumber) override;
    void EndTestRecord() override;

    // "辞書の追加" and "壁紙の追加": the files chosen in a file dialog (several at once) are brought
    // into the dictionary or wallpaper folder one by one, each failure told and counted, and the
    // totals shown at the end. Dictionaries are copied without ever replacing one (a name taken
    // is refused), made read-only and shared with Users, then the source is deleted; wallpapers
    // are moved, replacing one of the same name, and made read-only. A dictionary import makes
    // the views refill their dictionary lists. nullopt when the dialog was cancelled.
    struct ImportTally
    {
        int succeeded = 0;
        int failed = 0;
    };
    std::optional<ImportTally> importDictionaries(QWidget* parent = nullptr);
    std::optional<ImportTally> importWallpapers(QWidget* parent = nullptr);

    // The framework's file serialisation is not offered.
    void serialize();

    // Asks every view to show the document's state again.
    void updateAllViews();

signals:
    void viewsUpdateRequested();

private:
    DataPaths m_paths;
    WordList m_words;
    TestRecordLog m_records;
    // What the review ordering knows of the learner's record file, kept between its uses.
    std::unique_ptr<RecordMemoryCache> m_reviewMemory;
    // A dictionary copied in or deleted while the program runs sets dictionaryListChanged.
    QFileSystemWatcher m_dictionaryWatch;
};

} // namespace lexfolio
