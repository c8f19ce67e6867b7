#pragma once

#include <QDialog>

class QPushButton;
class QSettings;
class QTabWidget;
struct UserSettings;

namespace lexfolio {

class CLexfolioDoc;
class CPrtPG1;
class CPrtPG2;
class CPrtPG3;
class PropertyPage;

// The options sheet "オプション設定": the current learner's ten settings on three pages, with
// OK, Cancel and Apply. A page reads the settings the first time it is shown and writes them
// back when OK or Apply is pressed; a page never shown writes nothing.
class CPrtSheet final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPrtSheet)

public:
    // The platform's ids of the sheet's buttons, also their object names "ctl<id>".
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kApplyId = 12321;

    // settings: the program-wide settings the pages change; quietRefresh: the document's flag.
    CPrtSheet(UserSettings& settings, bool& quietRefresh, QWidget* parent = nullptr);

    // The options command: shows the sheet for the document's learner through the dialog
    // service and stores what it changed (OK: all ten settings; Cancel: those that Apply
    // changed). The folders end with '/'. Returns the sheet's result.
    static int showOptions(CLexfolioDoc& document, const QString& defaultPictureFolder,
        const QString& defaultSoundFolder, QWidget* parent);
    // How the sheet's result is stored under the learner's first name.
    static void storeSettings(
        QSettings& store, const QString& firstName, int result, const UserSettings& before, const UserSettings& now);

    CPrtPG1* picturePage() const { return m_page1; }
    CPrtPG2* soundPage() const { return m_page2; }
    CPrtPG3* colourPage() const { return m_page3; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* button(int id) const;

    // What Apply does: every shown page writes its values.
    void applyNow();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<PropertyPage*> pages() const;
    void initializePage(int index);
    void updateApplyButton();

    CPrtPG1* m_page1;
    CPrtPG2* m_page2;
    CPrtPG3* m_page3;
    QTabWidget* m_tabs;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};

} // namespace lexfolio
