#pragma once

#include "ChoiceSet.h"
#include "CommandTable.h"
#include "DialogForm.h"
#include "QuestionKind.h"
#include "SortOrder.h"

#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CDlgTab01;
class CLexfolioDoc;
class QTabWidget;
struct UserProfile;

// The study program's one view: the word card of the document's current word, the dictionary
// choice and loading, stepping through the words, the three tab pages, the clock, the
// background picture and the learner's name in the main window's title. Every change of the
// current word goes through ShowCard.
class CLexfolioView final : public QWidget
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

    // Runs once from the constructor; later calls only show the document's words again.
    void OnInitialUpdate();
    void ShowCard();
    void ClearCard();
    void RefreshWordVisibility();
    void ApplyKindVisibility();
    void Next();
    void Previous();
    void Jump();
    void Load();
    void Order(SortOrder order);
    void ByFrequency(FrequencyOrder order);
    void ToggleTestMode();
    void StartTest();
    void StopTest();
    void ToggleBuzzer() { m_buzzer = !m_buzzer; }
    void ShowWallpaper();
    // Reads the current word aloud ("話す", Ctrl+T, and every card not shown quietly).
    void speak();
    // What each drawing of the view shows from the document: the title, a changed dictionary
    // list, a quiet card refresh. Runs after every paint; public so that tests can run it.
    void OnDraw();
    void updateClock();

    QuestionKind questionKind() const { return m_kind; }
    bool testMode() const { return m_testMode; }
    bool buzzer() const { return m_buzzer; }
    // The background picture: the shared wallpaper folder first, then the program's Pic folder.
    QString backgroundPicturePath() const;
    // What the question pages were last given.
    const ChoiceSet& choices() const { return m_choices; }
    const QString& spellingAnswerWord() const { return m_spellingAnswer; }

    CDlgTab01* examplePage() const { return m_examplePage; }
    QTabWidget* tabs() const;
    // The page of a tab index 0 to 2.
    QWidget* page(int index) const;
    template <class T> T* control(int id) const { return m_form.control<T>(id); }
    QMenu* contextMenu() const { return m_contextMenu; }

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
    // Filled in by the dialogs and the test mode that build on this view.
    void showSearchDialog();
    void showResultsDialog();
    void startResultsViewer();
    void showWallpaperDialog(const QString& picturePath);
    void startQuestionTimer();
    void showChoices(const ChoiceSet& choices);
    void setSpellingAnswer(const QString& word);

    void OnTabChanged(int index);
    void styleControls();
    void createPages();
    void setText(int id, const QString& text);
    // Forces a check box and refreshes the text it governs when its state changes.
    void forceCheck(int id, bool checked);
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
    QString m_defaultSoundFolder;

    CDlgTab01* m_examplePage = nullptr;
    QWidget* m_choicePage = nullptr;
    QWidget* m_spellingPage = nullptr;
    bool m_pagesCreated = false;

    QuestionKind m_kind = QuestionKind::Browse;
    bool m_testMode = false;
    bool m_buzzer = true;
    ChoiceSet m_choices;
    QString m_spellingAnswer;

    QTimer m_clock;
    bool m_drawQueued = false;
    QPointer<CommandTable> m_commands;
    QPointer<QMenu> m_contextMenu;

    QString m_picturePath;
    QDateTime m_pictureStamp;
    QImage m_picture;
};
