#include "Lexfolio/CDlgUserRec.h"

#include "core/learners/LearnerName.h"
#include "gui/MessageService.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <limits>

using namespace Qt::StringLiterals;

namespace lexfolio {

const QColor CDlgUserRec::EditBackground = QColor(255, 255, 128);
const QColor CDlgUserRec::StaticBackground = QColor(249, 208, 226);

CDlgUserRec::CDlgUserRec(Mode mode, QWidget* parent)
    : TemplateDialog(fittingTemplate(), parent)
    , m_mode(mode)
    , m_background(u":/art/userrec_bg.png"_s)
{
    control<QLabel>(kModeTextId)->setText(modeText(mode));
    // The dialog is its picture's size: no strip of plain background below or beside it.
    // The form takes the largest font up to its own at which it fits the picture.
    if (!m_background.isNull())
        setFixedSize(m_background.size());

    for (QWidget* w : form().widgets()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // No length limit of the dialog's own; the name checks set the real bounds.
            edit->setMaxLength(std::numeric_limits<int>::max());
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, EditBackground);
            edit->setPalette(p);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, StaticBackground);
            // Dark text on the pink boxes in every look, dark ones included.
            p.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
            p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
            label->setPalette(p);
            label->setAutoFillBackground(true);
        }
    }
}

DialogTemplate CDlgUserRec::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"ユーザー登録、更新"_s;
    t.size = QSize(284, 256);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls.append({kModeTextId, ControlKind::StaticText, u"登録、更新"_s, QRect(14, 12, 256, 28)});

    static constexpr std::array<const char16_t*, UserProfile::kFieldCount> kLabels = {
        u"氏名、FirstName＊", u"MiddleName", u"姓名、FamilyName＊", u"学校名、会社名", u"学年、部署", u"クラス、課"};
    for (int i = 0; i < UserProfile::kFieldCount; ++i) {
        const int y = 50 + 24 * i;
        t.controls.append({kUnnamedControl, ControlKind::StaticText,
            QString::fromUtf16(kLabels[static_cast<std::size_t>(i)]), QRect(24, y + 2, 96, 12)});
        t.controls.append({fieldId(i), ControlKind::Edit, QString(), QRect(126, y, 138, 16)});
    }
    t.controls.append({kUnnamedControl, ControlKind::StaticText, u"＊の箇所は必須です。"_s, QRect(24, 196, 160, 12)});
    t.controls.append({kOkId, ControlKind::DefaultButton, u"OK"_s, QRect(204, 226, 60, 18)});
    t.controls.append({kCancelId, ControlKind::Button, u"キャンセル"_s, QRect(136, 226, 60, 18), ControlFlag::Hidden});
    return t;
}

DialogTemplate CDlgUserRec::fittingTemplate()
{
    DialogTemplate t = dialogTemplate();
    const QSize picture = QImage(u":/art/userrec_bg.png"_s).size();
    if (!picture.isEmpty())
        t.pointSize = fittingPointSize(t, picture);
    return t;
}

QString CDlgUserRec::modeText(Mode mode)
{
    return mode == Mode::New ? u"● ユーザーのデータ登録を行います。（後から変更も可能です。）"_s
                             : u"● ユーザーのデータ更新を行います。氏名もしくは姓名を変更すると新規登録となります。"_s;
}

void CDlgUserRec::setVisible(bool visible)
{
    const bool opening = visible && !isVisible();
    if (opening) {
        m_closedByCloseBox = false;
        for (int i = 0; i < UserProfile::kFieldCount; ++i)
            control<QLineEdit>(fieldId(i))->setText(m_profile.field(i));
    }
    TemplateDialog::setVisible(visible);
    if (opening)
        control<QLineEdit>(kFirstNameId)->setFocus(Qt::OtherFocusReason);
}

void CDlgUserRec::okPressed()
{
    UserProfile typed;
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        typed.field(i) = control<QLineEdit>(fieldId(i))->text();
    // The names become the profile file's name, the record folder and the settings section.
    if (const QString problem = learnerProfileProblem(typed); !problem.isEmpty()) {
        showMessage(problem, MessageIcon::Warning);
        return;
    }
    if (!m_dataFolder.isEmpty()) {
        const Result<QString> keyClash = learnerKeyClash(m_dataFolder, typed);
        showMessages(keyClash.messages);
        if (!keyClash.value.isEmpty()) {
            showMessage(keyClash.value, MessageIcon::Warning);
            return;
        }
        // Records and settings are kept per first name: a learner who keeps theirs is not asked.
        const bool newFirstName = m_mode == Mode::New || !m_current || m_current->firstName != typed.firstName;
        const QString ownKey = m_mode == Mode::Update && m_current ? UserKey(*m_current) : QString();
        const Result<QString> nameClash = newFirstName ? learnerFirstNameClash(m_dataFolder, typed, ownKey)
                                                       : Result<QString>();
        showMessages(nameClash.messages);
        if (!nameClash.value.isEmpty()) {
            showMessage(nameClash.value, MessageIcon::Warning);
            return;
        }
    }
    m_profile = typed;
    accept();
}

void CDlgUserRec::closeEvent(QCloseEvent* event)
{
    // Esc and the buttons end the dialog without a close event; only the window's own close
    // request comes here.
    if (isVisible())
        m_closedByCloseBox = true;
    TemplateDialog::closeEvent(event);
}

void CDlgUserRec::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

} // namespace lexfolio
