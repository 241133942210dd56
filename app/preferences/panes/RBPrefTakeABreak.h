#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"

#include <functional>

class QLabel;
class QPushButton;
class QXTakeABreakCustom;
class RBPrefAdvancedPanel;

// The Take a Break pane: the break timer in the menu bar, the Pomodoro cycle, the lengths of work
// and breaks (a preset or a custom number of minutes), how breaks show and the sounds at their
// ends. Its advanced panel holds the smart restart, the enforce mode, the quote category and the
// quotes import.
class RBPrefTakeABreak : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 isPomodoroStyleUsed READ isPomodoroStyleUsed WRITE setIsPomodoroStyleUsed)
    Q_PROPERTY(qint64 workDuration READ workDuration WRITE setWorkDuration)
    Q_PROPERTY(qint64 shortBreak READ shortBreak WRITE setShortBreak)
    Q_PROPERTY(qint64 longBreak READ longBreak WRITE setLongBreak)
    Q_PROPERTY(qint64 customWorkDuration READ customWorkDuration WRITE setCustomWorkDuration)
    Q_PROPERTY(
        qint64 customShortBreakDuration READ customShortBreakDuration WRITE setCustomShortBreakDuration)
    Q_PROPERTY(qint64 customLongBreakBreakDuration READ customLongBreakBreakDuration WRITE
            setCustomLongBreakBreakDuration)
public:
    static constexpr qint64 customTag = 10;

    // `importQuoteView` is placed under the quote choice in the advanced panel; the pane gives it
    // its model.
    explicit RBPrefTakeABreak(RBPrefViewGeneric* importQuoteView, QWidget* parent = nullptr);
    ~RBPrefTakeABreak() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 isPomodoroStyleUsed() const { return m_pomodoro; }
    void setIsPomodoroStyleUsed(qint64 value);
    qint64 workDuration() const { return m_work; }
    void setWorkDuration(qint64 value);
    qint64 shortBreak() const { return m_short; }
    void setShortBreak(qint64 value);
    qint64 longBreak() const { return m_long; }
    void setLongBreak(qint64 value);
    qint64 customWorkDuration() const { return m_customWork; }
    void setCustomWorkDuration(qint64 value);
    qint64 customShortBreakDuration() const { return m_customShort; }
    void setCustomShortBreakDuration(qint64 value);
    qint64 customLongBreakBreakDuration() const { return m_customLong; }
    void setCustomLongBreakBreakDuration(qint64 value);

    void loadPopUpTranslatedItems();
    void fillItemsInPopUpMenu(const QStringList& names, RBPrefPopUp* popUp);
    void changeSoundWork();
    void changeSoundBreak();
    // The advanced panel as a sheet on the settings window, and its end.
    void actionOpenDateTimeAdvanced();
    void acionCloseDateTimeAdvanced();
    // The sound names the pop-ups list (the desktop's, sorted) and what plays one; tests give
    // their own before the model.
    void setSystemSounds(const QStringList& sounds) { m_sounds = sounds; }
    void setSoundPlayer(std::function<void(const QString&)> player) { m_play = std::move(player); }

    RBPrefCheckBox* btnShowInMenu = nullptr;
    RBPrefCheckBox* btnPomodoroStyle = nullptr;
    RBPrefCheckBox* btnSmartMode = nullptr;
    RBPrefCheckBox* btnEnforceMode = nullptr;
    RBPrefPopUp* btnWorkDuration = nullptr;
    RBPrefPopUp* btnShortBreakDuration = nullptr;
    RBPrefPopUp* btnLongBreakDuration = nullptr;
    RBPrefPopUp* btnLongBreakAfter = nullptr;
    RBPrefPopUp* btnShortBreakStyle = nullptr;
    RBPrefPopUp* btnLongBreakStyle = nullptr;
    RBPrefPopUp* btnEndWorkSound = nullptr;
    RBPrefPopUp* btnEndBreakSound = nullptr;
    RBPrefPopUp* btnQuotesStyle = nullptr;
    QLabel* labelLongBreakAfter = nullptr;
    QLabel* labelLongBreakDuration = nullptr;
    QLabel* labelLongBreakStyle = nullptr;
    QXTakeABreakCustom* labelCustomWorkDuration = nullptr;
    QXTakeABreakCustom* labelCustomShortDuration = nullptr;
    QXTakeABreakCustom* labelCustomLongDuration = nullptr;
    RBPrefViewGeneric* importQuoteView = nullptr;
    RBPrefAdvancedPanel* advancedPanel = nullptr;
    QPushButton* btnAdvanced = nullptr;

private:
    QList<RBPrefBinding> bindings() const;
    void playSoundAt(qint64 index);

    qint64 m_pomodoro = 0;
    qint64 m_work = 0;
    qint64 m_short = 0;
    qint64 m_long = 0;
    qint64 m_customWork = -1;
    qint64 m_customShort = -1;
    qint64 m_customLong = -1;
    QStringList m_sounds;
    std::function<void(const QString&)> m_play;
};
