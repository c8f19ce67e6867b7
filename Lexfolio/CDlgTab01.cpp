/*
 * Shows an example sentence and its translation in two read-only text boxes and colours the marked
 * words. Each raw text is parsed into plain text and spans; the plain text goes into its box
 * first, and the spans are then coloured by position in that box's document. The last text sent to
 * each box is remembered, so setting one text does not disturb the colours of the other.
 */
#include "Lexfolio/CDlgTab01.h"

#include "core/learners/UserSettings.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

const QColor ExampleBackground(230, 250, 255);

} // namespace

DialogTemplate CDlgTab01::dialogTemplate(int pointSize)
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.size = QSize(291, 68);
    t.fontFamily = u"ＭＳ Ｐ明朝"_s;
    t.pointSize = pointSize;
    using K = ControlKind;
    using F = ControlFlag;
    t.controls = {
        {kUnnamedControl, K::StaticText, u"例文"_s, QRect(7, 14, 16, 8)},
        {kUnnamedControl, K::StaticText, u"訳"_s, QRect(6, 44, 16, 8)},
        // Default and cancel buttons of the page's template; never shown.
        {1, K::DefaultButton, u"OK"_s, QRect(7, 28, 14, 7), F::Hidden},
        {2, K::Button, u"キャンセル"_s, QRect(7, 34, 14, 7), F::Hidden},
        {kExampleId, K::RichEdit, {}, QRect(30, 7, 254, 24), F::ReadOnly | F::MultiLine},
        {kTranslationId, K::RichEdit, {}, QRect(30, 37, 254, 24), F::ReadOnly | F::MultiLine},
    };
    return t;
}

QColor CDlgTab01::markColor()
{
    return QColor(255, 0, 140);
}

// The settings are kept by reference and must outlive the page. The form is built before the body
// runs, which is why the boxes can be fetched there.
CDlgTab01::CDlgTab01(const UserSettings& settings, int pointSize, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_form(dialogTemplate(pointSize), this)
{
    setObjectName(u"page313"_s);
    for (QTextEdit* edit : {exampleEdit(), translationEdit()}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ExampleBackground);
        edit->setPalette(palette);
    }
    // A fresh push, so both boxes are set even though the remembered texts are already empty.
    Clear();
}

QTextEdit* CDlgTab01::exampleEdit() const
{
    return m_form.control<QTextEdit>(kExampleId);
}

QTextEdit* CDlgTab01::translationEdit() const
{
    return m_form.control<QTextEdit>(kTranslationId);
}

void CDlgTab01::SetExample(const QString& text)
{
    m_example = MarkedText::parse(text);
    push(exampleEdit(), m_example.text, m_examplePushed, true);
    // Not fresh: rewriting an unchanged translation would lose its colours, and only the example
    // is coloured below.
    push(translationEdit(), m_translation.text, m_translationPushed, false);
    colour(exampleEdit(), m_example.spans);
}

void CDlgTab01::SetTranslation(const QString& text)
{
    m_translation = MarkedText::parse(text);
    push(exampleEdit(), m_example.text, m_examplePushed, false);
    push(translationEdit(), m_translation.text, m_translationPushed, true);
    colour(translationEdit(), m_translation.spans);
}

void CDlgTab01::Clear()
{
    m_example = {};
    m_translation = {};
    push(exampleEdit(), {}, m_examplePushed, true);
    push(translationEdit(), {}, m_translationPushed, true);
}

void CDlgTab01::push(QTextEdit* edit, const QString& text, QString& pushed, bool fresh)
{
    if (!fresh && pushed == text)
        return;
    // The document turns CR LF into one paragraph mark, as the spans count it.
    edit->setPlainText(text);
    pushed = text;
}

void CDlgTab01::colour(QTextEdit* edit, const QList<MarkedSpan>& spans) const
{
    if (spans.isEmpty())
        return;
    QTextCharFormat format;
    // Read at each call, so a changed setting shows with the next text. With the colour off, the
    // marked words are set to black explicitly.
    format.setForeground(m_settings.colorWordInEx == 1 ? markColor() : QColor(Qt::black));
    QTextCursor cursor(edit->document());
    // The last position is the document's closing paragraph mark, which no span reaches.
    const int last = edit->document()->characterCount() - 1;
    for (const MarkedSpan& span : spans) {
        // Keeps every span inside the document: "He ran" has 7 characters with the closing mark,
        // so last is 6. A span 4 to 9 becomes 4 to 6, while 8 to 9 shrinks to 6 to 6 and is
        // skipped. An end before its start is raised to the start and skipped too.
        const int start = std::clamp(span.start, 0, last);
        const int end = std::clamp(span.end, start, last);
        if (start == end)
            continue;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Merging changes only the text colour and leaves the font as it is.
        cursor.mergeCharFormat(format);
    }
}

} // namespace lexfolio
