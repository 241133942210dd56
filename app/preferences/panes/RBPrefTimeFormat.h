#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"
#include "app/statusitem/ZVMenubarManager.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RBPrefAdvancedPanel;
class RBPrefExportFormat;

// The Time Format pane: kind of clock, what the clocks show, and a custom date format; the copy
// formats are in its advanced panel.
class RBPrefTimeFormat : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 digitalAnalogTimeSettingDigital READ digitalAnalogTimeSettingDigital WRITE
            setDigitalAnalogTimeSettingDigital)
    Q_PROPERTY(qint64 digitalAnalogTimeSettingAnalog READ digitalAnalogTimeSettingAnalog WRITE
            setDigitalAnalogTimeSettingAnalog)
    Q_PROPERTY(qint64 digitalAnalogTimeSettingNone READ digitalAnalogTimeSettingNone WRITE
            setDigitalAnalogTimeSettingNone)
    Q_PROPERTY(bool customFormatDateFieldisHidden READ customFormatDateFieldisHidden WRITE
            setCustomFormatDateFieldisHidden)
public:
    explicit RBPrefTimeFormat(QWidget* parent = nullptr);
    ~RBPrefTimeFormat() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 digitalAnalogTimeSettingDigital() const { return m_digital; }
    void setDigitalAnalogTimeSettingDigital(qint64 value);
    qint64 digitalAnalogTimeSettingAnalog() const { return m_analog; }
    void setDigitalAnalogTimeSettingAnalog(qint64 value);
    qint64 digitalAnalogTimeSettingNone() const { return m_none; }
    void setDigitalAnalogTimeSettingNone(qint64 value);
    bool customFormatDateFieldisHidden() const { return m_customHidden; }
    void setCustomFormatDateFieldisHidden(bool hidden);
    void togglePopOverCustomHelp();
    bool isHelpShown() const;
    // The advanced panel (the copy formats) as a sheet on the settings window, and its end.
    void actionOpenDateTimeAdvanced();
    void acionCloseDateTimeAdvanced();

    RBPrefRadioButton* btnDigitalAnalogTimeSettingDigital = nullptr;
    RBPrefRadioButton* btnDigitalAnalogTimeSettingAnalog = nullptr;
    RBPrefRadioButton* btnDigitalAnalogTimeSettingNone = nullptr;
    RBPrefCheckBox* btnDisplayTimeWithSeconds = nullptr;
    RBPrefCheckBox* btnFlashTimeSeparators = nullptr;
    RBPrefCheckBox* btnUse24h = nullptr;
    RBPrefCheckBox* btnShowAMPM = nullptr;
    RBPrefCheckBox* btnHideTimeSeparators = nullptr;
    RBPrefCheckBox* btnShowMilitaryTimeZone = nullptr;
    RBPrefCheckBox* btnShowDayOfTheWeek = nullptr;
    RBPrefCheckBox* btnShowDate = nullptr;
    RBPrefCheckBox* btnShowDateAsIcon = nullptr;
    RBPrefCheckBox* btnShowWeek = nullptr;
    RBPrefCheckBox* btnShowWeekAsIcon = nullptr;
    RBPrefCheckBox* btnShowCityName = nullptr;
    RBPrefCheckBox* btnCustomFormatDate = nullptr;
    RBPrefPopUp* btnShowDateAsIconType = nullptr;
    QLineEdit* customFormatDateField = nullptr;
    QToolButton* customFormatDateHelpButton = nullptr;
    RBPrefExportFormat* exportFormatView = nullptr;
    RBPrefAdvancedPanel* advancedPanel = nullptr;
    QPushButton* btnAdvanced = nullptr;
    // The check box that puts a menu-bar module in the menu bar; null for a module without one.
    RBPrefCheckBox* moduleCheckBox(const QString& identifier) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<RBPrefBinding> bindings() const;
    void setCustomControlsEnabled(bool enabled);

    qint64 m_digital = 0;
    qint64 m_analog = 0;
    qint64 m_none = 0;
    bool m_customHidden = false;
    QLabel* m_customCaption = nullptr;
    // One per module of the menu-bar table that has a check box, in the table's order.
    struct ModuleCheckBox {
        const ZVMenubarManager::Module* module;
        RBPrefCheckBox* box;
    };
    std::vector<ModuleCheckBox> m_moduleCheckBoxes;
    QLabel* m_styleCaption = nullptr;
    QWidget* m_help = nullptr;
};
