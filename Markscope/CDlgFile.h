#pragma once

#include "gui/TemplateDialog.h"
#include "Markscope/TestDataFiles.h"

#include <QList>
#include <QString>

class QTreeWidget;

namespace markscope {

// The test data file list (template 310): the record files of the learner's folder with time,
// size and judgement, each with a check box; "削除" deletes the checked ones after asking. The
// list is read when the dialog opens; rows that are deleted go from the list whether or not
// the file could be removed (it is listed again next time).
class CDlgFile final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgFile)

public:
    static constexpr int kTemplateId = 310;
    static constexpr int kListId = 1000;
    static constexpr int kDeleteId = 1002;
    static constexpr int kColumnCount = 4;

    // folder ends with '/'; an empty folder lists nothing.
    explicit CDlgFile(const QString& folder, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();

    // Shows the dialog modally through the dialog service.
    int execModal();

    const QString& folder() const { return m_folder; }
    QTreeWidget* list() const;
    // The listed files, one per row, in row order.
    const QList<TestDataFile>& files() const { return m_files; }

    void setVisible(bool visible) override;

    // Button 1002.
    void deleteChecked();

private:
    void fillList();

    QString m_folder;
    QList<TestDataFile> m_files;
    bool m_listed = false;
};

} // namespace markscope
