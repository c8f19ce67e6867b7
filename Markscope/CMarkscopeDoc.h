#pragma once

#include "core/learners/UserProfile.h"
#include "core/platform/DataTree.h"
#include "core/viewer/ViewerResults.h"

#include <QObject>
#include <QString>

class QWidget;

namespace markscope {

// The viewer's document: the folders, the current learner and the lists the core computes
// from the learner's record files. It reads and never writes; only the file list dialog it
// opens may delete record files.
class CMarkscopeDoc final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMarkscopeDoc)

public:
    explicit CMarkscopeDoc(QObject* parent = nullptr);
    ~CMarkscopeDoc() override;

    // The start: folders, the last learner through Regbox (or no learner), then the load.
    // Returns true also when nothing was found.
    bool OnNewDocument();
    // A document file named on the command line: not supported; says so, loads nothing.
    void Serialize();

    // Discards the lists and loads again with the learner as it now stands, then asks the views
    // to redraw.
    void reload();
    // Command 32774: the learner selection over the Data folder, then a reload whatever the
    // outcome.
    void chooseLearner(QWidget* parent);
    // Command 32772: the file list of the record folder; nothing is reloaded afterwards.
    void showFileList(QWidget* parent);

    // The folders as the last load computed them.
    const DataPaths& paths() const { return m_paths; }
    // Data folder + the learner's first name + "/"; the Data folder itself with no learner.
    // Empty when the first name cannot name a folder inside the Data folder ("..", "a/b"):
    // then nothing is read or listed.
    QString recordFolder() const;

    const UserProfile& learner() const { return m_learner; }
    void setLearner(const UserProfile& learner) { m_learner = learner; }
    const ViewerResults& results() const { return m_results; }
    int recordFileCount() const { return m_results.recordFileCount; }

    // Folders for tests and tools; without it every load takes the machine's data tree.
    void setPathsForTesting(const DataPaths& paths);

signals:
    // Every view redraws from the document.
    void allViewsChanged();

private:
    void takeFolders();
    void loadRecords();

    DataPaths m_paths;
    bool m_fixedPaths = false;
    UserProfile m_learner;
    ViewerResults m_results;
};

} // namespace markscope
