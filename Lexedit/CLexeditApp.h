#pragma once

#include "gui/QtMessageService.h"

#include <memory>
#include <QApplication>

namespace lexedit {

class LexeditWindow;

// The word-list editor: a file named on the command line is opened, otherwise a new list.
class CLexeditApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexeditApp)

public:
    CLexeditApp(int& argc, char** argv);
    ~CLexeditApp() override;

    // The window and the first list. False when the program must end.
    bool initInstance();

    LexeditWindow* window() const { return m_window.get(); }

private:
    QtMessageService m_messageService;
    std::unique_ptr<LexeditWindow> m_window;
};

} // namespace lexedit
