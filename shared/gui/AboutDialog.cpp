/*
 * Builds the About dialog from a template computed for the given program, then puts the program's
 * icon into the picture control. The texts are fixed when the dialog is constructed, so the
 * application version must be set before that.
 */
#include "gui/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

DialogTemplate aboutTemplate(const QString& programName)
{
    DialogTemplate t;
    t.id = AboutDialog::kTemplateId;
    t.caption = u"バージョン情報 "_s + programName;
    t.size = QSize(170, 62);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 9;
    t.controls = {
        {AboutDialog::kIconId, ControlKind::Picture, {}, QRect(14, 14, 21, 20)},
        {AboutDialog::kVersionId, ControlKind::StaticText, AboutDialog::versionText(programName),
            QRect(42, 14, 122, 8)},
        {AboutDialog::kCopyrightId, ControlKind::StaticText, AboutDialog::copyrightText(), QRect(42, 26, 122, 8)},
        {TemplateDialog::kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(113, 41, 50, 14)},
    };
    return t;
}

} // namespace

QIcon AboutProgram::icon() const
{
    // The pictures are read from the resource paths below, so they have to be registered first.
    // This runs at every call, so registerArt must bear being repeated.
    if (registerArt)
        registerArt();
    QIcon icon;
    icon.addFile(u":/art/"_s + artPrefix + u"_32.png"_s, QSize(32, 32));
    icon.addFile(u":/art/"_s + artPrefix + u"_48.png"_s, QSize(48, 48));
    return icon;
}

AboutDialog::AboutDialog(const AboutProgram& program, QWidget* parent)
    : TemplateDialog(aboutTemplate(program.name), parent)
{
    if (auto* label = control<QLabel>(kIconId)) {
        const QIcon icon = program.icon();
        const QSize room = label->size();
        // Each side of the picture is the label's, held between 16 and 32 pixels: a label of 40 ×
        // 10 asks for 32 × 16.
        label->setPixmap(icon.pixmap(QSize(32, 32).boundedTo(room.expandedTo(QSize(16, 16)))));
    }
}

QString AboutDialog::versionText(const QString& programName)
{
    return programName + u" バージョン "_s + QCoreApplication::applicationVersion();
}

QString AboutDialog::copyrightText()
{
    return u"Copyright © 2026 Tessel"_s;
}
