#pragma once

#include "gui/TemplateDialog.h"

#include <QImage>

namespace lexfolio {

// The wallpaper dialog "壁紙": the background picture alone, at its own size from the top-left
// corner, or "壁紙が選択されていません。" when the path names no picture. Closed with Esc or the
// close box; its buttons are hidden.
class CDlgPicture final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgPicture)

public:
    static constexpr int kTemplateId = 332;
    static constexpr int kPathId = 1058;

    explicit CDlgPicture(const QString& picturePath, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();
    // Shows the picture modally through the dialog service.
    static int showPicture(const QString& picturePath, QWidget* parent);

    QString picturePath() const;
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace lexfolio
