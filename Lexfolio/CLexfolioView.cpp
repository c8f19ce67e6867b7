/*
 * Shows the loaded dictionary one word at a time and hosts the pages on which a learner browses or
 * is tested. Buttons, menu commands and sorting change the current position or order in the
 * document's word list, then ShowCard copies the current entry into the fields and the three pages
 * and has it read aloud. Answers from the question pages go to m_session, which calls back here
 * for the progress bar, sounds and answer popup. Changes of document state arrive as repaints:
 * paintEvent queues OnDraw, which refreshes title, dictionary list and card. The reader and pages
 * must exist before the first card is shown.
 */
#include "Lexfolio/CLexfolioView.h"

#include "core/dictionary/WordEntry.h"
#include "core/learners/LearnerName.h"
#include "core/platform/Clock.h"
#include "core/platform/CrtRandom.h"
#include "core/study/ReadAloud.h"
#include "core/study/ResultsTable.h"
#include "core/text/LeadingNumber.h"
#include "gui/CommandTable.h"
#include "gui/MessageService.h"
#include "gui/UpDownControl.h"
#include "Lexfolio/CDlgPicture.h"
#include "Lexfolio/CDlgPopup.h"
#include "Lexfolio/CDlgRecord.h"
#include "Lexfolio/CDlgTab01.h"
#include "Lexfolio/CDlgTab02.h"
#include "Lexfolio/CDlgTab03.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/CmyFindDlg.h"
#include "Lexfolio/CPrtSheet.h"
#include "Lexfolio/JudgementSound.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/QtSpeechOutput.h"
#include "Lexfolio/StartViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

namespace Cmd = LexfolioCommands;

const QColor WordBackground(255, 255, 220);
const QColor LabelBackground(200, 255, 225);
const QColor ReferenceBackground(255, 255, 190);
const QColor EditBackground(255, 240, 245);

// The clock text is renewed by a timer, so the label keeps its caption from the template until the
// first interval has passed.
constexpr int kClockIntervalMs = 1000;
// How long a note of the view stays in the status bar's prompt pane.
constexpr int kStatusNoteMs = 15000;
const QString kSamplesRestored = u"辞書フォルダーに辞書がなかったため、サンプル辞書をコピーしました。"_s;
const QString kNoJapaneseVoice = u"日本語の音声がインストールされていないため、日本語は読み上げません。"_s;
const QString kNoRecords = u"この辞書のテストの記録がないため、番号順に並べました。"_s;
// Below this the form's texts would no longer be legible; the form is then clipped instead.
constexpr int kSmallestPointSize = 8;

QString caution()
{
    return u"注意"_s;
}

QString information()
{
    return u"情報"_s;
}

// The null check matters for parts of a control that may be missing, such as the line edit of a
// combo box that is not editable. The widget's own palette is copied and put back with one role
// changed, so its other colours stay.
void setBackground(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

} // namespace

// The step field and its spin control are laid out as a pair: the field covers x 228 to 254, the
// spin control starts at 252 and ends at 258, just where the next button begins. Moving one means
// moving the others. The two controls with kUnnamedControl share that id, so neither can be told
// apart by it.
DialogTemplate CLexfolioView::dialogTemplate(int pointSize)
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.size = QSize(307, 200);
    t.fontFamily = u"ＭＳ Ｐ明朝"_s;
    t.pointSize = pointSize;
    using K = ControlKind;
    using F = ControlFlag;
    t.controls = {
        {kUnnamedControl, K::StaticText, u"外国単語確認"_s, QRect(8, 11, 48, 11), F::Center},
        {kClockId, K::StaticText, u"現在の日付と時間"_s, QRect(66, 11, 107, 11), F::Center},
        {kDictionaryChoiceId, K::ComboBox, {}, QRect(184, 11, 80, 42), F::EditableCombo | F::Sorted},
        {kLoadId, K::Button, u"読込み"_s, QRect(270, 11, 30, 12)},
        {kUnnamedControl, K::StaticText, u"取扱中データ"_s, QRect(190, 27, 43, 8), F::Hidden},
        {kLoadedNameId, K::Edit, {}, QRect(245, 26, 48, 12), F::ReadOnly | F::Hidden},
        {kJumpId, K::Button, u"No."_s, QRect(7, 39, 21, 10)},
        {kShowWordId, K::CheckBox, u"外国単語"_s, QRect(33, 40, 39, 9)},
        {kWordFormId, K::RichEdit, {}, QRect(78, 40, 24, 10), F::ReadOnly | F::Center},
        {kShowMeaningId, K::CheckBox, u"日本語"_s, QRect(107, 40, 31, 9)},
        {kPartOfSpeechId, K::RichEdit, {}, QRect(149, 40, 24, 10), F::ReadOnly | F::Center},
        {kNumberId, K::Edit, {}, QRect(7, 51, 21, 12)},
        {kWordId, K::RichEdit, {}, QRect(30, 51, 72, 12), F::ReadOnly},
        {kMeaningId, K::RichEdit, {}, QRect(105, 51, 195, 12), F::ReadOnly},
        {kProgressId, K::ProgressBar, {}, QRect(7, 71, 293, 6)},
        {kTabsId, K::TabControl, {}, QRect(7, 86, 293, 80)},
        {kSpeakId, K::Button, u"話す"_s, QRect(285, 171, 14, 9)},
        {kReference1Id, K::RichEdit, {}, QRect(7, 172, 155, 11), F::ReadOnly},
        {kReference2Id, K::RichEdit, {}, QRect(7, 182, 155, 11), F::ReadOnly},
        {kPreviousId, K::Button, u"＜ 前\u3000"_s, QRect(182, 181, 42, 12)},
        {kStepCountId, K::Edit, {}, QRect(228, 181, 26, 12)},
        {kStepSpinId, K::UpDown, {}, QRect(252, 182, 6, 11), F::AutoBuddy | F::ArrowKeys | F::Wrap},
        {kNextId, K::Button, u"\u3000次 ＞"_s, QRect(258, 181, 42, 12)},
    };
    return t;
}

// Runs while the constructor is still initialising m_pointSize, so it must not use any member. The
// leading :: is needed, because this function's own name hides the global one.
int CLexfolioView::fittingPointSize(QSize clientArea)
{
    return ::fittingPointSize(dialogTemplate(), clientArea, kSmallestPointSize);
}

QString CLexfolioView::mainWindowTitle(const UserProfile& learner)
{
    return u"レクスフォリオ\u3000User："_s + learnerDisplayName(learner);
}

// The cast keeps 32 unsigned bits of the seconds since 1970, which is enough until the year 2106;
// a time before 1970 would wrap to a large number.
QString CLexfolioView::clockText(const QDateTime& localTime)
{
    // The clock line has the results dialog's date format.
    return recordDialogDateText(static_cast<std::uint32_t>(localTime.toSecsSinceEpoch()));
}

// Members are initialised in the order of their declaration, not of this list. m_form is built
// with m_pointSize, so m_pointSize has to stay declared before it.
CLexfolioView::CLexfolioView(CLexfolioDoc& document, QSize clientArea, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_pointSize(fittingPointSize(clientArea))
    , m_form(dialogTemplate(m_pointSize), this)
    , m_defaultPictureFolder(document.paths().startFolder + u"Pic/"_s)
    , m_session(*this, document)
    , m_sound(std::make_unique<JudgementSound>(document.paths().startFolder))
{
    // The empty function selects the default speech output. This creates m_reader, which speak
    // uses without a check, so it has to come before OnInitialUpdate shows the first card.
    setSpeechOutput({});
    setObjectName(u"view"_s);

    connect(control<QPushButton>(kLoadId), &QPushButton::clicked, this, &CLexfolioView::Load);
    connect(control<QPushButton>(kNextId), &QPushButton::clicked, this, &CLexfolioView::Next);
    connect(control<QPushButton>(kPreviousId), &QPushButton::clicked, this, &CLexfolioView::Previous);
    connect(control<QPushButton>(kJumpId), &QPushButton::clicked, this, &CLexfolioView::Jump);
    connect(control<QPushButton>(kSpeakId), &QPushButton::clicked, this, &CLexfolioView::speak);
    // clicked is emitted for the learner's clicks but not for setChecked. Code that sets these
    // boxes therefore has to call RefreshWordVisibility itself.
    for (const int id : {kShowWordId, kShowMeaningId})
        connect(control<QCheckBox>(id), &QCheckBox::clicked, this, &CLexfolioView::RefreshWordVisibility);

    m_clock.setInterval(kClockIntervalMs);
    connect(&m_clock, &QTimer::timeout, this, &CLexfolioView::updateClock);
    // The document asks for a new display and gets a repaint; the repaint then queues OnDraw,
    // where the document's flags are looked at.
    connect(&m_document, &CLexfolioDoc::viewsUpdateRequested, this, qOverload<>(&QWidget::update));

    // The timer is only prepared here. startSteps sets it going, and each timeout passes one step
    // to the session's question timer.
    m_stepTimer.setInterval(QuestionTimer::kStepMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { m_session.questionTimer().tick(); });
    // A message box of the program stops the clock of a timed question while it is open: the
    // learner is not charged for reading it.
    MessageService::addOpenListener(this, [this](bool open) {
        // Boxes are counted because they can overlap: with two open the count is 2, closing one
        // leaves 1 and the clock stays stopped, and closing the second gives 0 and resumes it.
        m_openMessageBoxes += open ? 1 : -1;
        if (m_openMessageBoxes > 0)
            m_stepTimer.stop();
        else
            resumeSteps();
    });

    // Comes last, since it creates the pages, shows a card and may start reading, all of which use
    // what was set up above.
    OnInitialUpdate();
}

// The reading worker may outlive the view (stuck in the speech service): it posts its notices
// to the view only while the view is there.
struct CLexfolioView::NoticeTarget
{
    // Guards view. The reading side holds it while it tests the pointer and posts, the destructor
    // while it clears the pointer.
    std::mutex mutex;
    CLexfolioView* view = nullptr;
};

CLexfolioView::~CLexfolioView()
{
    {
        // Waits for a notice that is just being posted. After the lock is released no new one can
        // reach the view, and one already queued is dropped by Qt when the object is destroyed.
        const std::lock_guard lock(m_notices->mutex);
        m_notices->view = nullptr;
    }
    MessageService::removeOpenListener(this);
    // A sentence still being read is cut short: closing never waits for it.
    m_reader.reset();
    m_clock.stop();
    // The view only goes when the program closes: a run still going records its open question
    // and is written. The session is stopped directly, without telling the frame, which may be
    // part way through its own destruction.
    if (m_session.testMode()) {
        // The session learns of the closing before it is stopped. As StopTest of the view is
        // bypassed, testModeMayHaveChanged does not run: no signal is sent and the words are not
        // put in review order again.
        m_session.windowClosing();
        m_session.StopTest();
    }
    m_stepTimer.stop();
    // The frame's table may outlive the view: leave it nothing that reaches this view's members,
    // which go before the view's QObject part would clear them by itself.
    if (m_commands)
        m_commands->releaseOwner(this);
}

// Can be called again: the pages, the clock start and the hiding of the progress bar are guarded
// by m_examplePage and happen once, while styles, check boxes and card are set anew each time.
void CLexfolioView::OnInitialUpdate()
{
    styleControls();
    control<QCheckBox>(kShowWordId)->setChecked(true);
    control<QCheckBox>(kShowMeaningId)->setChecked(true);

    if (!m_examplePage) {
        createPages();
        // createPages connects currentChanged after the first tab is already selected, so no
        // signal arrives for it. This direct call sets m_kind and the check boxes for the example
        // page.
        OnTabChanged(0);
        m_clock.start();
        control<QProgressBar>(kProgressId)->hide();
    }

    WordList& words = m_document.words();
    if (words.count() == 0) {
        // With an empty list the range becomes 1 to 1 and the keyboard goes to the dictionary
        // choice, the place where the learner has to begin.
        setStepRange(1);
        ClearCard();
        control<QComboBox>(kDictionaryChoiceId)->setFocus();
    } else {
        // Positions count from 1 to count(), so 1 is the first word in the present order.
        words.setCurrentPosition(1);
        setStepRange(words.count());
        ShowCard();
    }
}

void CLexfolioView::styleControls()
{
    for (const int id : {kWordId, kMeaningId})
        setBackground(control<QTextEdit>(id), WordBackground);
    for (const int id : {kWordFormId, kPartOfSpeechId})
        setBackground(control<QTextEdit>(id), LabelBackground);
    for (const int id : {kReference1Id, kReference2Id})
        setBackground(control<QTextEdit>(id), ReferenceBackground);
    for (const int id : {kNumberId, kStepCountId})
        setBackground(control<QLineEdit>(id), EditBackground);
    // Some styles paint the edit field of a combo box with the box's own colours; its drop-down
    // list is a window of its own and keeps the usual ones.
    auto* choice = control<QComboBox>(kDictionaryChoiceId);
    setBackground(choice, EditBackground);
    setBackground(choice->lineEdit(), EditBackground);

    // Labels and check boxes stand on the bright wallpaper: their text stays dark in every look,
    // as the edit fields' does, or the dark looks would paint it light on light.
    for (QWidget* w : m_form.widgets()) {
        // The disabled colour group is left as it is, so a disabled label or box still looks
        // disabled.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
            w->setPalette(palette);
        }
    }

    // One-line fields are barely taller than the font: keep the inner margin small.
    for (const int id : {kWordFormId, kPartOfSpeechId, kWordId, kMeaningId, kReference1Id, kReference2Id})
        control<QTextEdit>(id)->document()->setDocumentMargin(1);

    // "話す" is drawn from its four bitmaps and takes their size.
    auto* speak = control<QPushButton>(kSpeakId);
    // A bitmap that cannot be loaded has size 0 x 0; the lower bound then keeps the button at 1 x
    // 1. The fixed size takes the place of the one in the template.
    speak->setFixedSize(QPixmap(u":/art/speak_normal.png"_s).size().expandedTo(QSize(1, 1)));
    // Styling can run more than once; removing the filter first leaves it installed a single time.
    speak->removeEventFilter(this);
    speak->installEventFilter(this);
}

// The pages are created without a parent and pass to the tab widget with addTab, which then owns
// them; the member pointers are only for access. The order of the addTab calls must agree with
// page() and with the index arithmetic in OnTabChanged.
void CLexfolioView::createPages()
{
    QTabWidget* tabWidget = tabs();
    m_examplePage = new CDlgTab01(m_document.settings, m_pointSize);
    // Every page gets the example page's size; the question pages' own fonts shrink to fit it.
    const QSize pageArea = templatePixelSize(CDlgTab01::dialogTemplate(m_pointSize));
    m_choicePage = new CDlgTab02(::fittingPointSize(CDlgTab02::dialogTemplate(), pageArea, kSmallestPointSize));
    m_spellingPage = new CDlgTab03(::fittingPointSize(CDlgTab03::dialogTemplate(), pageArea, kSmallestPointSize));
    // The page gets a function instead of a value, so it sees the kind that is selected when it
    // asks, not the one at creation.
    m_spellingPage->setSelectedKindSource([this] { return m_kind; });
    // Each question page stands for one direction, so the kind is fixed here instead of being read
    // from m_kind. Both pages feed the same AnswerGiven of the session.
    connect(m_choicePage, &CDlgTab02::answered, this, [this](int result, const QString& answerText) {
        m_session.AnswerGiven(result, QuestionKind::ForeignToJapanese, answerText);
    });
    connect(m_spellingPage, &CDlgTab03::answered, this, [this](int result, const QString& answerWord) {
        m_session.AnswerGiven(result, QuestionKind::JapaneseToForeign, answerWord);
    });
    connect(m_choicePage, &CDlgTab02::escapePressed, this, &CLexfolioView::escapeOnQuestionPage);
    connect(m_spellingPage, &CDlgTab03::escapePressed, this, &CLexfolioView::escapeOnQuestionPage);
    // The tab control's page area holds the pages; only the selected one is shown.
    tabWidget->addTab(m_examplePage, u"例文"_s);
    tabWidget->addTab(m_choicePage, u"問題(日本語)"_s);
    tabWidget->addTab(m_spellingPage, u"問題(外国語)"_s);
    tabWidget->setCurrentIndex(0);
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current index and would call OnTabChanged before the pages are ready.
    connect(tabWidget, &QTabWidget::currentChanged, this, &CLexfolioView::OnTabChanged);

    // A right click over a read-only field is a click inside the view: the view's menu, not
    // the field's own copy menu. Fields that take input keep theirs.
    for (QTextEdit* edit : findChildren<QTextEdit*>())
        if (edit->isReadOnly())
            edit->setContextMenuPolicy(Qt::NoContextMenu);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->isReadOnly())
            edit->setContextMenuPolicy(Qt::NoContextMenu);
}

QTabWidget* CLexfolioView::tabs() const
{
    return control<QTabWidget>(kTabsId);
}

QWidget* CLexfolioView::page(int index) const
{
    switch (index) {
    case 0:
        return m_examplePage;
    case 1:
        return m_choicePage;
    case 2:
        return m_spellingPage;
    default:
        return nullptr;
    }
}

// Picks the setter by the widget's real type. An unknown id, or a type not listed such as a combo
// box, is passed over in silence. Text edits get plain text, so characters like < in a dictionary
// entry are shown and not read as markup.
void CLexfolioView::setText(int id, const QString& text)
{
    QWidget* w = m_form.widget(id);
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        edit->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
}

// The one place where a whole card is filled, called after each change of position or order. It
// also builds the choice set anew and normally starts reading, so it is not meant for small
// changes; RefreshWordVisibility is there for those.
void CLexfolioView::ShowCard()
{
    WordList& words = m_document.words();
    if (words.count() == 0) {
        // Nothing to show: the head entry is no word.
        m_document.quietRefresh = false;
        ClearCard();
        return;
    }
    WordEntry& w = words.current();
    setText(kNumberId, QString::number(w.number));
    setText(kWordId, control<QCheckBox>(kShowWordId)->isChecked() ? w.word : QString());
    setText(kMeaningId, control<QCheckBox>(kShowMeaningId)->isChecked() ? w.meaning : QString());
    setText(kWordFormId, wordFormLabel(w.wordForm));
    setText(kPartOfSpeechId, partOfSpeechLabel(w.partOfSpeech));
    setText(kReference1Id, m_document.dictionaryTitle + u' ' + w.section);
    // frequency counts the shown occurrence too, hence the minus 1: a frequency of 3 gives the
    // occurrence followed by （他2回）, while 1 or less gives the occurrence alone.
    setText(
        kReference2Id, w.frequency < 2 ? w.occurrence : u"%1\u3000（他%2回）"_s.arg(w.occurrence).arg(w.frequency - 1));
    m_examplePage->SetExample(w.example);
    m_examplePage->SetTranslation(w.exampleTranslation);
    m_choicePage->BuildChoiceSet(words, CrtRandom::shared());
    m_spellingPage->setAnswerWord(w.word);

    // The flag is used up by one display. After a change of settings the next card stays silent,
    // and the one after it is read aloud again.
    if (m_document.quietRefresh)
        m_document.quietRefresh = false;
    else
        speak();
}

// Empties fields and pages but leaves the word list and the check boxes alone. The pages are
// cleared too, so that no choices or answer of an earlier word stay behind.
void CLexfolioView::ClearCard()
{
    for (const int id : {kNumberId, kWordId, kMeaningId, kWordFormId, kPartOfSpeechId, kReference1Id, kReference2Id})
        setText(id, {});
    m_examplePage->Clear();
    m_choicePage->clearChoices();
    m_spellingPage->clear();
}

// Rewrites just the two fields that the check boxes govern. Choices, spelling page and speech are
// untouched, so a click on a box does not change the question.
void CLexfolioView::RefreshWordVisibility()
{
    const WordList& words = m_document.words();
    const bool loaded = words.count() > 0;
    // Taken before the count is tested, which is possible because an empty list still has its head
    // entry; its texts are not shown, as loaded is false then.
    const WordEntry& w = words.current();
    setText(kWordId, loaded && control<QCheckBox>(kShowWordId)->isChecked() ? w.word : QString());
    setText(kMeaningId, loaded && control<QCheckBox>(kShowMeaningId)->isChecked() ? w.meaning : QString());
}

// setChecked sends no clicked signal, so the fields are refreshed by hand. Without that, the
// answer could stay visible after its box has been switched off.
void CLexfolioView::forceCheck(int id, bool checked)
{
    auto* box = control<QCheckBox>(id);
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    RefreshWordVisibility();
}

// During a test the box that would reveal the answer is switched off and also hidden. For a
// question from the foreign word to Japanese, the word is forced on, the meaning is forced off and
// the box for the meaning disappears. Outside a test both boxes stay available on every page.
void CLexfolioView::ApplyKindVisibility()
{
    auto* showWord = control<QCheckBox>(kShowWordId);
    auto* showMeaning = control<QCheckBox>(kShowMeaningId);
    const bool quiz = m_kind != QuestionKind::Browse;
    const bool testing = quiz && testMode();

    switch (m_kind) {
    case QuestionKind::Browse:
        showWord->show();
        showMeaning->show();
        break;
    case QuestionKind::ForeignToJapanese:
        showWord->show();
        if (testing) {
            forceCheck(kShowWordId, true);
            forceCheck(kShowMeaningId, false);
        }
        showMeaning->setVisible(!testing);
        break;
    case QuestionKind::JapaneseToForeign:
        if (testing) {
            forceCheck(kShowWordId, false);
            forceCheck(kShowMeaningId, true);
        }
        showWord->setVisible(!testing);
        showMeaning->show();
        break;
    }
    // On a question page during a test the page itself moves on after each answer.
    control<QPushButton>(kNextId)->setVisible(!testing);
    control<QPushButton>(kPreviousId)->setVisible(!testing);
}

// Called by the tab control and once directly at the start. Qt reports -1 when there is no current
// tab, so the range check keeps the cast below within the three kinds.
void CLexfolioView::OnTabChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    // Relies on QuestionKind being numbered from 1 in tab order: index 0 gives Browse, 1
    // ForeignToJapanese and 2 JapaneseToForeign. A new tab or a new kind has to keep to this.
    m_kind = static_cast<QuestionKind>(index + 1);
    ApplyKindVisibility();
    // Every change of tab resets both boxes, outside a test too. For index 2 the word goes off and
    // the meaning on, so the page opens without showing its answer; the learner may switch the
    // word on again when no test runs.
    control<QCheckBox>(kShowWordId)->setChecked(m_kind != QuestionKind::JapaneseToForeign);
    control<QCheckBox>(kShowMeaningId)->setChecked(m_kind != QuestionKind::ForeignToJapanese);
    RefreshWordVisibility();
    // The keyboard goes where the page is answered: the choice page's keys 1 to 8, the
    // spelling page's answer field (not its read-only hint).
    if (m_kind == QuestionKind::ForeignToJapanese)
        m_choicePage->setFocus(Qt::OtherFocusReason);
    else if (m_kind == QuestionKind::JapaneseToForeign)
        m_spellingPage->input()->setFocus(Qt::OtherFocusReason);
}

// A missing field counts as 0. Both callers lift values below 1 to 1, so 0 never reaches the
// position arithmetic.
int CLexfolioView::readInteger(int id) const
{
    const auto* edit = control<QLineEdit>(id);
    return edit ? fieldInteger(edit->text()) : 0;
}

// Anything below 1 is replaced by 1 in the field as well, so the learner sees the step that is
// really taken. Callers can count on at least 1.
int CLexfolioView::readStepCount()
{
    const int steps = readInteger(kStepCountId);
    if (steps >= 1)
        return steps;
    setText(kStepCountId, u"1"_s);
    return 1;
}

// The lower bound of 1 keeps the range valid for an empty list. The value goes back to 1, so a
// large step from the previous dictionary is not carried over.
void CLexfolioView::setStepRange(int maximum)
{
    auto* spin = control<UpDownControl>(kStepSpinId);
    spin->setRange(1, std::max(1, maximum));
    spin->setValue(1);
}

bool CLexfolioView::hasWordsOrWarn()
{
    if (m_document.words().count() > 0)
        return true;
    showMessage(caution(), u"データがありません。"_s, MessageIcon::Warning);
    return false;
}

// At the last word it tells the learner and stays. Otherwise the step is cut at the end: from
// position 95 of 100 with a step of 10 the target is 105, and the card shown is 100.
void CLexfolioView::Next()
{
    WordList& words = m_document.words();
    if (!hasWordsOrWarn())
        return;
    if (!words.hasNext()) {
        showMessage(information(), u"最後のデータです。"_s, MessageIcon::Information);
        return;
    }
    // Added in 64 bits because the step is typed by the learner, and a number near the limit of
    // int would overflow when added to the position.
    const long long target = static_cast<long long>(words.currentPosition()) + readStepCount();
    words.setCurrentPosition(static_cast<int>(std::min<long long>(target, words.count())));
    ShowCard();
    // Does nothing outside a run or on the example page.
    m_session.StartQuestionTimer();
}

// The mirror of Next: from position 4 with a step of 10 the target is -6, which becomes 1. It
// starts no question timer, as its button is hidden on the question pages during a test.
void CLexfolioView::Previous()
{
    WordList& words = m_document.words();
    if (!hasWordsOrWarn())
        return;
    if (!words.hasPrevious()) {
        showMessage(information(), u"最初のデータです。"_s, MessageIcon::Information);
        return;
    }
    const long long target = static_cast<long long>(words.currentPosition()) - readStepCount();
    words.setCurrentPosition(static_cast<int>(std::max<long long>(target, 1)));
    ShowCard();
}

// Takes a word number, not a position. Once the list is sorted the two differ, so the positions
// are searched for the one holding that number.
void CLexfolioView::Jump()
{
    if (testMode()) {
        showMessage(caution(), u"テストモードでは無効です。"_s, MessageIcon::Warning);
        return;
    }
    WordList& words = m_document.words();
    if (!hasWordsOrWarn())
        return;
    // clamp needs an upper bound of at least 1, which hasWordsOrWarn has just ensured. With 1200
    // words an entry of 5000 becomes 1200 and an entry of 0 becomes 1.
    const int number = std::clamp(readInteger(kNumberId), 1, words.count());
    for (int position = 1; position <= words.count(); ++position) {
        if (words.numberAt(position) == number) {
            words.setCurrentPosition(position);
            break;
        }
    }
    // Without a word of that number the card stays, and its own number is shown again.
    ShowCard();
}

// Uses the text in the box, so a typed name works as well as a chosen one. After a failure the
// card is emptied and the step range goes down to 1.
void CLexfolioView::Load()
{
    const QString name = control<QComboBox>(kDictionaryChoiceId)->currentText();
    switch (m_document.loadDictionaryByName(name)) {
    case CLexfolioDoc::LoadOutcome::AlreadyLoaded:
        showMessage(caution(), u"データ読み込み済みです。"_s, MessageIcon::Warning);
        break;
    case CLexfolioDoc::LoadOutcome::Failed:
        ClearCard();
        control<UpDownControl>(kStepSpinId)->setRange(1, 1);
        showMessage(caution(), u"再度選択して読み込みボタンを押してください。"_s, MessageIcon::Warning);
        break;
    case CLexfolioDoc::LoadOutcome::Loaded:
        setStepRange(m_document.words().count());
        ShowCard();
        control<QPushButton>(kNextId)->setFocus();
        break;
    }
    // Done for all three outcomes, since the name and the number of words may have changed; the
    // commands that need loaded words depend on that number.
    setText(kLoadedNameId, m_document.currentDictionaryName);
    updateCommands();
}

// The shared generator is passed for every order, though it is there for the random ones. ShowCard
// then displays whichever word is current after sorting, or clears the card if the list is empty.
void CLexfolioView::Order(SortOrder order)
{
    m_document.words().requestSortOrder(order, CrtRandom::shared());
    ShowCard();
}

void CLexfolioView::ByFrequency(FrequencyOrder order)
{
    m_document.words().requestFrequencyOrder(order, CrtRandom::shared());
    ShowCard();
}

void CLexfolioView::OrderForReview()
{
    const CLexfolioDoc::ReviewSummary summary = m_document.orderForReview();
    ShowCard();
    // The message is left out when the view does not stand in a main window. It has no time limit
    // and stays until something else replaces it.
    if (auto* frame = qobject_cast<QMainWindow*>(window())) {
        frame->statusBar()->showMessage(
            summary.hasRecords
                ? u"復習が必要な単語：%1語　まだ出題されていない単語：%2語"_s.arg(summary.due).arg(summary.neverAsked)
                : kNoRecords);
    }
}

void CLexfolioView::ToggleTestMode()
{
    if (testMode())
        StopTest();
    else
        StartTest();
}

// The session decides whether a run begins. The second call compares the mode before and after, so
// nothing is signalled if it stayed the same.
void CLexfolioView::StartTest()
{
    m_session.StartTest();
    testModeMayHaveChanged();
}

void CLexfolioView::StopTest()
{
    m_session.StopTest();
    testModeMayHaveChanged();
}

// The session decides what the key does; if that ends the run, the frame and the commands are told
// in the same way as by StopTest.
void CLexfolioView::escapeOnQuestionPage()
{
    m_session.escapePressed();
    testModeMayHaveChanged();
}

// Every path that can start or end a run here leads to this comparison with the last mode sent, so
// repeated calls emit one signal per real change.
void CLexfolioView::testModeMayHaveChanged()
{
    if (m_testModeSignalled == testMode())
        return;
    // Stored before the signal goes out: a slot that leads back here finds both values equal and
    // returns at once.
    m_testModeSignalled = testMode();
    emit testModeChanged(m_testModeSignalled);
    // The run just written changes what is due: the next run starts from the new order.
    if (!m_testModeSignalled && !m_session.flags().closing && m_document.words().count() > 0
        && m_document.words().sortOrder() == SortOrder::ReviewNeed)
        OrderForReview();
    updateCommands();
}

// The signal reports changes only, so the frame is also given the present mode directly.
void CLexfolioView::attachFrame(CMainFrame& frame)
{
    connect(this, &CLexfolioView::testModeChanged, &frame, &CMainFrame::setTestMode);
    frame.setTestMode(testMode());
    // The frame may outlive the view.
    const QPointer<CLexfolioView> view(this);
    frame.setCloseHook([view] {
        if (view)
            view->windowClosing();
    });
    // Answers false once the view is gone, because the pointer is tested before the session is
    // touched.
    frame.setQuestionTimerRunning([view] { return view && view->m_session.questionTimer().isRunning(); });
}

void CLexfolioView::ShowWallpaper()
{
    if (testMode())
        return;
    showWallpaperDialog(backgroundPicturePath());
}

// The kind of the current page is stored in the entry first, as the ReadingCopy is made from that
// entry. The signal is sent even when no word is loaded.
void CLexfolioView::speak()
{
    WordList& words = m_document.words();
    if (words.count() > 0) {
        words.current().readingKind = static_cast<std::int32_t>(m_kind);
        m_reader->start(ReadingCopy::of(words.current(), m_document.settings));
    }
    emit readAloudRequested();
}

// The shared wallpaper folder comes first, then the picture folder of the program. With no name
// set the result is just that folder, which is not a file, so backgroundPicture gives an empty
// image.
QString CLexfolioView::backgroundPicturePath() const
{
    const QString name = m_document.settings.viewBackground;
    const QString shared = m_document.paths().wallpaperFolder + name;
    if (!name.isEmpty() && QFileInfo(shared).isFile())
        return shared;
    return m_defaultPictureFolder + name;
}

// Called at every paint, so the decoded image is kept and loaded again only if the path or the
// file's time of change differs. A missing file gives an invalid time and an empty image. The
// reference stays tied to m_picture and changes with it.
const QImage& CLexfolioView::backgroundPicture()
{
    const QString path = backgroundPicturePath();
    const QFileInfo info(path);
    const QDateTime stamp = info.isFile() ? info.lastModified() : QDateTime();
    if (path != m_picturePath || stamp != m_pictureStamp) {
        m_picturePath = path;
        m_pictureStamp = stamp;
        m_picture = stamp.isValid() ? QImage(path) : QImage();
    }
    return m_picture;
}

// Runs from the event loop after a paint, not within it, because it changes widgets and may copy
// files.
void CLexfolioView::OnDraw()
{
    window()->setWindowTitle(mainWindowTitle(m_document.profile));

    if (m_document.dictionaryListChanged) {
        // An empty dictionary folder would leave nothing to load: the samples come back.
        if (m_document.listDictionaries() == 0 && m_document.restoreBundledDictionaries() > 0) {
            // The first listing found nothing, so the names are read again to include the samples
            // just copied.
            m_document.listDictionaries();
            if (auto* frame = qobject_cast<QMainWindow*>(window()))
                frame->statusBar()->showMessage(kSamplesRestored, kStatusNoteMs);
        }
        const QStringList& names = m_document.dictionaryNames;
        auto* choice = control<QComboBox>(kDictionaryChoiceId);
        choice->clear();
        // With one dictionary the list stays empty: the edit field alone names it.
        if (names.size() > 1)
            choice->addItems(names);
        // clear has emptied the edit field as well, so the first name is put back here. Load then
        // takes it from the field even though the list has no entries.
        choice->setEditText(names.isEmpty() ? QString() : names.front());
        // Reset after the list is filled, so the folder is not read again at every paint.
        m_document.dictionaryListChanged = false;
    }

    // Shows the card again with the new settings. ShowCard clears the flag, so this happens once
    // per change and without reading aloud.
    if (m_document.quietRefresh)
        ShowCard();
}

void CLexfolioView::paintEvent(QPaintEvent*)
{
    const QImage& picture = backgroundPicture();
    if (!picture.isNull()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), picture);
    }
    // Widgets are not changed while this one paints: the document's state follows right after.
    if (!m_drawQueued) {
        // Several paints before the event loop gets its turn lead to one OnDraw. The mark is
        // removed before OnDraw runs, so a paint caused by it can queue the next.
        m_drawQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_drawQueued = false;
            OnDraw();
        });
    }
}

void CLexfolioView::updateClock()
{
    setText(kClockId, clockText(Clock::current().now().toLocalTime()));
}

// Before registerCommands there is no table to build a menu from, so the event is left alone.
// popup returns at once while the menu is still open, hence the menu is kept in a member and
// deletes itself on closing.
void CLexfolioView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_commands)
        return;
    if (m_contextMenu)
        m_contextMenu->deleteLater();
    m_contextMenu = m_commands->buildMenu(Cmd::editMenuName(), Cmd::editMenu(), this);
    m_contextMenu->setObjectName(u"menu119"_s);
    m_contextMenu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

// Returning true for the paint event keeps the button from drawing itself over the bitmap. Its
// other events pass through, so clicks and focus work as usual.
bool CLexfolioView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_form.widget(kSpeakId)) {
        paintSpeakButton(static_cast<QWidget*>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CLexfolioView::paintSpeakButton(QWidget* button)
{
    const auto* push = static_cast<QPushButton*>(button);
    // The states are tested in order of rank: a disabled button looks disabled even with the
    // focus, and a pressed one shows speak_pressed.png although it usually has the focus as well.
    QString state = u"normal"_s;
    if (!push->isEnabled())
        state = u"disabled"_s;
    else if (push->isDown())
        state = u"pressed"_s;
    else if (push->hasFocus())
        state = u"focused"_s;
    QPainter painter(button);
    painter.drawPixmap(QPoint(0, 0), QPixmap(u":/art/speak_%1.png"_s.arg(state)));
}

void CLexfolioView::updateCommands()
{
    if (m_commands)
        m_commands->updateAll();
}

// Connects the menu commands to this view. The rules are functions that look at the word list and
// the test mode when asked, so they hold no copies that could grow stale; updateCommands has them
// applied after a change.
void CLexfolioView::registerCommands(CommandTable& table)
{
    m_commands = &table;
    // Everything set here is cleared when the view goes.
    CommandOwner commands = table.ownedBy(this);
    const auto loaded = [this] { return m_document.words().count() > 0; };
    const auto notTesting = [this] { return !testMode(); };

    const std::pair<int, SortOrder> orders[] = {
        {Cmd::kNumberAscending, SortOrder::NumberAscending},
        {Cmd::kNumberDescending, SortOrder::NumberDescending},
        {Cmd::kAlphabetAscending, SortOrder::AlphabetAscending},
        {Cmd::kAlphabetDescending, SortOrder::AlphabetDescending},
        {Cmd::kRandom1, SortOrder::Random1},
        {Cmd::kRandom2, SortOrder::Random2},
    };
    for (const auto& [id, order] : orders) {
        // order is captured by value under its own name, because the handler lives on long after
        // this loop and its array are gone.
        commands.setHandler(id, [this, order = order] { Order(order); });
        commands.setEnableRule(id, loaded);
        commands.setCheckRule(id, [this, order = order] { return m_document.words().sortOrder() == order; });
    }
    // Has its own handler instead of a row in the table above, because this order needs the
    // learner's records and reports counts in the status bar.
    commands.setHandler(Cmd::kReviewNeed, [this] { OrderForReview(); });
    commands.setEnableRule(Cmd::kReviewNeed, loaded);
    commands.setCheckRule(Cmd::kReviewNeed, [this] { return m_document.words().sortOrder() == SortOrder::ReviewNeed; });
    const std::pair<int, FrequencyOrder> frequencies[] = {
        {Cmd::kFrequencyHighFirst, FrequencyOrder::HighFirst},
        {Cmd::kFrequencyLowFirst, FrequencyOrder::LowFirst},
    };
    for (const auto& [id, order] : frequencies) {
        commands.setHandler(id, [this, order = order] { ByFrequency(order); });
        commands.setEnableRule(id, loaded);
        commands.setCheckRule(id, [this, order = order] { return m_document.words().frequencyOrder() == order; });
    }

    commands.setHandler(Cmd::kWordSearch, [this] { showSearchDialog(); });
    commands.setEnableRule(Cmd::kWordSearch, loaded);
    commands.setHandler(Cmd::kResults, [this] { showResultsDialog(); });
    commands.setEnableRule(Cmd::kResults, loaded);
    commands.setHandler(Cmd::kResultsViewer, [this] { startResultsViewer(); });
    commands.setHandler(Cmd::kWordListEditor, [this] { StartEditor(m_document.paths().startFolder); });

    commands.setHandler(Cmd::kTestMode, [this] { ToggleTestMode(); });
    commands.setCheckRule(Cmd::kTestMode, [this] { return testMode(); });
    commands.setHandler(Cmd::kBuzzer, [this] { ToggleBuzzer(); });
    commands.setCheckRule(Cmd::kBuzzer, [this] { return buzzer(); });

    commands.setHandler(Cmd::kSpeak, [this] { speak(); });
    // No enable rule is set for this one; ShowWallpaper itself does nothing while a test runs.
    commands.setHandler(Cmd::kShowWallpaper, [this] { ShowWallpaper(); });
    commands.setHandler(Cmd::kOptions, [this] { ShowOptions(); });

    // The document handles the learner commands; no learner change while a test runs.
    commands.setEnableRule(Cmd::kRegisterUser, notTesting);
    commands.setEnableRule(Cmd::kChooseUser, notTesting);
}

// ---- Filled in by what builds on the view ----

void CLexfolioView::showSearchDialog()
{
    CmyFindDlg::runSearchLoop(m_document.words(), this);
}

void CLexfolioView::showWallpaperDialog(const QString& picturePath)
{
    CDlgPicture::showPicture(picturePath, this);
}

void CLexfolioView::ShowOptions()
{
    CPrtSheet::showOptions(m_document, m_defaultPictureFolder, m_document.paths().startFolder + u"BGM/"_s, this);
}

// ---- Results ----

void CLexfolioView::showResultsDialog()
{
    CDlgRecord::showRecords(m_document, this);
}

void CLexfolioView::startResultsViewer()
{
    StartViewer(m_document.paths().startFolder);
}

// ---- Test mode ----

const ChoiceSet& CLexfolioView::choices() const
{
    return m_choicePage->choices();
}

QString CLexfolioView::spellingAnswerWord() const
{
    return m_spellingPage->answerWord();
}

// 0 means that no word is loaded. The test on the count keeps the number of the head entry from
// being returned.
std::int32_t CLexfolioView::currentWordNumber() const
{
    const WordList& words = m_document.words();
    return words.count() > 0 ? words.current().number : 0;
}

QString CLexfolioView::correctChoiceText() const
{
    return m_choicePage->choices().correctText();
}

// m_stepsRunning records that the question is being timed, apart from whether the timer is active.
// A message box or manual stepping can thus halt the timer, and resumeSteps still knows that it
// has to go on.
void CLexfolioView::startSteps()
{
    control<QProgressBar>(kProgressId)->setRange(0, QuestionTimer::kBarSteps);
    m_stepsRunning = true;
    resumeSteps();
}

// All three conditions must hold, so each place that lifts one obstacle can simply call this. A
// step that was interrupted begins again in full.
void CLexfolioView::resumeSteps()
{
    if (m_stepsRunning && !m_manualSteps && m_openMessageBoxes == 0)
        m_stepTimer.start();
}

// The mark is cleared too; otherwise closing a message box would set the timer going again after
// the question has ended.
void CLexfolioView::stopSteps()
{
    m_stepsRunning = false;
    m_stepTimer.stop();
}

void CLexfolioView::setProgress(int position)
{
    control<QProgressBar>(kProgressId)->setValue(position);
}

void CLexfolioView::beep()
{
    m_sound->beep();
}

void CLexfolioView::PlayJudgementSound(int result)
{
    m_sound->PlayJudgementSound(result, m_document.settings);
}

void CLexfolioView::clearSpellingInput()
{
    m_spellingPage->clearInput();
}

// closed is called after the popup call returns, which lets the caller carry on from there. It
// must hold a function, as calling an empty std::function throws.
void CLexfolioView::ShowAnswer(const QString& text, int judgement, std::function<void()> closed)
{
    CDlgPopup::ShowAnswer(this, text, judgement);
    closed();
}

// The load button is hidden during a run, so the dictionary cannot be exchanged from the form
// while its words are being asked. The bar goes back to 0 at both start and end.
void CLexfolioView::showTestControls(bool testing)
{
    auto* bar = control<QProgressBar>(kProgressId);
    bar->setValue(0);
    bar->setVisible(testing);
    control<QPushButton>(kLoadId)->setVisible(!testing);
}

void CLexfolioView::setSoundOutput(SoundOutput* output)
{
    m_sound = std::make_unique<JudgementSound>(m_document.paths().startFolder, output);
}

// Builds the reader again with the given output. m_notices is created at the first call and kept,
// and the callback shares its ownership, so it stays valid even if the reading worker outlives the
// view.
void CLexfolioView::setSpeechOutput(std::function<std::unique_ptr<SpeechOutput>()> makeOutput, bool japaneseReadings)
{
    if (!makeOutput)
        makeOutput = [] { return std::make_unique<QtSpeechOutput>(); };
    if (!m_notices) {
        m_notices = std::make_shared<NoticeTarget>();
        m_notices->view = this;
    }
    // Said once, in the status bar: a learner without a Japanese voice should know why the
    // meanings stay silent, without a message box at every card.
    auto noVoice = [notices = m_notices](SpeechLanguage language) {
        if (language != SpeechLanguage::Japanese)
            return;
        // Held until the notice is posted, so the view cannot be destroyed between the test and
        // the call. The queued call then touches the status bar in the view's own thread.
        const std::lock_guard lock(notices->mutex);
        if (CLexfolioView* view = notices->view)
            QMetaObject::invokeMethod(
                view,
                [view] {
                    if (auto* frame = qobject_cast<QMainWindow*>(view->window()))
                        frame->statusBar()->showMessage(kNoJapaneseVoice, kStatusNoteMs);
                },
                Qt::QueuedConnection);
    };
    m_reader = std::make_unique<ReadAloud>(std::move(makeOutput), japaneseReadings, std::move(noVoice));
}

// In manual mode the timer stands still and stepQuestionTimer supplies the steps. Switching back
// continues a question that is still being timed.
void CLexfolioView::setManualQuestionSteps(bool manual)
{
    m_manualSteps = manual;
    if (manual)
        m_stepTimer.stop();
    else
        resumeSteps();
}

void CLexfolioView::stepQuestionTimer()
{
    // Obeys the same limits as the timer: no step is counted when no question is timed or while a
    // message box is open.
    if (m_stepsRunning && m_openMessageBoxes == 0)
        m_session.questionTimer().tick();
}

} // namespace lexfolio
