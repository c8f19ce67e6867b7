/*
 * Shows an answer text over a picture in a modal dialog with a white background. The judgement is
 * fixed at construction and picks both the picture and the text colour, so the two agree. The
 * picture is loaded once, while the font, colour and text rectangle are worked out at each paint.
 */
#include "Lexfolio/CDlgPopup.h"

#include "gui/DialogService.h"

#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace lexfolio {

// pictureResource() reads m_judgement, so that member must stay declared before m_picture.
CDlgPopup::CDlgPopup(const QString& answerText, int judgement, QWidget* parent)
    : TemplateDialog(dialogTemplate(), parent)
    , m_answerText(answerText)
    , m_judgement(judgement)
    , m_picture(pictureResource())
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Nothing to ask beyond "OK": no help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

DialogTemplate CDlgPopup::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"答え"_s;
    t.size = QSize(240, 67);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls = {
        {kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(183, 46, 50, 14)},
    };
    return t;
}

int CDlgPopup::ShowAnswer(QWidget* parent, const QString& answerText, int judgement)
{
    CDlgPopup popup(answerText, judgement, parent);
    return execDialog(popup);
}

QString CDlgPopup::pictureResource() const
{
    return isRight() ? u":/art/ring.png"_s : u":/art/plaster.png"_s;
}

QColor CDlgPopup::textColor() const
{
    return isRight() ? QColor(Qt::black) : QColor(255, 0, 0);
}

QFont CDlgPopup::textFont()
{
    QFont font(u"ＭＳ Ｐ明朝"_s);
    // A size in pixels, so the answer does not follow the dialog's point size.
    font.setPixelSize(32);
    return font;
}

QRect CDlgPopup::textRect() const
{
    // The bottom margin keeps the text above the OK button: a client area of 400 by 160 gives a
    // rectangle at (10, 20) of 380 by 95.
    return rect().adjusted(10, 20, -10, -45);
}

void CDlgPopup::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the picture and then the text lie on top.
    TemplateDialog::paintEvent(event);
    QPainter painter(this);
    // The picture at its own size: the block it stands in is a little larger than it.
    painter.drawPixmap(QPoint(0, 0), m_picture);
    painter.setFont(textFont());
    painter.setPen(textColor());
    painter.drawText(textRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_answerText);
}

} // namespace lexfolio
