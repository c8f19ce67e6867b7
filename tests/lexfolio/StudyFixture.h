#pragma once

#include "gui/CommandTable.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"

#include <memory>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>

using namespace lexfolio;

// What the study program's GUI tests start from.

// The program folder (with Pic/ and BGM/) and the public data tree in a temporary folder, and the
// document on them.
inline std::unique_ptr<CLexfolioDoc> makeStudyDocument(const QTemporaryDir& dir)
{
    const QString start = dir.path() + QStringLiteral("/program/");
    QDir().mkpath(start + QStringLiteral("Pic"));
    QDir().mkpath(start + QStringLiteral("BGM"));
    return std::make_unique<CLexfolioDoc>(dir.path() + QStringLiteral("/public"), start);
}

// The main window as the program puts it together, with its view (a View, CLexfolioView or a
// test's subclass) left in view.
template <class View> std::unique_ptr<CMainFrame> assembleWithView(CLexfolioDoc& document, View*& view)
{
    return assembleMainWindow(document, [&view](CLexfolioDoc& doc, QSize area) {
        view = new View(doc, area);
        return view;
    });
}

// The view alone in a plain window with the study program's command table, for tests of the view
// that need no frame; the learner commands get handlers that do nothing.
template <class View>
View* viewInPlainWindow(QMainWindow& window, CLexfolioDoc& document, CommandTable*& commands, QSize area = {})
{
    commands = new CommandTable(&window);
    commands->add(LexfolioCommands::commands());
    commands->setHandler(LexfolioCommands::kRegisterUser, [] {});
    commands->setHandler(LexfolioCommands::kChooseUser, [] {});
    auto* view = new View(document, area, &window);
    window.setCentralWidget(view);
    view->registerCommands(*commands);
    return view;
}
