#pragma once

#include "core/study/MarkedText.h"
#include "gui/DialogForm.h"

#include <QString>
#include <QWidget>

class QTextEdit;
struct UserSettings;

namespace lexfolio {

// The example page of the main view: the card's example sentence and its translation, with
// the words the dictionary marks between "^" pairs drawn in colour. The view hands it the two
// raw texts on every card.
class CDlgTab01 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgTab01)

public:
    static constexpr int kTemplateId = 313;
    static constexpr int kExampleId = 1041;
    static constexpr int kTranslationId = 1042;

    // settings supply "ColorWordInEx" at every card; pointSize is the form's font size, so the
    // page shrinks with the view that hosts it.
    explicit CDlgTab01(const UserSettings& settings, int pointSize = 18, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate(int pointSize = 18);
    // The marked words' colour while "ColorWordInEx" is 1; black otherwise.
    static QColor markColor();

    // Each takes a raw dictionary text, shows both texts and colours the one just set.
    void SetExample(const QString& text);
    void SetTranslation(const QString& text);
    // Both texts empty.
    void Clear();

    // The texts as shown, markers removed.
    const QString& example() const { return m_example.text; }
    const QString& translation() const { return m_translation.text; }
    QTextEdit* exampleEdit() const;
    QTextEdit* translationEdit() const;

private:
    // fresh: the text just set, always pushed anew so no colour of an earlier card stays.
    // Otherwise a control that already shows its text is left alone, keeping its colours.
    static void push(QTextEdit* edit, const QString& text, QString& pushed, bool fresh);
    void colour(QTextEdit* edit, const QList<MarkedSpan>& spans) const;

    const UserSettings& m_settings;
    DialogForm m_form;
    MarkedText m_example;
    MarkedText m_translation;
    // What each control last received.
    QString m_examplePushed;
    QString m_translationPushed;
};

} // namespace lexfolio
