#pragma once

#include "Lexfolio/PropertyPage.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
struct UserSettings;

namespace lexfolio {

// Options page "音楽": the sounds for right and wrong answers, the four reading-aloud switches
// and the speech volume and rate.
class CPrtPG2 final : public PropertyPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPrtPG2)

public:
    static constexpr int kTemplateId = 324;
    static constexpr int kRightLabelId = 1025;
    static constexpr int kFalseLabelId = 1026;
    static constexpr int kRightSoundId = 1039;
    static constexpr int kFalseSoundId = 1040;
    static constexpr int kWordId = 1049;
    static constexpr int kMeaningId = 1050;
    static constexpr int kExampleId = 1051;
    static constexpr int kTranslationId = 1052;
    static constexpr int kVolumeId = 1053;
    static constexpr int kRateId = 1054;
    static constexpr int kVolumeLabelId = 1055;
    static constexpr int kRateLabelId = 1056;

    explicit CPrtPG2(UserSettings& settings, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();

    // The sound folder, ending with '/'.
    void setSoundFolder(const QString& folder) { m_soundFolder = folder; }
    // The "*.wav" file names of a folder.
    static QStringList soundNames(const QString& folder);

    QComboBox* soundBox(int id) const;
    QCheckBox* switchBox(int id) const;
    QSlider* trackBar(int id) const;
    QLabel* trackLabel(int id) const;

    void OnApply() override;

protected:
    void OnInitDialog() override;

private:
    void showPosition(int trackBarId);

    UserSettings& m_settings;
    QString m_soundFolder;
    // The names last taken from the lists, or the settings.
    QString m_chosenRight;
    QString m_chosenFalse;
};

} // namespace lexfolio
