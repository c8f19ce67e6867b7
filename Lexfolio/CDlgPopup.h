#pragma once

#include "gui/TemplateDialog.h"

#include <QColor>
#include <QPixmap>
#include <QRect>

namespace lexfolio {

// The answer pop-up: a ring beside the right answer, a crossed plaster beside the answer that
// was missed, closed with "OK".
class CDlgPopup final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgPopup)

public:
    static constexpr int kTemplateId = 318;
    // The picture is drawn at the client origin in a block of this size.
    static constexpr int kPictureBlock = 130;

    // judgement 1 right, 0 wrong (any other non-zero value counts as right).
    CDlgPopup(const QString& answerText, int judgement, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();
    // Shows the pop-up modally through the dialog service; returns when it is closed.
    static int ShowAnswer(QWidget* parent, const QString& answerText, int judgement);

    QString answerText() const { return m_answerText; }
    int judgement() const { return m_judgement; }
    bool isRight() const { return m_judgement != 0; }

    // What the client area shows: ":/art/ring.png" or ":/art/plaster.png", the text's colour,
    // font and the rectangle it is centred and wrapped in.
    QString pictureResource() const;
    QColor textColor() const;
    static QFont textFont();
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_answerText;
    int m_judgement = 0;
    QPixmap m_picture;
};

} // namespace lexfolio
