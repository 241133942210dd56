#pragma once

#include "app/core/support/ZVTimeFormatOptions.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

// The "Mars" tab of a clock on Mars: whether its own Mars display choice is on, and whether it
// shows local mean or local true solar time. This model owns bits 18 to 20 of the record's
// "customTimeFormat" and replaces only those when it saves.
class RBWorldClockPrefModelMars : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(
        quint32 clockTimeAndDateOption READ clockTimeAndDateOption NOTIFY clockTimeAndDateOptionChanged)
    Q_PROPERTY(qint64 marsCustom READ marsCustom WRITE setMarsCustom NOTIFY marsCustomChanged)
    Q_PROPERTY(qint64 marsLmst READ marsLmst WRITE setMarsLmst NOTIFY marsLmstChanged)
    Q_PROPERTY(qint64 marsLtst READ marsLtst WRITE setMarsLtst NOTIFY marsLtstChanged)
    Q_PROPERTY(qint64 marsCustomEnabled READ marsCustomEnabled WRITE setMarsCustomEnabled NOTIFY
            marsCustomEnabledChanged)
    Q_PROPERTY(
        qint64 marsLmstEnabled READ marsLmstEnabled WRITE setMarsLmstEnabled NOTIFY marsLmstEnabledChanged)
    Q_PROPERTY(
        qint64 marsLtstEnabled READ marsLtstEnabled WRITE setMarsLtstEnabled NOTIFY marsLtstEnabledChanged)

public:
    static constexpr quint32 ownedBits = ZVTimeFormatOptions::MarsOverrideActive
        | ZVTimeFormatOptions::MarsLocalMeanSolarTime | ZVTimeFormatOptions::MarsLocalTrueSolarTime;

    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;
    void saveClockTimeAndDateOption();

    quint32 clockTimeAndDateOption() const { return m_clockTimeAndDateOption; }
    qint64 marsCustom() const { return m_marsCustom; }
    void setMarsCustom(qint64 value);
    qint64 marsLmst() const { return m_marsLmst; }
    // Local mean solar time; turning it on turns local true solar time off.
    void setMarsLmst(qint64 value);
    qint64 marsLtst() const { return m_marsLtst; }
    // Local true solar time; turning it on turns local mean solar time off.
    void setMarsLtst(qint64 value);

    qint64 marsCustomEnabled() const { return m_marsCustomEnabled; }
    void setMarsCustomEnabled(qint64 value)
    {
        setValue(m_marsCustomEnabled, value, &RBWorldClockPrefModelMars::marsCustomEnabledChanged);
    }
    qint64 marsLmstEnabled() const { return m_marsLmstEnabled; }
    void setMarsLmstEnabled(qint64 value)
    {
        setValue(m_marsLmstEnabled, value, &RBWorldClockPrefModelMars::marsLmstEnabledChanged);
    }
    qint64 marsLtstEnabled() const { return m_marsLtstEnabled; }
    void setMarsLtstEnabled(qint64 value)
    {
        setValue(m_marsLtstEnabled, value, &RBWorldClockPrefModelMars::marsLtstEnabledChanged);
    }

signals:
    void clockTimeAndDateOptionChanged();
    void marsCustomChanged();
    void marsLmstChanged();
    void marsLtstChanged();
    void marsCustomEnabledChanged();
    void marsLmstEnabledChanged();
    void marsLtstEnabledChanged();

private:
    void setValue(qint64& field, qint64 value, void (RBWorldClockPrefModelMars::*changed)());
    void setChoice(qint64& field, qint64 value, quint32 bit, void (RBWorldClockPrefModelMars::*changed)());
    void setWord(quint32 word);

    quint32 m_clockTimeAndDateOption = 0;
    qint64 m_marsCustom = 0;
    qint64 m_marsLmst = 0;
    qint64 m_marsLtst = 0;
    qint64 m_marsCustomEnabled = 0;
    qint64 m_marsLmstEnabled = 0;
    qint64 m_marsLtstEnabled = 0;
};
