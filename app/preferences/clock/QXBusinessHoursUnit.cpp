/*
 * Shows one hour of the business-hours editor as a label and two half-hour buttons. setHour
 * derives from the hour the storage keys and the spoken times that the buttons carry. A click goes
 * through changeBusinessHour, which moves the button's status on and then tells the delegate, and
 * the delegate reads the result back from the row. Notices about time format, colours or
 * accessibility lead to forceHourLabelUpdate, until removeCustomControl ends both links.
 */
#include "app/preferences/clock/QXBusinessHoursUnit.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/preferences/clock/QXButtonBusinessHour.h"
#include "platform/core/NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>

QXBusinessHoursUnit::QXBusinessHoursUnit(int hour, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_first(new QXButtonBusinessHour(this))
    , m_second(new QXButtonBusinessHour(this))
{
    // The buttons speak the time themselves; the label would only repeat it.
    m_label->setAccessibleName(QString());
    m_label->setAlignment(
        (layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(3);
    // The stretch gives the label all spare width, so the two buttons stay together at the end of
    // the row.
    row->addWidget(m_label, 1);
    row->addSpacing(2);
    row->addWidget(m_first);
    row->addWidget(m_second);
    for (QXButtonBusinessHour* button : { m_first, m_second }) {
        button->setFixedSize(18, 18);
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeBusinessHour(button); });
    }
    setHour(hour);
    // Besides the 12/24-hour choice, the palette and the shapes without colour can change.
    for (const char* notice :
        { ZVNotices::forceUpdateWorldClockComplication, ZVNotices::accessibilityVisionChanged,
            ZVNotices::needRefreshDueToColor, ZVNotices::needRefresh })
        platform::NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(notice),
            [this](const platform::Notification&) { forceHourLabelUpdate(); });
}

QXBusinessHoursUnit::~QXBusinessHoursUnit()
{
    removeCustomControl();
}

// Falls back to 0, no options set, when there is no clock model.
quint32 QXBusinessHoursUnit::globalOptions()
{
    const RBPrefTimeFormatModel* clock = QXPreferencesModel::sharedInstance().clockModel();
    return clock ? clock->clockTimeAndDateOption() : 0;
}

// Hour 9 gives the first button the key for 9 and the second the key for 9.5. The statuses stay as
// they were, so whoever moves a row to another hour must set both LED colours again.
void QXBusinessHoursUnit::setHour(int hour)
{
    m_hour = hour;
    m_first->setTimeString(unitKeyFirstHalf());
    m_second->setTimeString(unitKeySecondHalf());
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    m_first->setReadableTimeString(
        formatter.stringWorkingHourTimeWithHourIntegerWithOptions(hour, globalOptions()));
    m_second->setReadableTimeString(
        formatter.stringWorkingHourTimeWithHourIntegerWithOptions(hour + 0.5f, globalOptions()));
    forceHourLabelUpdate();
}

QString QXBusinessHoursUnit::unitKeyFirstHalf() const
{
    return WorldClockRecord::workingHoursKeyForHours(m_hour);
}

QString QXBusinessHoursUnit::unitKeySecondHalf() const
{
    return WorldClockRecord::workingHoursKeyForHours(m_hour + 0.5);
}

qint32 QXBusinessHoursUnit::stateForKeyFirstHalf() const
{
    return m_first->ledcolor();
}

qint32 QXBusinessHoursUnit::stateForKeySecondHalf() const
{
    return m_second->ledcolor();
}

// Setting a status from code does not call the delegate, so filling the row from stored settings
// is not reported as a change by the user.
void QXBusinessHoursUnit::setFirstHalfHourLedcolor(qint32 status)
{
    m_first->setLedcolor(status);
}

void QXBusinessHoursUnit::setSecondHalfHourLedcolor(qint32 status)
{
    m_second->setLedcolor(status);
}

// Reads the format option afresh and rewrites the texts. The keys are left alone because they
// depend on the hour only.
void QXBusinessHoursUnit::forceHourLabelUpdate()
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    m_label->setText(formatter.stringWorkingHourTimeWithHourIntegerWithOptions(m_hour, globalOptions()));
    m_first->setReadableTimeString(
        formatter.stringWorkingHourTimeWithHourIntegerWithOptions(m_hour, globalOptions()));
    m_second->setReadableTimeString(
        formatter.stringWorkingHourTimeWithHourIntegerWithOptions(m_hour + 0.5f, globalOptions()));
    m_first->refreshLed();
    m_second->refreshLed();
}

void QXBusinessHoursUnit::changeBusinessHour(QXButtonBusinessHour* button)
{
    // The status moves first, so that the delegate finds the new value when it asks the row. It is
    // told which row changed, not which half.
    button->goToNextLedStatus();
    if (m_delegate)
        m_delegate->ledStatusChanged(this);
}

// The destructor runs this too, so it must bear being called twice. The observers hold a plain
// pointer to this row and have to go before it does; once the delegate is cleared, a click still
// changes the LED but is reported to nobody.
void QXBusinessHoursUnit::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_delegate = nullptr;
}
