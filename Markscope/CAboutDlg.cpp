#include "Markscope/CAboutDlg.h"

#include "gui/DialogService.h"

#include <QCoreApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

// The pictures are in markscope_app, a static library (see MarkscopeCommands.cpp).
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace {

DialogTemplate aboutTemplate()
{
    DialogTemplate t;
    t.id = CAboutDlg::kTemplateId;
    t.caption = u"バージョン情報 Markscope"_s;
    t.size = QSize(170, 62);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 9;
    t.controls = {
        {CAboutDlg::kIconId, ControlKind::Picture, {}, QRect(14, 14, 21, 20)},
        {CAboutDlg::kVersionId, ControlKind::StaticText, CAboutDlg::versionText(), QRect(42, 14, 122, 8)},
        {CAboutDlg::kCopyrightId, ControlKind::StaticText, CAboutDlg::copyrightText(), QRect(42, 26, 122, 8)},
        {TemplateDialog::kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(113, 41, 50, 14)},
    };
    return t;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : TemplateDialog(aboutTemplate(), parent)
{
    if (auto* icon = control<QLabel>(kIconId)) {
        const QSize room = icon->size();
        icon->setPixmap(programIcon().pixmap(QSize(32, 32).boundedTo(room.expandedTo(QSize(16, 16)))));
    }
}

int CAboutDlg::showAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    return execDialog(dialog);
}

QString CAboutDlg::versionText()
{
    return u"Markscope バージョン "_s + QCoreApplication::applicationVersion();
}

QString CAboutDlg::copyrightText()
{
    return u"Copyright © 2026 Tessel"_s;
}

QIcon CAboutDlg::programIcon()
{
    registerProgramArt();
    QIcon icon;
    icon.addFile(u":/art/markscope_32.png"_s, QSize(32, 32));
    icon.addFile(u":/art/markscope_48.png"_s, QSize(48, 48));
    return icon;
}
