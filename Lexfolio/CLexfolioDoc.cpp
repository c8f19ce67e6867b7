#include "Lexfolio/CLexfolioDoc.h"

#include "core/dictionary/DictionaryReader.h"
#include "core/platform/Clock.h"
#include "core/platform/CrtRandom.h"
#include "core/platform/MessageService.h"


using namespace Qt::StringLiterals;

CLexfolioDoc::CLexfolioDoc(const QString& commonDocuments, const QString& startFolder, QObject* parent)
    : QObject(parent)
{
    CrtRandom::shared().seed(static_cast<std::uint32_t>(Clock::current().seconds()));

    m_paths = DataPaths::make(commonDocuments.isEmpty() ? commonDocumentsFolder() : commonDocuments,
                              startFolder.isEmpty() ? programFolder() : startFolder);
    const EnsureFoldersResult made = ensureDataFolders(m_paths.companyFolder);
    if (made.dictionaryFolderCreated)
        copyBundledDictionaries(m_paths.startFolder, m_paths.dictionaryFolder);
    // Answers of a test whose program was killed reach their record files now.
    recoverLeftJournals(m_paths.dataFolder);
}

CLexfolioDoc::~CLexfolioDoc()
{
    // A test still running at program end: its answers reach the record file.
    if (m_records.hasPendingAnswers())
        writePendingAnswers();
}

TestRecordPlace CLexfolioDoc::recordPlace() const
{
    return TestRecordPlace{m_paths.dataFolder, profile.firstName, currentDictionaryName};
}

TestRecordLog::WriteResult CLexfolioDoc::writePendingAnswers()
{
    const auto result = m_records.WriteTestRecords(recordPlace());
    m_records.ClearTestRecords();
    return result;
}

void CLexfolioDoc::BeginTestRecord()
{
    m_records.BeginTestRecord(recordPlace());
}

void CLexfolioDoc::AddTestAnswer(QuestionKind kind, int result, std::int32_t wordNumber)
{
    m_records.AddTestAnswer(static_cast<std::int32_t>(kind), result, wordNumber);
}

void CLexfolioDoc::EndTestRecord()
{
    m_records.EndTestRecord(recordPlace());
}

int CLexfolioDoc::listDictionaries()
{
    return ::listDictionaries(m_paths.dictionaryFolder, dictionaryNames);
}

CLexfolioDoc::LoadOutcome CLexfolioDoc::loadDictionaryByName(const QString& name, int* loadResult)
{
    if (m_words.count() > 0 && name == currentDictionaryName)
        return LoadOutcome::AlreadyLoaded;

    m_words.clearWords();
    const int result = loadDictionary(m_paths.dictionaryFolder + name + u".dic"_s, m_words, dictionaryTitle);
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
