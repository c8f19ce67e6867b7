/*
 * Shows one picture file in a modal dialog, painted unscaled over the client area. The constructor
 * loads the image once and painting then draws either that image or a centred message. The image
 * being null is the only sign that there is nothing to show.
 */
#include "Lexfolio/CDlgPicture.h"

#include "gui/DialogService.h"
#include "Lexfolio/CPrtPG1.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace lexfolio {

CDlgPicture::CDlgPicture(const QString& picturePath, QWidget* parent)
    : TemplateDialog(dialogTemplate(), parent)
{
    // The hidden label is the only place the path is kept; picturePath() reads it back from there.
    control<QLabel>(kPathId)->setText(picturePath);
    // Loaded once: the dialog paints often, the file does not change while it is open.
    if (QFileInfo(picturePath).isFile())
        m_picture = QImage(picturePath);
}

DialogTemplate CDlgPicture::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"壁紙"_s;
    t.size = QSize(682, 417);
    t.controls = {
        {kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(570, 396, 50, 14), ControlFlag::Hidden},
        {kCancelId, ControlKind::Button, u"キャンセル"_s, QRect(625, 396, 50, 14), ControlFlag::Hidden},
        {kPathId, ControlKind::StaticText, u"壁紙名"_s, QRect(7, 400, 300, 8), ControlFlag::Hidden},
    };
    return t;
}

int CDlgPicture::showPicture(const QString& picturePath, QWidget* parent)
{
    CDlgPicture dialog(picturePath, parent);
    return execDialog(dialog);
}

QString CDlgPicture::picturePath() const
{
    return control<QLabel>(kPathId)->text();
}

void CDlgPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, CPrtPG1::noPictureText());
}

} // namespace lexfolio
