/*
 * Lets the learner choose the sounds for right and wrong answers, what is read aloud, and the
 * volume and rate of the reading. The constructor sets up the controls and wires them to mark the
 * page as changed; OnInitDialog then fills them from the settings the page holds by reference.
 * Edits stay in the controls until OnApply writes them back to those settings. The sound folder
 * has to be known before OnInitDialog runs, because the file names are read there.
 */
#include "Lexfolio/CPrtPG2.h"

#include "core/learners/UserSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace lexfolio {

namespace {

struct TrackBarSetup
{
    int id;
    int minimum;
    int maximum;
    int step; // tick frequency, page size and line size alike
};
// A step of 10 over 0 to 100 gives the volume bar 11 ticks, a step of 1 over -10 to 10 gives the
// rate bar 21.
constexpr TrackBarSetup kTrackBars[] = {
    {CPrtPG2::kVolumeId, 0, 100, 10},
    {CPrtPG2::kRateId, -10, 10, 1},
};

constexpr int kSwitchIds[] = {CPrtPG2::kWordId, CPrtPG2::kMeaningId, CPrtPG2::kExampleId, CPrtPG2::kTranslationId};

// Maps a check box to the setting it edits, so that loading and applying share one table. The
// default case stands for kTranslationId, so call this only with ids from kSwitchIds: a foreign id
// would quietly reach the translation setting.
int UserSettings::*switchMember(int id)
{
    switch (id) {
    case CPrtPG2::kWordId:
        return &UserSettings::speechWordEN;
    case CPrtPG2::kMeaningId:
        return &UserSettings::speechWordJP;
    case CPrtPG2::kExampleId:
        return &UserSettings::speechWordExam;
    default:
        return &UserSettings::speechWordTrans;
    }
}

} // namespace

CPrtPG2::CPrtPG2(UserSettings& settings, QWidget* parent)
    : PropertyPage(dialogTemplate(), parent)
    , m_settings(settings)
{
    // Opening a list selects the entry that matches the edit field: only another name counts.
    for (const int id : {kRightSoundId, kFalseSoundId}) {
        // The signal comes only from the user's choice, not from the calls that fill the box. With
        // "a.wav" chosen, picking "a.wav" again changes nothing, while "b.wav" is remembered and
        // marks the page.
        connect(soundBox(id), &QComboBox::activated, this, [this, id](int) {
            QString& chosen = id == kRightSoundId ? m_chosenRight : m_chosenFalse;
            if (soundBox(id)->currentText() != chosen) {
                chosen = soundBox(id)->currentText();
                SetModified();
            }
        });
    }
    // clicked, unlike toggled, stays silent on setChecked, so loading the settings does not mark
    // the page as changed.
    for (const int id : kSwitchIds)
        connect(switchBox(id), &QCheckBox::clicked, this, [this] { SetModified(); });
    for (const TrackBarSetup& bar : kTrackBars) {
        QSlider* slider = trackBar(bar.id);
        slider->setRange(bar.minimum, bar.maximum);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(bar.step);
        slider->setPageStep(bar.step);
        slider->setSingleStep(bar.step);
        // valueChanged also fires when OnInitDialog sets the value, which is why showPosition
        // checks initialized() before marking the page.
        connect(slider, &QSlider::valueChanged, this, [this, id = bar.id] { showPosition(id); });
    }
}

DialogTemplate CPrtPG2::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"音楽"_s;
    t.size = QSize(306, 277);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    const ControlFlags soundBoxFlags = ControlFlag::EditableCombo | ControlFlag::Sorted;
    // The captions above the two bars have ids because showPosition rewrites their text; the end
    // marks beside the bars stay fixed and need none.
    t.controls = {
        {kUnnamedControl, ControlKind::GroupBox, u"正解・不正解"_s, QRect(7, 7, 292, 64)},
        {kRightLabelId, ControlKind::StaticText, u"正解音"_s, QRect(18, 25, 52, 12)},
        {kRightSoundId, ControlKind::ComboBox, {}, QRect(74, 22, 160, 100), soundBoxFlags},
        {kFalseLabelId, ControlKind::StaticText, u"不正解音"_s, QRect(18, 48, 52, 12)},
        {kFalseSoundId, ControlKind::ComboBox, {}, QRect(74, 45, 160, 100), soundBoxFlags},
        {kUnnamedControl, ControlKind::GroupBox, u"読み上げ"_s, QRect(7, 80, 292, 190)},
        {kWordId, ControlKind::CheckBox, u"外国単語"_s, QRect(18, 96, 80, 14)},
        {kMeaningId, ControlKind::CheckBox, u"日本語"_s, QRect(110, 96, 80, 14)},
        {kExampleId, ControlKind::CheckBox, u"例文"_s, QRect(18, 116, 80, 14)},
        {kTranslationId, ControlKind::CheckBox, u"訳"_s, QRect(110, 116, 80, 14)},
        {kVolumeLabelId, ControlKind::StaticText, u"音量"_s, QRect(18, 142, 100, 12)},
        {kUnnamedControl, ControlKind::StaticText, u"小"_s, QRect(18, 161, 14, 10)},
        {kVolumeId, ControlKind::TrackBar, {}, QRect(34, 157, 236, 20)},
        {kUnnamedControl, ControlKind::StaticText, u"大"_s, QRect(274, 161, 14, 10)},
        {kRateLabelId, ControlKind::StaticText, u"速度"_s, QRect(18, 194, 100, 12)},
        {kUnnamedControl, ControlKind::StaticText, u"遅"_s, QRect(18, 213, 14, 10)},
        {kRateId, ControlKind::TrackBar, {}, QRect(34, 209, 236, 20)},
        {kUnnamedControl, ControlKind::StaticText, u"速"_s, QRect(274, 213, 14, 10)},
    };
    return t;
}

QStringList CPrtPG2::soundNames(const QString& folder)
{
    // QDir takes an empty path as the current directory, which would list unrelated files.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({u"*.wav"_s}, QDir::Files, QDir::Name);
}

QComboBox* CPrtPG2::soundBox(int id) const
{
    return control<QComboBox>(id);
}

QCheckBox* CPrtPG2::switchBox(int id) const
{
    return control<QCheckBox>(id);
}

QSlider* CPrtPG2::trackBar(int id) const
{
    return control<QSlider>(id);
}

QLabel* CPrtPG2::trackLabel(int id) const
{
    return control<QLabel>(id);
}

void CPrtPG2::OnInitDialog()
{
    useLargerFont({widget(kRightLabelId), widget(kFalseLabelId), widget(kRightSoundId), widget(kFalseSoundId),
        widget(kWordId), widget(kMeaningId), widget(kExampleId), widget(kTranslationId), widget(kVolumeLabelId),
        widget(kRateLabelId)});

    const QStringList names = soundNames(m_soundFolder);
    const std::pair<int, QString> boxes[] = {
        {kRightSoundId, m_settings.quizRight}, {kFalseSoundId, m_settings.quizFalse}};
    for (const auto& [id, current] : boxes) {
        QComboBox* box = soundBox(id);
        box->clear();
        // A lone file is not offered as a list; the edit field can still name it.
        if (names.size() >= 2)
            box->addItems(names);
        // Adding items to an empty box selects the first one. Clearing that selection lets the
        // edit field show the stored name, even if no such file is listed.
        box->setCurrentIndex(-1);
        box->setEditText(current);
    }
    m_chosenRight = m_settings.quizRight;
    m_chosenFalse = m_settings.quizFalse;

    // Only 1 counts as on. A stored 2 shows as unchecked, and applying then writes 0.
    for (const int id : kSwitchIds)
        switchBox(id)->setChecked(m_settings.*switchMember(id) == 1);

    // The slider clamps to its range: a stored volume of 150 shows as 100, and OnApply would store
    // 100.
    trackBar(kVolumeId)->setValue(m_settings.speechWordVolume);
    trackBar(kRateId)->setValue(m_settings.speechWordRate);
    // A position equal to the old one sends no change: label both bars now.
    showPosition(kVolumeId);
    showPosition(kRateId);
}

// Refreshes the caption of the bar and marks the page when the position differs from the stored
// setting. Moving the bar back to the stored value does not withdraw an earlier mark.
void CPrtPG2::showPosition(int trackBarId)
{
    const int position = trackBar(trackBarId)->value();
    if (trackBarId == kVolumeId) {
        trackLabel(kVolumeLabelId)->setText(u"音量：%1"_s.arg(position));
        if (initialized() && position != m_settings.speechWordVolume)
            SetModified();
    } else {
        trackLabel(kRateLabelId)->setText(u"速さ：%1"_s.arg(position));
        if (initialized() && position != m_settings.speechWordRate)
            SetModified();
    }
}

void CPrtPG2::OnApply()
{
    // currentText is the edit field's content, so a typed name is stored too, although typing
    // alone does not mark the page.
    m_settings.quizRight = soundBox(kRightSoundId)->currentText();
    m_settings.quizFalse = soundBox(kFalseSoundId)->currentText();
    for (const int id : kSwitchIds)
        m_settings.*switchMember(id) = switchBox(id)->isChecked() ? 1 : 0;
    m_settings.speechWordVolume = trackBar(kVolumeId)->value();
    m_settings.speechWordRate = trackBar(kRateId)->value();
    SetModified(false);
}

} // namespace lexfolio
