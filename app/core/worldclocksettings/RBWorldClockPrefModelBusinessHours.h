#pragma once

#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

#include <QVariantMap>

// The "Business Hour" tab of a clock: its table of 48 half-hour statuses ("WorkingHours").
class RBWorldClockPrefModelBusinessHours : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(
        QVariantMap businessHours READ businessHours WRITE setBusinessHours NOTIFY businessHoursChanged)

public:
    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;

    QVariantMap businessHours() const { return m_businessHours; }
    // Stores the table into the record and saves.
    void setBusinessHours(const QVariantMap& value);

signals:
    void businessHoursChanged();

private:
    QVariantMap m_businessHours;
};
