#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "support/MockClock.h"
#include "support/RecordingSoundOutput.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <memory>
#include <optional>

using namespace lexfolio;

// Names the test program as the study program, so that the settings it writes land where the
// program's do (inside the test's own home), and registers the fonts the forms ask for; false when
// the test runs outside CTest's home.
inline bool actAsStudyProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessel"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexfolio"));
    registerFontSubstitutes();
    return qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
}

// What the study program's GUI tests start from: the program folder (with Pic/ and BGM/) and the
// public data tree in a temporary folder, the scripted services, the clock when the test sets the
// time, and the document on them. A test makes one per test function; its window comes from
// assemble() or plainWindow(). The members are torn down in reverse order: window, document,
// clock, services, folder.
template <class View = CLexfolioView> struct StudyFixture
{
    // With a start time in seconds since the epoch, the clock stands still there until the test
    // advances it.
    explicit StudyFixture(std::optional<std::int64_t> clockStart = std::nullopt)
    {
        if (!dir.isValid())
            qFatal("cannot make a temporary folder");
        QDir().mkpath(programFolder() + QStringLiteral("Pic"));
        QDir().mkpath(programFolder() + QStringLiteral("BGM"));
        if (clockStart)
            clock.emplace(QDateTime::fromSecsSinceEpoch(*clockStart, Qt::UTC));
        doc = std::make_unique<CLexfolioDoc>(dir.path() + QStringLiteral("/public"), programFolder());
    }
    ~StudyFixture() { closeWindow(); }
    StudyFixture(const StudyFixture&) = delete;
    StudyFixture& operator=(const StudyFixture&) = delete;

    QString programFolder() const { return dir.path() + QStringLiteral("/program/"); }

    // The main window as the program puts it together, with its view.
    View* assemble()
    {
        frame = assembleMainWindow(*doc, [this](CLexfolioDoc& document, QSize area) {
            view = new View(document, area);
            return view;
        });
        commands = &frame->commands();
        return view;
    }

    // The view alone in a plain window with the study program's command table, for tests of the
    // view that need no frame; the learner commands get handlers that do nothing.
    View* plainWindow(QSize area = {})
    {
        closeWindow();
        window = std::make_unique<QMainWindow>();
        commands = new CommandTable(window.get());
        commands->add(LexfolioCommands::commands());
        commands->setHandler(LexfolioCommands::kRegisterUser, [] {});
        commands->setHandler(LexfolioCommands::kChooseUser, [] {});
        view = new View(*doc, area, window.get());
        window->setCentralWidget(view);
        view->registerCommands(*commands);
        return view;
    }

    // Ann's program on the ten-word dictionary "Alpha", the main window shown, the question steps
    // and the sounds in the test's hands.
    bool assembleForTesting(RecordingSoundOutput& sounds)
    {
        doc->profile.firstName = QStringLiteral("Ann");
        if (writeDictionary(doc->paths().dictionaryFolder + QStringLiteral("Alpha.dic"), QStringLiteral("テスト辞書"),
                numberedWords(10), DictionaryStorage::Plain)
            != DictionaryWriteError::None)
            return false;
        assemble();
        view->setSoundOutput(&sounds);
        view->setManualQuestionSteps(true);
        return showFrame();
    }

    bool showFrame()
    {
        frame->show();
        return QTest::qWaitForWindowExposed(frame.get());
    }

    // Closes whichever window there is; the view goes with it.
    void closeWindow()
    {
        frame.reset();
        window.reset();
        view = nullptr;
        commands = nullptr;
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    // A test of a real Qt dialog resets it.
    std::optional<ScriptedDialogService> dialogs{std::in_place};
    std::optional<MockClock> clock;
    std::unique_ptr<CLexfolioDoc> doc;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QMainWindow> window;
    CommandTable* commands = nullptr;
    View* view = nullptr;
};
