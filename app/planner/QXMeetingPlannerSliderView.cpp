/*
 * Decides when the planned-time panel shows and feeds it the time and date. initCustomControl
 * builds the hidden panel and listens to the timer; a new time of day then goes through
 * setDoubleRealTimeValue, which opens the panel or starts its closing, and setIsOpen tells the
 * listeners. The timer passed in may be null or go away, and the shared timer then stands in.
 * removeCustomControl undoes the set-up, after which initCustomControl may run again.
 */
#include "app/planner/QXMeetingPlannerSliderView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/planner/QXSliderPanelFullDateAndTime.h"
#include "platform/core/NotificationCenter.h"

#include <QTimer>
#include <QWidget>

QXMeetingPlannerSliderView::QXMeetingPlannerSliderView(bool isLarge, QXTimer* timer, QWidget* host)
    : QObject(host)
    , m_isLarge(isLarge)
    , m_timer(timer)
    , m_host(host)
{
}

QXMeetingPlannerSliderView::~QXMeetingPlannerSliderView()
{
    removeCustomControl();
}

QXTimer& QXMeetingPlannerSliderView::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXMeetingPlannerSliderView::initCustomControl()
{
    if (m_panel || !m_host)
        return;
    // removeCustomControl leaves this flag as it was; a stale true would make setIsOpen(true)
    // return early and leave the new panel hidden.
    m_isOpen = false;
    m_panel = new QXSliderPanelFullDateAndTime(m_timer, m_host);
    m_panel->hide();
    connect(m_panel, &QXSliderPanelFullDateAndTime::textDidChange, this,
        [this] { emit openDidChange(m_isOpen); });
    QXTimer& t = timer();
    connect(&t, &QXTimer::doubleRealTimeValueChanged, this,
        [this] { setDoubleRealTimeValue(timer().doubleRealTimeValue()); });
    connect(&t, &QXTimer::doubleDateValueChanged, this,
        [this] { setDoubleRealTimeValue(m_doubleRealTimeValue); });
    connect(&t, &QXTimer::dateChanged, this, &QXMeetingPlannerSliderView::passDate);
    connect(
        &t, &QXTimer::dateIncludingTimeScrubRightValueChanged, this, &QXMeetingPlannerSliderView::passDate);
    connect(&t, &QXTimer::doubleRealTimeScrubRightValueChanged, this, &QXMeetingPlannerSliderView::passDate);
    // The compact layout has no range.
    if (!m_isLarge)
        t.setDoubleRealTimeScrubRightValue(0);
    // The signals report later changes only, so the timer's present value is applied once by hand.
    setDoubleRealTimeValue(t.doubleRealTimeValue());
}

void QXMeetingPlannerSliderView::removeCustomControl()
{
    if (m_timer)
        disconnect(m_timer, nullptr, this, nullptr);
    else
        disconnect(&QXTimer::sharedTimer(), nullptr, this, nullptr);
    if (m_panel) {
        m_panel->removeSliderPanel();
        m_panel->deleteLater();
    }
    // deleteLater waits for the event loop, so the pointer is cleared at once; otherwise an
    // initCustomControl called before then would still find the old panel and do nothing.
    m_panel = nullptr;
}

void QXMeetingPlannerSliderView::setDoubleRealTimeValue(double minutes)
{
    m_doubleRealTimeValue = minutes;
    if (m_panel)
        m_panel->setDoubleRealTimeValue(minutes);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool addCity = menus && menus->isAddCityPanelVisible();
    // A pending close is not cancelled when a time is set again: with 0 and then 30 within 500 ms
    // the shot still fires, and closePanelAfterDelay turns back because the value is not 0.
    if (minutes != 0)
        setIsOpen(true);
    else if (addCity)
        closePanelAfterDelay();
    else if (!m_isLarge || timer().doubleRealTimeScrubRightValue() == 0)
        QTimer::singleShot(closeDelayMs, this, &QXMeetingPlannerSliderView::closePanelAfterDelay);
    passDate();
}

void QXMeetingPlannerSliderView::closePanelAfterDelay()
{
    // A planned time set again meanwhile keeps the panel and the selection.
    if (m_doubleRealTimeValue != 0)
        return;
    setIsOpen(false);
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVWorldClocksModel::worldClockUnSelectAllNotice));
}

void QXMeetingPlannerSliderView::setIsOpen(bool open)
{
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    if (m_panel)
        m_panel->setVisible(open);
    // Sent after the panel has been shown or hidden, so listeners find it in its new state.
    emit openDidChange(open);
}

void QXMeetingPlannerSliderView::passDate()
{
    if (m_panel)
        m_panel->setDate(timer().date());
}
