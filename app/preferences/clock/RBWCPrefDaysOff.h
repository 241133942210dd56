#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"
#include "platform/core/Date.h"

#include <QVariantMap>
#include <optional>

class QXTextField;
class QXDatePicker;
class QXSegmentedControl;

// The Days Off tab of a clock on Earth: its weekly days off (one segment per weekday) and its
// named holidays (a name per picked day). A holiday name being typed is kept before the picked
// day changes, and when the field's editing ends.
class RBWCPrefDaysOff : public RBPrefCommonViewGeneric {
    Q_OBJECT
    Q_PROPERTY(QString weeklyDaysOff READ weeklyDaysOff WRITE setWeeklyDaysOff)
    Q_PROPERTY(QVariantMap customHolidays READ customHolidays WRITE setCustomHolidays)
public:
    explicit RBWCPrefDaysOff(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;
    // The weekday segments and the date picker keep the size their texts need at every text size.
    void qxUINeedRefreshDueToDynamicFont() override;

    QString weeklyDaysOff() const { return m_weeklyDaysOff; }
    void setWeeklyDaysOff(const QString& value);
    QVariantMap customHolidays() const { return m_customHolidays.value_or(QVariantMap()); }
    void setCustomHolidays(const QVariantMap& value);
    platform::Date dateValue() const { return m_dateValue; }
    QString prevHoliday() const { return m_prevHoliday; }

    void actionSelectSegment();
    // The picker moved: keep the pending name of the day left, then show the new day's.
    void changeDate();
    void commitHoliday();

    QXSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QXDatePicker* datePicker() const { return m_datePicker; }
    QXTextField* labelHolidayDate() const { return m_labelHolidayDate; }

private:
    QString holidayKey() const;
    QString m_weeklyDaysOff;
    std::optional<QVariantMap> m_customHolidays;
    platform::Date m_dateValue;
    QString m_prevHoliday;
    QXSegmentedControl* m_segmentedControl;
    QXDatePicker* m_datePicker;
    QXTextField* m_labelHolidayDate;
};
