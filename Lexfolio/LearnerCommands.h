#pragma once

class QWidget;

namespace lexfolio {

class CLexfolioDoc;

// The study program's learner flows. Each runs its dialogs through the dialog service and
// works on the document's current learner and settings.

// "ユーザー登録、更新": registration of a new learner (newMode) or update of the current one.
// The dialog opens again until the first and the last name are filled in; then "LastUserName",
// the settings (reset only for a new first name), the profile file and its access rights, and
// the views. An update that gives the learner a new key removes the old profile file. False when the profile file could
// not be written (the message has been shown, the views are not updated).
bool registerLearner(CLexfolioDoc& doc, QWidget* parent, bool newMode);

// "ユーザー選択": the learner chosen in the selection dialog becomes current, "LastUserName"
// is stored and the settings of the first name are loaded; the profile file is not written.
// The views are updated whatever the outcome. False when the dialog was cancelled.
bool chooseLearner(CLexfolioDoc& doc, QWidget* parent);

// At start-up: the last learner and their settings, or the registration of a new learner
// when there is none or their profile can't be read. The registration opens again after Esc
// and OK while a name is missing; its close box (Alt+F4) leaves it, and then false is returned:
// the program ends without a learner, nothing stored.
bool restoreLearnerAtStart(CLexfolioDoc& doc, QWidget* parent);

} // namespace lexfolio
