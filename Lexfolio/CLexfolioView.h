#pragma once

#include "core/dictionary/SortOrder.h"
#include "core/study/ChoiceSet.h"
#include "core/study/QuestionKind.h"
#include "core/study/TestFrontEnd.h"
#include "core/study/TestSession.h"
#include "gui/CommandTable.h"
#include "gui/DialogForm.h"

#include <functional>
#include <memory>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QTabWidget;
class ReadAloud;
class SpeechOutput;
struct UserProfile;

namespace lexfolio {

class CDlgTab01;
class CDlgTab02;
class CDlgTab03;
class CLexfolioDoc;
class CMainFrame;
class JudgementSound;
class SoundOutput;

// The study program's one view: the word card of the document's current word, the dictionary
// choice and loading, stepping through the words, the three tab pages, the clock, the
// background picture and the learner's name in the main window's title. Every change of the
// current word goes through ShowCard.
//
// Test mode: the view is the front end of a TestSession, the document its recorder. A 50 ms
// timer steps the question timer, the progress bar stands in for "読込み" during a run, answers
// show in the modal answer pop-up, and the sounds follow the learner's settings and `buzzer`.
class CLexfolioView final : public QWidget, private TestFrontEnd
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexfolioView)

public:
    static constexpr int kTemplateId = 101;
    static constexpr int kDesignPointSize = 18;

    // Controls of the form.
    static constexpr int kClockId = 1017;
    static constexpr int kDictionaryChoiceId = 1010;
    static constexpr int kLoadId = 1000;
    static constexpr int kLoadedNameId = 1001;
    static constexpr int kJumpId = 1016;
    static constexpr int kShowWordId = 1011;
    static constexpr int kWordFormId = 1048;
    static constexpr int kShowMeaningId = 1012;
    static constexpr int kPartOfSpeechId = 1060;
    static constexpr int kNumberId = 1002;
    static constexpr int kWordId = 1046;
    static constexpr int kMeaningId = 1047;
    static constexpr int kProgressId = 1037;
    static constexpr int kTabsId = 1015;
    static constexpr int kSpeakId = 1057;
    static constexpr int kReference1Id = 1041;
    static constexpr int kReference2Id = 1042;
    static constexpr int kPreviousId = 1009;
    static constexpr int kStepCountId = 1007;
    static constexpr int kStepSpinId = 1033;
    static constexpr int kNextId = 1008;

    // clientArea: the room the frame gives the view. The form keeps its layout in dialog units
    // and takes the largest font, up to its design size, at which it fits; empty: design size.
    explicit CLexfolioView(CLexfolioDoc& document, QSize clientArea = {}, QWidget* parent = nullptr);
    ~CLexfolioView() override;

    static DialogTemplate dialogTemplate(int pointSize = kDesignPointSize);
    static int fittingPointSize(QSize clientArea);
    int pointSize() const { return m_pointSize; }

    // "レクスフォリオ　User：" and the learner's name in the order the name's script asks for.
    static QString mainWindowTitle(const UserProfile& learner);
    static QString clockText(const QDateTime& localTime);

    // Sets the handlers and update rules of the view's commands in the frame's table.
    void registerCommands(CommandTable& commands);
    // Keeps the frame's copy of testMode in step, passes its closing on to the test session
    // and tells its close wait whether a question is still being timed.
    void attachFrame(CMainFrame& frame);

    // Runs once from the constructor; later calls only show the document's words again.
    void OnInitialUpdate();
    void ShowCard();
    void ClearCard();
    void RefreshWordVisibility();
    void ApplyKindVisibility() override;
    void Next() override;
    void Previous();
    void Jump();
    void Load();
    void Order(SortOrder order);
    void ByFrequency(FrequencyOrder order);
    // "復習が必要な順": the review ordering, computed afresh from the learner's records, with the
    // number of words due and never asked in the status bar.
    void OrderForReview();
    void ToggleTestMode();
    void StartTest();
    void StopTest();
    void ToggleBuzzer() { m_session.setBuzzer(!buzzer()); }
    void ShowWallpaper();
    // The options sheet (32801) for the current learner.
    void ShowOptions();
    // Reads the current word aloud ("話す", Ctrl+T, and every card not shown quietly).
    void speak();
    // What each drawing of the view shows from the document: the title, a changed dictionary
    // list, a quiet card refresh. Runs after every paint; public so that tests can run it.
    void OnDraw();
    void updateClock();

    // The main window is closing: an open timed question is recorded as wrong.
    void windowClosing() { m_session.windowClosing(); }

    QuestionKind questionKind() const { return m_kind; }
    bool testMode() const { return m_session.testMode(); }
    bool buzzer() const { return m_session.flags().buzzer; }
    const TestSession& testSession() const { return m_session; }
    // The background picture: the shared wallpaper folder first, then the program's Pic folder.
    QString backgroundPicturePath() const;
    // What the question pages were last given.
    const ChoiceSet& choices() const;
    QString spellingAnswerWord() const override;

    CDlgTab01* examplePage() const { return m_examplePage; }
    CDlgTab02* choicePage() const { return m_choicePage; }
    CDlgTab03* spellingPage() const { return m_spellingPage; }
    QTabWidget* tabs() const;
    // The page of a tab index 0 to 2.
    QWidget* page(int index) const;
    template <class T> T* control(int id) const { return m_form.control<T>(id); }
    QMenu* contextMenu() const { return m_contextMenu; }

    // Test seams. Sounds go to output instead of the machine's sound output (not owned;
    // nullptr: the machine again). With manual steps the 50 ms timer is never started, so a
    // test steps the question timer itself: questionStepsRunning() says whether the timer
    // would be running, stepQuestionTimer() takes one step as its timeout would (none while one
    // of the program's message boxes is open).
    void setSoundOutput(SoundOutput* output);
    // Readings go to outputs that makeOutput makes on the reading worker's thread (empty: the
    // machine's synthesiser again); without japaneseReadings Japanese is passed on as written.
    void setSpeechOutput(std::function<std::unique_ptr<SpeechOutput>()> makeOutput, bool japaneseReadings = true);
    const ReadAloud& reader() const { return *m_reader; }
    void setManualQuestionSteps(bool manual);
    bool questionStepsRunning() const { return m_stepsRunning; }
    void stepQuestionTimer();
    const QTimer& questionStepTimer() const { return m_stepTimer; }

signals:
    // The frame keeps a copy of the test-mode flag for its close sequence.
    void testModeChanged(bool on);
    // A reading of the current word was requested.
    void readAloudRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Filled in by the dialogs that build on this view.
    void showSearchDialog();
    void showWallpaperDialog(const QString& picturePath);

    void showResultsDialog();
    void startResultsViewer();

    // What the test session asks of the view.
    QuestionKind selectedKind() const override { return m_kind; }
    std::int32_t currentWordNumber() const override;
    QString correctChoiceText() const override;
    void startSteps() override;
    // Starts the step timer where a question is timed, the steps are the view's own and no
    // message box is open.
    void resumeSteps();
    void stopSteps() override;
    void setProgress(int position) override;
    void beep() override;
    void PlayJudgementSound(int result) override;
    void clearSpellingInput() override;
    void ShowAnswer(const QString& text, int judgement, std::function<void()> closed) override;
    void showTestControls(bool testing) override;

    void escapeOnQuestionPage();
    // Tells the frame and the command rules when a run has started or ended.
    void testModeMayHaveChanged();

    void OnTabChanged(int index);
    void styleControls();
    void createPages();
    void setText(int id, const QString& text);
    // Forces a check box and refreshes the text it governs when its state changes.
    void forceCheck(int id, bool checked);
    // "データがありません。" when no dictionary is loaded.
    bool hasWordsOrWarn();
    int readInteger(int id) const;
    int readStepCount();
    void setStepRange(int maximum);
    void updateCommands();
    void paintSpeakButton(QWidget* button);
    const QImage& backgroundPicture();

    CLexfolioDoc& m_document;
    const int m_pointSize;
    DialogForm m_form;
    QString m_defaultPictureFolder;

    CDlgTab01* m_examplePage = nullptr;
    CDlgTab02* m_choicePage = nullptr;
    CDlgTab03* m_spellingPage = nullptr;

    QuestionKind m_kind = QuestionKind::Browse;
    TestSession m_session;
    bool m_testModeSignalled = false;
    QTimer m_stepTimer;
    bool m_manualSteps = false;
    bool m_stepsRunning = false;
    int m_openMessageBoxes = 0;
    std::unique_ptr<JudgementSound> m_sound;
    std::unique_ptr<ReadAloud> m_reader;
    // Where the reading worker's notices go; cleared before the view goes.
    struct NoticeTarget;
    std::shared_ptr<NoticeTarget> m_notices;

    QTimer m_clock;
    bool m_drawQueued = false;
    QPointer<CommandTable> m_commands;
    QPointer<QMenu> m_contextMenu;

    QString m_picturePath;
    QDateTime m_pictureStamp;
    QImage m_picture;
};

} // namespace lexfolio
