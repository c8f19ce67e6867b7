/*
 * Puts the main window together in a fixed order: the frame is made for the document, the view is
 * sized from the frame's view area, and both the view's and the learner commands go into the
 * frame's table before the view is attached. The document must outlive the frame, whose handlers
 * refer to it.
 */
#include "Lexfolio/MainWindow.h"

#include "gui/CommandTable.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LearnerCommands.h"
#include "Lexfolio/LexfolioCommands.h"

namespace lexfolio {

std::unique_ptr<CMainFrame> assembleMainWindow(CLexfolioDoc& document, const ViewFactory& makeView)
{
    auto frame = std::make_unique<CMainFrame>(&document);
    CLexfolioView* view = makeView ? makeView(document, frame->viewAreaSize())
                                   : new CLexfolioView(document, frame->viewAreaSize());
    frame->setView(view);
    view->registerCommands(frame->commands());

    // The document's learner commands; the view only decides when they are enabled.
    CMainFrame* window = frame.get();
    CommandTable& commands = frame->commands();
    // The false selects an update of the current learner, not a new registration.
    commands.setHandler(
        LexfolioCommands::kRegisterUser, [&document, window] { registerLearner(document, window, false); });
    commands.setHandler(LexfolioCommands::kChooseUser, [&document, window] { chooseLearner(document, window); });

    view->attachFrame(*frame);
    return frame;
}

} // namespace lexfolio
