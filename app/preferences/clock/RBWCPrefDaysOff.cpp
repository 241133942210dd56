/*
 * Edits a clock's weekly days off and named holidays and writes each change to its model. Bound
 * values come in through setWeeklyDaysOff() and setCustomHolidays(); the user's changes go out
 * through actionSelectSegment() and commitHoliday(). Three fields must stay in step on the holiday
 * side: m_dateValue is the day shown, m_customHolidays the table, and m_prevHoliday the name last
 * loaded or stored for that day. Since holidayKey() depends on m_dateValue, a pending name has to
 * be committed before the day moves.
 */
#include "app/preferences/clock/RBWCPrefDaysOff.h"

#include "app/core/haptics/QXHapticFeedback.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/interfacekit/controls/QXSegmentedControl.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/Clock.h"
#include "platform/core/QXBinding.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {
// Keeps a kit control at the size it asks for inside a Qt layout.
void fixToIntrinsicSize(platform::View* view)
{
    // Fractions are rounded up so that nothing is cut off: a size of 210.4 by 24.2 becomes at
    // least 211 wide and exactly 25 high. The width may still grow.
    const QSizeF size = view->intrinsicContentSize();
    view->setMinimumSize(QSize(qCeil(size.width()), qCeil(size.height())));
    view->setMaximumHeight(qCeil(size.height()));
}
} // namespace

RBWCPrefDaysOff::RBWCPrefDaysOff(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_segmentedControl(new QXSegmentedControl(7, this))
    , m_datePicker(new QXDatePicker(this))
    , m_labelHolidayDate(makeTextField(prefLocalized("Holiday name"), this))
{
    m_segmentedControl->initControl();
    fixToIntrinsicSize(m_segmentedControl);
    m_segmentedControl->addTargetWithActionForControlEvents(
        this, [this](QXSegmentedControl*) { actionSelectSegment(); });

    m_datePicker->initControl();
    // The picker's calendar is in the menu-bar clock's zone: today is the start of the day it is
    // there now (the shifted "today" of the clocks would count the zone's offset twice).
    const platform::Date now = platform::Clock::current().now();
    // When roundDate() gives no day start, the picker begins at the present moment instead.
    m_datePicker->setDateValue(QXDateCalendarTimeZone::sharedInstance().roundDate(now).value_or(now));
    fixToIntrinsicSize(m_datePicker);
    m_datePicker->setAccessibleName(prefLocalized("Holiday date"));
    m_datePicker->setTargetAction(this, [this](QXDatePicker*) { changeDate(); });

    m_labelHolidayDate->editor()->setPlaceholderText(prefLocalized("No holiday"));
    // Qt sends editingFinished on Return and again when the focus leaves. The second call finds
    // the text equal to m_prevHoliday and stores nothing.
    connect(m_labelHolidayDate->editor(), &QLineEdit::editingFinished, this, &RBWCPrefDaysOff::commitHoliday);

    column()->addWidget(makeLabel(prefLocalized("Weekly days off:"), this), 0, Qt::AlignLeading);
    column()->addWidget(m_segmentedControl, 0, Qt::AlignLeading);
    column()->addSpacing(6);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->addRow(makeLabel(prefLocalized("Holiday:"), this), m_datePicker);
    form->addRow(makeLabel(prefLocalized("Name:"), this), m_labelHolidayDate);
    column()->addLayout(form);
    column()->addStretch(1);
    // Called by hand once so that m_dateValue holds the picker's day before a binding first asks
    // for holidayKey().
    changeDate();
}

void RBWCPrefDaysOff::qxUINeedRefreshDueToDynamicFont()
{
    RBPrefCommonViewGeneric::qxUINeedRefreshDueToDynamicFont();
    // The controls hear the same notice: measure them once they have their new fonts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This runs from the event loop, after the current notice has been handled. With the
            // tab as context object, Qt drops the call if the tab is deleted first.
            fixToIntrinsicSize(m_segmentedControl);
            fixToIntrinsicSize(m_datePicker);
        },
        Qt::QueuedConnection);
}

void RBWCPrefDaysOff::attachModelToView()
{
    QObject* daysOff = model();
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("weeklyDaysOff"), daysOff, QStringLiteral("weeklyDaysOff"));
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("customHolidays"), daysOff, QStringLiteral("customHolidays"));
}

void RBWCPrefDaysOff::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("weeklyDaysOff"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("customHolidays"));
    m_datePicker->removeControl();
}

void RBWCPrefDaysOff::setWeeklyDaysOff(const QString& value)
{
    m_weeklyDaysOff = value;
    m_segmentedControl->setWeeklyDaysOff(value);
}

void RBWCPrefDaysOff::actionSelectSegment()
{
    // The action carries no value, so the new selection is read back from the control.
    m_weeklyDaysOff = m_segmentedControl->weeklyDaysOff();
    if (auto* daysOff = modelAs<RBWorldClockPrefModelDaysOff>())
        daysOff->setWeeklyDaysOff(m_weeklyDaysOff);
    QXHapticFeedback::playHapticIfAvailable();
}

QString RBWCPrefDaysOff::holidayKey() const
{
    // A holiday entered with another clock in the menu bar keeps the key it was stored under.
    if (m_customHolidays) {
        if (auto stored
            = ZVWorldClocksModel::sharedInstance().holidayKeyForDay(*m_customHolidays, m_dateValue))
            return *stored;
    }
    // Reached when there is no table yet or it has no key for this day; the key is then made from
    // the day shown.
    return WorldClockRecord::holidayKeyForDayStart(m_dateValue);
}

void RBWCPrefDaysOff::setCustomHolidays(const QVariantMap& value)
{
    // The table is replaced first because holidayKey() searches it for the key under which the day
    // is stored.
    m_customHolidays = value;
    m_prevHoliday = value.value(holidayKey()).toString();
    m_labelHolidayDate->setStringValue(m_prevHoliday);
}

void RBWCPrefDaysOff::changeDate()
{
    // The order matters. With "Fair" typed for 3 May and 4 May then picked, this stores "Fair"
    // under 3 May while m_dateValue still names that day. After the move the field shows the name
    // of 4 May, or nothing if it has none.
    commitHoliday();
    m_dateValue = QXDateCalendarTimeZone::sharedInstance()
                      .roundDate(m_datePicker->dateValue())
                      .value_or(m_datePicker->dateValue());
    m_prevHoliday = m_customHolidays ? m_customHolidays->value(holidayKey()).toString() : QString();
    m_labelHolidayDate->setStringValue(m_prevHoliday);
}

void RBWCPrefDaysOff::commitHoliday()
{
    const QString text = m_labelHolidayDate->stringValue();
    // Comparing with m_prevHoliday means that merely walking through the days never writes to the
    // model.
    if (!model() || text == m_prevHoliday)
        return;
    // A clock without holidays binds nothing in: its table starts empty.
    if (!m_customHolidays)
        m_customHolidays.emplace();
    // Clearing the name removes the day's entry, so no holiday with an empty name is stored. A
    // changed name replaces the old one, as holidayKey() finds the key already in use.
    if (text.isEmpty())
        m_customHolidays->remove(holidayKey());
    else
        m_customHolidays->insert(holidayKey(), text);
    // Updated before the model is told, so that the tab's state is complete should the binding
    // call back into setCustomHolidays().
    m_prevHoliday = text;
    if (auto* daysOff = modelAs<RBWorldClockPrefModelDaysOff>())
        daysOff->setCustomHolidays(*m_customHolidays);
}
