#include "Lexfolio/CPrtPG1.h"

#include "core/learners/UserSettings.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

// Index of the unnamed label "ファイル名" in the template's table.
constexpr int kFileNameLabelIndex = 1;

QStringList jpegNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // Without CaseSensitive the pattern matches "*.JPG" too, as the platform's file search does.
    return QDir(folder).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
}

QImage loadPicture(const QString& path)
{
    return QFileInfo(path).isFile() ? QImage(path) : QImage();
}

} // namespace

CPrtPG1::CPrtPG1(UserSettings& settings, QWidget* parent)
    : PropertyPage(dialogTemplate(), parent)
    , m_settings(settings)
{
    previewFrame()->installEventFilter(this);
    // A choice from the list previews it and is a change; typing is neither. Opening the list
    // selects the entry that matches the edit field, which is no choice of the learner's.
    connect(fileNameBox(), &QComboBox::activated, this, [this](int) {
        if (fileNameBox()->currentText() != m_chosenName) {
            m_chosenName = fileNameBox()->currentText();
            SetModified();
        }
        previewFrame()->update();
    });
}

DialogTemplate CPrtPG1::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"画像"_s;
    t.size = QSize(306, 277);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls = {
        {kUnnamedControl, ControlKind::GroupBox, u"背景画像"_s, QRect(7, 7, 292, 263)},
        {kUnnamedControl, ControlKind::StaticText, u"ファイル名"_s, QRect(18, 25, 46, 12)},
        {kFileNameId, ControlKind::ComboBox, {}, QRect(68, 22, 150, 120),
            ControlFlag::EditableCombo | ControlFlag::Sorted},
        {kPreviewId, ControlKind::StaticText, {}, QRect(18, 44, 270, 216), ControlFlag::Border},
    };
    return t;
}

QString CPrtPG1::noPictureText()
{
    return u"壁紙が選択されていません。"_s;
}

void CPrtPG1::setFolders(const QString& wallpaperFolder, const QString& defaultFolder)
{
    m_wallpaperFolder = wallpaperFolder;
    m_defaultFolder = defaultFolder;
    m_previewLoaded = false;
}

QStringList CPrtPG1::pictureNames(const QString& wallpaperFolder, const QString& defaultFolder)
{
    return jpegNames(wallpaperFolder) + jpegNames(defaultFolder);
}

QComboBox* CPrtPG1::fileNameBox() const
{
    return control<QComboBox>(kFileNameId);
}

QWidget* CPrtPG1::previewFrame() const
{
    return widget(kPreviewId);
}

QImage CPrtPG1::previewPicture(const QString& name) const
{
    QImage picture = loadPicture(m_wallpaperFolder + name);
    if (picture.isNull())
        picture = loadPicture(m_defaultFolder + name);
    return picture;
}

void CPrtPG1::OnInitDialog()
{
    useLargerFont({form().widgets().value(kFileNameLabelIndex), fileNameBox()});

    const QStringList names = pictureNames(m_wallpaperFolder, m_defaultFolder);
    QComboBox* box = fileNameBox();
    box->clear();
    // A single picture is not offered as a list: the edit field already can name it.
    if (names.size() >= 2)
        box->addItems(names);
    // Filling the list selects its first entry; the edit field shows the setting instead.
    box->setCurrentIndex(-1);
    box->setEditText(m_settings.viewBackground);
    m_chosenName = m_settings.viewBackground;
    previewFrame()->update();
}

void CPrtPG1::OnApply()
{
    m_settings.viewBackground = fileNameBox()->currentText();
    redrawOwner();
    SetModified(false);
}

bool CPrtPG1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == previewFrame() && event->type() == QEvent::Paint) {
        paintPreview(previewFrame());
        return true;
    }
    return PropertyPage::eventFilter(watched, event);
}

const QImage& CPrtPG1::cachedPreview(const QString& name)
{
    if (!m_previewLoaded || name != m_previewName) {
        m_previewName = name;
        m_preview = previewPicture(name);
        m_previewLoaded = true;
    }
    return m_preview;
}

void CPrtPG1::paintPreview(QWidget* frame)
{
    QPainter painter(frame);
    const QRect area = frame->rect();
    const QImage& picture = cachedPreview(fileNameBox()->currentText());
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, picture);
        return;
    }
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setFont(frame->font());
    painter.setPen(frame->palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignCenter, noPictureText());
}

} // namespace lexfolio
