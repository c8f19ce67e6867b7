#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/platform/DataTree.h"
#include "core/platform/SettingsStore.h"
#include "gui/ScriptedDialogService.h"
#include "Lexedit/CLexeditDoc.h"
#include "Lexedit/CLexeditView.h"
#include "Lexedit/CMainFrame.h"
#include "Lexedit/LexeditWindow.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lexedit;

// The editor on a temporary data tree of its own, with the messages and dialogs scripted.
struct EditorFixture
{
    EditorFixture()
        : scope(SettingsStore::Program::Editor)
    {
        paths = DataPaths::make(dir.path() + QStringLiteral("/public/"), programFolder());
        ensureDataFolders(paths.companyFolder);
        window = std::make_unique<LexeditWindow>(paths);
        window->frame().resize(1000, 700);
        window->frame().show();
    }
    ~EditorFixture() { window.reset(); }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    CLexeditDoc& doc() const { return window->document(); }
    CLexeditView& view() const { return window->view(); }
    WordTableModel& model() const { return window->document().model(); }
    bool trigger(int id) const
    {
        QAction* action = window->frame().findChild<QAction*>(QStringLiteral("cmd") + QString::number(id));
        if (!action)
            return false;
        action->trigger();
        return true;
    }

    // Types text as key presses (QTest::keyClicks takes only ASCII).
    static void typeText(QWidget* widget, const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A file of the test's own in the temporary folder.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.path() + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Loads path as the study program does; the result code, the words into words.
    static int studyLoad(const QString& path, WordList& words, QString& title)
    {
        return loadDictionary(path, words, title, DictionaryReading::Study).value;
    }

    QTemporaryDir dir;
    RunningProgramScope scope;
    DataPaths paths;
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    std::unique_ptr<LexeditWindow> window;
};
