#pragma once

#include "Lexfolio/PropertyPage.h"

#include <QImage>
#include <QStringList>

class QComboBox;
struct UserSettings;

namespace lexfolio {

// Options page "画像": the background picture "View_BK", chosen from the pictures of the
// shared wallpaper folder and the program's own Pic folder, with a stretched preview.
class CPrtPG1 final : public PropertyPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPrtPG1)

public:
    static constexpr int kTemplateId = 102;
    static constexpr int kFileNameId = 1038;
    static constexpr int kPreviewId = 1059;

    explicit CPrtPG1(UserSettings& settings, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();
    static QString noPictureText();

    // Hands the page its folders, each ending with '/': the shared wallpaper folder and the
    // program's own picture folder.
    void setFolders(const QString& wallpaperFolder, const QString& defaultFolder);

    // The "*.jpg" file names of both folders, the wallpaper folder's first; a name present in
    // both is listed twice.
    static QStringList pictureNames(const QString& wallpaperFolder, const QString& defaultFolder);

    QComboBox* fileNameBox() const;
    QWidget* previewFrame() const;
    // The picture the preview shows for a name (wallpaper folder first), null when none loads.
    QImage previewPicture(const QString& name) const;

    void OnApply() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintPreview(QWidget* frame);
    const QImage& cachedPreview(const QString& name);

    UserSettings& m_settings;
    QString m_wallpaperFolder;
    QString m_defaultFolder;
    QString m_chosenName; // the name last taken from the list, or the setting
    QString m_previewName;
    bool m_previewLoaded = false;
    QImage m_preview;
};

} // namespace lexfolio
