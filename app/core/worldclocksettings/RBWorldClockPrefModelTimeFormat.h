#pragma once

#include "app/core/support/ZVTimeFormatOptions.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

// The "Time Format" tab of a clock: its own override of the global display options, kept in the
// record's "customTimeFormat". This model owns bits 4 (24-hour), 5 (AM/PM), 14 (Unix time),
// 15 (override on), 16 (seconds) and 17 (Mars sol date) of that word; a save replaces only those
// bits of the word the record holds at that moment, so a change made in the Mars tab survives.
class RBWorldClockPrefModelTimeFormat : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(
        quint32 clockTimeAndDateOption READ clockTimeAndDateOption NOTIFY clockTimeAndDateOptionChanged)
    Q_PROPERTY(qint64 custom READ custom WRITE setCustom NOTIFY customChanged)
    Q_PROPERTY(qint64 use24h READ use24h WRITE setUse24h NOTIFY use24hChanged)
    Q_PROPERTY(qint64 showAMPM READ showAMPM WRITE setShowAMPM NOTIFY showAMPMChanged)
    Q_PROPERTY(qint64 showUnix READ showUnix WRITE setShowUnix NOTIFY showUnixChanged)
    Q_PROPERTY(qint64 showSeconds READ showSeconds WRITE setShowSeconds NOTIFY showSecondsChanged)
    Q_PROPERTY(qint64 showMarSolDate READ showMarSolDate WRITE setShowMarSolDate NOTIFY showMarSolDateChanged)
    Q_PROPERTY(
        qint64 customisEnabled READ customisEnabled WRITE setCustomisEnabled NOTIFY customisEnabledChanged)
    Q_PROPERTY(
        qint64 use24hisEnabled READ use24hisEnabled WRITE setUse24hisEnabled NOTIFY use24hisEnabledChanged)
    Q_PROPERTY(qint64 showAMPMisEnabled READ showAMPMisEnabled WRITE setShowAMPMisEnabled NOTIFY
            showAMPMisEnabledChanged)
    Q_PROPERTY(qint64 showUnixisEnabled READ showUnixisEnabled WRITE setShowUnixisEnabled NOTIFY
            showUnixisEnabledChanged)
    Q_PROPERTY(qint64 showSecondsisEnabled READ showSecondsisEnabled WRITE setShowSecondsisEnabled NOTIFY
            showSecondsisEnabledChanged)
    Q_PROPERTY(qint64 showMarSolDateisEnabled READ showMarSolDateisEnabled WRITE setShowMarSolDateisEnabled
            NOTIFY showMarSolDateisEnabledChanged)
    Q_PROPERTY(
        bool showUnixisHidden READ showUnixisHidden WRITE setShowUnixisHidden NOTIFY showUnixisHiddenChanged)

public:
    // The bits of the clock's own word this tab sets.
    static constexpr quint32 ownedBits = ZVTimeFormatOptions::Use24Hour | ZVTimeFormatOptions::ShowAMPM
        | ZVTimeFormatOptions::UnixTime | ZVTimeFormatOptions::ClockOverrideActive
        | ZVTimeFormatOptions::ShowSecondsOverride | ZVTimeFormatOptions::MarsSolDate;

    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;
    // Every choice off, only the override choice enabled.
    void enableAllByDefault();
    // Sets the choices from the record's word; a word with several styles keeps the first of
    // 24-hour, AM/PM, Unix time, Mars sol date (Unix time with Mars sol date keeps the latter).
    void loadTimeAndDatePreferences();
    // Stores the owned bits into the record unless nothing changed; nothing while loading.
    void saveClockTimeAndDateOption();

    quint32 clockTimeAndDateOption() const { return m_clockTimeAndDateOption; }
    quint32 lastClockTimeAndDateOptionSaved() const { return m_lastClockTimeAndDateOptionSaved; }

    qint64 custom() const { return m_custom; }
    // Turns the override on or off; the other choices can be changed only while it is on.
    void setCustom(qint64 value);
    qint64 use24h() const { return m_use24h; }
    void setUse24h(qint64 value);
    qint64 showAMPM() const { return m_showAMPM; }
    void setShowAMPM(qint64 value);
    qint64 showUnix() const { return m_showUnix; }
    // Turning Unix time on turns 24-hour and AM/PM off but leaves the Mars sol date.
    void setShowUnix(qint64 value);
    qint64 showSeconds() const { return m_showSeconds; }
    void setShowSeconds(qint64 value);
    qint64 showMarSolDate() const { return m_showMarSolDate; }
    void setShowMarSolDate(qint64 value);

    qint64 customisEnabled() const { return m_customisEnabled; }
    void setCustomisEnabled(qint64 value)
    {
        setValue(m_customisEnabled, value, &RBWorldClockPrefModelTimeFormat::customisEnabledChanged);
    }
    qint64 use24hisEnabled() const { return m_use24hisEnabled; }
    void setUse24hisEnabled(qint64 value)
    {
        setValue(m_use24hisEnabled, value, &RBWorldClockPrefModelTimeFormat::use24hisEnabledChanged);
    }
    qint64 showAMPMisEnabled() const { return m_showAMPMisEnabled; }
    void setShowAMPMisEnabled(qint64 value)
    {
        setValue(m_showAMPMisEnabled, value, &RBWorldClockPrefModelTimeFormat::showAMPMisEnabledChanged);
    }
    qint64 showUnixisEnabled() const { return m_showUnixisEnabled; }
    void setShowUnixisEnabled(qint64 value)
    {
        setValue(m_showUnixisEnabled, value, &RBWorldClockPrefModelTimeFormat::showUnixisEnabledChanged);
    }
    qint64 showSecondsisEnabled() const { return m_showSecondsisEnabled; }
    void setShowSecondsisEnabled(qint64 value)
    {
        setValue(
            m_showSecondsisEnabled, value, &RBWorldClockPrefModelTimeFormat::showSecondsisEnabledChanged);
    }
    qint64 showMarSolDateisEnabled() const { return m_showMarSolDateisEnabled; }
    void setShowMarSolDateisEnabled(qint64 value)
    {
        setValue(m_showMarSolDateisEnabled, value,
            &RBWorldClockPrefModelTimeFormat::showMarSolDateisEnabledChanged);
    }
    bool showUnixisHidden() const { return m_showUnixisHidden; }
    void setShowUnixisHidden(bool value);

signals:
    void clockTimeAndDateOptionChanged();
    void customChanged();
    void use24hChanged();
    void showAMPMChanged();
    void showUnixChanged();
    void showSecondsChanged();
    void showMarSolDateChanged();
    void customisEnabledChanged();
    void use24hisEnabledChanged();
    void showAMPMisEnabledChanged();
    void showUnixisEnabledChanged();
    void showSecondsisEnabledChanged();
    void showMarSolDateisEnabledChanged();
    void showUnixisHiddenChanged();

private:
    void setValue(qint64& field, qint64 value, void (RBWorldClockPrefModelTimeFormat::*changed)());
    // Stores a choice and its bit in the word.
    void setChoice(
        qint64& field, qint64 value, quint32 bit, void (RBWorldClockPrefModelTimeFormat::*changed)());
    void setWord(quint32 word);

    quint32 m_clockTimeAndDateOption = 0;
    quint32 m_lastClockTimeAndDateOptionSaved = 0;
    qint64 m_custom = 0;
    qint64 m_use24h = 0;
    qint64 m_showAMPM = 0;
    qint64 m_showUnix = 0;
    qint64 m_showSeconds = 0;
    qint64 m_showMarSolDate = 0;
    qint64 m_customisEnabled = 0;
    qint64 m_use24hisEnabled = 0;
    qint64 m_showAMPMisEnabled = 0;
    qint64 m_showUnixisEnabled = 0;
    qint64 m_showSecondsisEnabled = 0;
    qint64 m_showMarSolDateisEnabled = 0;
    bool m_showUnixisHidden = false;
};
