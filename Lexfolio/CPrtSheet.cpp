/*
 * Runs the options dialog, whose three pages edit one shared settings object in place. A page is
 * initialised when it first becomes the current one on screen, and only initialised pages are
 * applied. OK applies and then closes, while Cancel closes without undoing an earlier Apply. A
 * copy of the settings taken before the dialog runs then decides which values a cancelled sheet
 * still has to store.
 */
#include "Lexfolio/CPrtSheet.h"

#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "gui/DialogForm.h"
#include "gui/DialogService.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CPrtPG1.h"
#include "Lexfolio/CPrtPG2.h"
#include "Lexfolio/CPrtPG3.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

// Compares a single setting. A key without a case counts as unchanged, so a new setting needs its
// own case here or storeSettings skips it after Cancel.
bool sameValue(const UserSettings& a, const UserSettings& b, UserSettings::Key key)
{
    using K = UserSettings::Key;
    switch (key) {
    case K::ViewBk:
        return a.viewBackground == b.viewBackground;
    case K::QuizRight:
        return a.quizRight == b.quizRight;
    case K::QuizFalse:
        return a.quizFalse == b.quizFalse;
    case K::SpeechWordVolume:
        return a.speechWordVolume == b.speechWordVolume;
    case K::SpeechWordRate:
        return a.speechWordRate == b.speechWordRate;
    case K::SpeechWordEN:
        return a.speechWordEN == b.speechWordEN;
    case K::SpeechWordJP:
        return a.speechWordJP == b.speechWordJP;
    case K::SpeechWordExam:
        return a.speechWordExam == b.speechWordExam;
    case K::SpeechWordTrans:
        return a.speechWordTrans == b.speechWordTrans;
    case K::ColorWordInEx:
        return a.colorWordInEx == b.colorWordInEx;
    }
    return true;
}

QPushButton* makeButton(int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(DialogForm::objectNameFor(id));
    // Auto-default buttons take over the Enter key when focused; with that off, OK stays the
    // default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CPrtSheet::CPrtSheet(UserSettings& settings, bool& quietRefresh, QWidget* parent)
    : QDialog(parent)
    , m_page1(new CPrtPG1(settings))
    , m_page2(new CPrtPG2(settings))
    , m_page3(new CPrtPG3(settings, quietRefresh))
    , m_tabs(new QTabWidget(this))
    , m_ok(makeButton(kOkId, u"OK"_s, this))
    , m_cancel(makeButton(kCancelId, u"キャンセル"_s, this))
    , m_apply(makeButton(kApplyId, u"適用(&A)"_s, this))
{
    setObjectName(u"optionsSheet"_s);
    setWindowTitle(u"オプション設定"_s);
    // The sheet takes the pages' font, as the platform's sheets take their first page's.
    setFont(m_page1->font());

    for (PropertyPage* page : pages()) {
        // The pages were created without a parent; addTab passes their ownership to the tab
        // widget.
        m_tabs->addTab(page, page->title());
        connect(page, &PropertyPage::modifiedChanged, this, &CPrtSheet::updateApplyButton);
    }
    m_tabs->setObjectName(u"optionsTabs"_s);
    // Connected after the tabs are added, because the first addTab already emits currentChanged
    // and would initialise page 1 before showOptions has set its folders.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPrtSheet::initializePage);

    m_ok->setDefault(true);
    m_apply->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &CPrtSheet::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CPrtSheet::reject);
    connect(m_apply, &QPushButton::clicked, this, &CPrtSheet::applyNow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cancel, m_apply}) {
        b->setMinimumWidth(b->sizeHint().width() + 16);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CPrtSheet::showOptions(
    CLexfolioDoc& document, const QString& defaultPictureFolder, const QString& defaultSoundFolder, QWidget* parent)
{
    CPrtSheet sheet(document.settings, document.quietRefresh, parent);
    // The pages write straight into document.settings, so this has to be a copy, taken before the
    // dialog runs.
    const UserSettings before = document.settings;
    // The folders must be in place before execDialog, since showing the sheet initialises the
    // current page.
    sheet.picturePage()->setFolders(document.paths().wallpaperFolder, defaultPictureFolder);
    sheet.soundPage()->setSoundFolder(defaultSoundFolder);
    const int result = execDialog(sheet);

    const std::unique_ptr<QSettings> store = SettingsStore::studyProgram();
    storeSettings(*store, document.profile.firstName, result, before, document.settings);
    return result;
}

void CPrtSheet::storeSettings(
    QSettings& store, const QString& firstName, int result, const UserSettings& before, const UserSettings& now)
{
    if (result == QDialog::Accepted) {
        saveUserSettings(store, firstName, now);
    } else if (result == QDialog::Rejected) {
        // Apply may already have changed some values: those are kept, so they are stored.
        for (int k = 0; k < UserSettings::kCount; ++k) {
            // Relies on the keys running from 0 to kCount - 1 without gaps. If Apply turned
            // colorWordInEx from 0 to 1 before Cancel, only that key is written.
            const auto key = static_cast<UserSettings::Key>(k);
            if (!sameValue(before, now, key))
                saveUserSetting(store, firstName, now, key);
        }
    }
}

QPushButton* CPrtSheet::button(int id) const
{
    switch (id) {
    case kOkId:
        return m_ok;
    case kCancelId:
        return m_cancel;
    case kApplyId:
        return m_apply;
    default:
        return nullptr;
    }
}

QList<PropertyPage*> CPrtSheet::pages() const
{
    return {m_page1, m_page2, m_page3};
}

void CPrtSheet::initializePage(int index)
{
    // With no current tab the index is -1, for which value() gives a null pointer.
    if (PropertyPage* page = pages().value(index))
        page->initialize();
}

void CPrtSheet::showEvent(QShowEvent* event)
{
    // Opening the sheet does not change the current tab, so currentChanged does not cover the page
    // shown first.
    initializePage(m_tabs->currentIndex());
    QDialog::showEvent(event);
    // The keyboard starts in the page, at its first control that takes the focus.
    if (auto* page = qobject_cast<PropertyPage*>(m_tabs->currentWidget())) {
        for (QWidget* w : page->form().widgets()) {
            // isVisibleTo asks only whether the control is hidden within its page, whatever the
            // state of the sheet itself.
            if (w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus();
                break;
            }
        }
    }
}

void CPrtSheet::applyNow()
{
    for (PropertyPage* page : pages()) {
        // The controls of a page never initialised do not hold the settings yet, and applying them
        // would overwrite real values.
        if (page->initialized())
            page->OnApply();
    }
    updateApplyButton();
}

void CPrtSheet::accept()
{
    // Applied before the base class ends the dialog, so showOptions finds the final values when it
    // stores them.
    applyNow();
    QDialog::accept();
}

void CPrtSheet::updateApplyButton()
{
    // Asks all the pages again, as one page's signal says nothing about the others: if page 1 is
    // clean but page 3 is modified, Apply stays enabled.
    bool modified = false;
    for (const PropertyPage* page : pages())
        modified = modified || page->isModified();
    m_apply->setEnabled(modified);
}

} // namespace lexfolio
