#pragma once

#include "app/preferences/clock/QXBusinessHoursUnit.h"
#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

#include <QList>
#include <QVariantMap>

class QXButtonBusinessHour;

// The Business Hour tab of a clock: 24 hour rows in three columns of eight, two LEDs per hour,
// one per half hour. A click moves that LED to its next status and stores the clock's whole table
// once; the keys are the half hours' starts as "%0.1f" ("9.0", "9.5"), whatever the locale.
class RBWCPrefBusinessHours : public RBPrefCommonViewGeneric, public QXBusinessHoursUnitDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariantMap businessHours READ businessHours WRITE setBusinessHours)
public:
    explicit RBWCPrefBusinessHours(QWidget* parent = nullptr);
    ~RBWCPrefBusinessHours() override;

    void attachModelToView() override;
    void removeCustomControl() override;

    QVariantMap businessHours() const { return m_businessHours; }
    void setBusinessHours(const QVariantMap& value);
    void ledStatusChanged(QXBusinessHoursUnit* unit) override;

    const QList<QXBusinessHoursUnit*>& businessHoursViews() const { return m_units; }
    QXButtonBusinessHour* legendLed(int status) const { return m_legend.value(status); }

private:
    QVariantMap m_businessHours;
    QList<QXBusinessHoursUnit*> m_units;
    QList<QXButtonBusinessHour*> m_legend;
};
