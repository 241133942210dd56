#pragma once

#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

#include <QString>
#include <QVariantMap>

// The "Days Off" tab of a clock: its weekly days off ("Weekly_Days_Off", weekday numbers separated
// by commas) and its named holidays ("CustomHolidays", day key to name).
class RBWorldClockPrefModelDaysOff : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(QString weeklyDaysOff READ weeklyDaysOff WRITE setWeeklyDaysOff NOTIFY weeklyDaysOffChanged)
    Q_PROPERTY(
        QVariantMap customHolidays READ customHolidays WRITE setCustomHolidays NOTIFY customHolidaysChanged)

public:
    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;

    QString weeklyDaysOff() const { return m_weeklyDaysOff; }
    // Stores the text; a null text removes the key. Saves.
    void setWeeklyDaysOff(const QString& value);
    QVariantMap customHolidays() const { return m_customHolidays; }
    void setCustomHolidays(const QVariantMap& value);

signals:
    void weeklyDaysOffChanged();
    void customHolidaysChanged();

private:
    QString m_weeklyDaysOff;
    QVariantMap m_customHolidays;
};
