#pragma once

#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

// The "General" tab of a clock: whether the calendar shows its days off, whether it is the
// reference clock of the menu bar (each true on one clock at most), and the name the user gave it.
class RBWorldClockPrefModelGeneral : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 isShowDaysOff READ isShowDaysOff WRITE setIsShowDaysOff NOTIFY isShowDaysOffChanged)
    Q_PROPERTY(
        qint64 isCityInMenubar READ isCityInMenubar WRITE setIsCityInMenubar NOTIFY isCityInMenubarChanged)
    Q_PROPERTY(QString cityAliasName READ cityAliasName WRITE setCityAliasName NOTIFY cityAliasNameChanged)

public:
    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;

    qint64 isShowDaysOff() const { return m_isShowDaysOff; }
    // Stores it, clears "ShowDaysOff" on every other clock when set, saves.
    void setIsShowDaysOff(qint64 value);
    qint64 isCityInMenubar() const { return m_isCityInMenubar; }
    // Stores it, clears "ShowInMenuBar" on every other clock when set, saves.
    void setIsCityInMenubar(qint64 value);
    QString cityAliasName() const { return m_cityAliasName; }
    // A null name is stored as the empty string.
    void setCityAliasName(const QString& value);

signals:
    void isShowDaysOffChanged();
    void isCityInMenubarChanged();
    void cityAliasNameChanged();

private:
    void setUniqueFlag(
        qint64& field, qint64 value, const char* key, void (RBWorldClockPrefModelGeneral::*changed)());

    qint64 m_isShowDaysOff = 0;
    qint64 m_isCityInMenubar = 0;
    QString m_cityAliasName;
};
