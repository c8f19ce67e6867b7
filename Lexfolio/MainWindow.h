#pragma once

#include <functional>
#include <memory>
#include <QSize>

namespace lexfolio {

class CLexfolioDoc;
class CLexfolioView;
class CMainFrame;

// Builds the view for a document in a frame's view area; tests pass a subclass of the view.
using ViewFactory = std::function<CLexfolioView*(CLexfolioDoc& document, QSize viewArea)>;

// The study program's main window as the program shows it at start: document → frame → view →
// the view's and the learner commands. The frame is not shown yet.
std::unique_ptr<CMainFrame> assembleMainWindow(CLexfolioDoc& document, const ViewFactory& makeView = {});

} // namespace lexfolio
