/*
 * Shows the calendar as day columns moved along an endless row by one pan distance in pixels, and
 * keeps it in step with the time source. A picked day does not move the grid directly: goTodate
 * stores a day shift in the time source, and the grid follows windowDateChanged through setDate,
 * followDate and goTodateFromTimer. Scrolling runs the other way: the grid pans, snaps to a panel,
 * and only then passes the new day to the time source. The collapsing percentage switches between
 * six week rows and one. Most work needs initCustomControlIsLimitedToOneRow first, and
 * removeCustomControl undoes it.
 */
#include "app/calendar/KVCalendarView.h"

#include "app/calendar/KVCalendarCellView.h"
#include "app/calendar/KVCalendarColumnView.h"
#include "app/calendar/KVCalendarMonthTitleView.h"
#include "app/calendar/KVCalendarObjectDates.h"
#include "app/calendar/QXOpenCloseButton.h"
#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "app/popups/QXPopUpPanel.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace {
QXDateCalendarTimeZone& calendarEngine()
{
    return QXDateCalendarTimeZone::sharedInstance();
}

KVCalendarView::EventsProvider& eventsProvider()
{
    // One provider serves every calendar view in the process. It starts empty, so callers test it
    // before calling; the listener below works the same way.
    static KVCalendarView::EventsProvider provider;
    return provider;
}

KVCalendarView::CentredDateListener& centredDateListener()
{
    static KVCalendarView::CentredDateListener listener;
    return listener;
}

void postNotice(const char* name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

bool isWidgetHosted()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isWidgetHosted();
}

std::optional<platform::Date> dateFrom(const platform::Notification& n)
{
    // The date travels as a number of seconds under this key. A notice without it gives no date,
    // and the observers then do nothing.
    const QVariant value = n.userInfo.value(QStringLiteral("date"));
    if (!value.isValid())
        return std::nullopt;
    return platform::Date(value.toDouble());
}
} // namespace

void KVCalendarView::setEventsProvider(EventsProvider provider)
{
    eventsProvider() = std::move(provider);
}

void KVCalendarView::setCentredDateListener(CentredDateListener listener)
{
    centredDateListener() = std::move(listener);
}

KVCalendarView::KVCalendarView(QWidget* parent)
    : QXViewLight(parent)
{
    setAccessibleName(QStringLiteral("Calendar"));
    setAccessibleDescription(QStringLiteral("Calendar"));
    setFocusPolicy(Qt::NoFocus);
}

KVCalendarView::~KVCalendarView()
{
    removeCustomControl();
}

QXTimer& KVCalendarView::timeSource() const
{
    // Setup connects to this object and removeCustomControl disconnects from it, so the answer
    // must stay the same between the two.
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void KVCalendarView::setMonthTitleView(KVCalendarMonthTitleView* title)
{
    m_title = title;
}

void KVCalendarView::setOpenCloseButton(QXOpenCloseButton* button)
{
    m_openClose = button;
    // A button attached after setup takes the current state at once instead of waiting for the
    // next change.
    if (button)
        button->setCollapsingPercentage(m_collapsingPercentage);
}

void KVCalendarView::initCustomControlIsLimitedToOneRow(bool limited)
{
    // m_dates doubles as the mark that the control is set up: a second call does nothing, and
    // after removeCustomControl the view can be set up again.
    if (m_dates)
        return;
    // While this is set, updateUIForCollapsing neither switches modes nor writes the setting, and
    // the week-number column jumps to its place without animation.
    m_settingUp = true;
    m_grid = new QWidget(this);
    m_weekGrid = new QWidget(this);
    m_grid->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_weekGrid->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dates = std::make_unique<KVCalendarObjectDates>();
    m_limited = limited;
    connect(m_dates.get(), &KVCalendarObjectDates::autoInternalSelectedDateChanged, this, [this] {
        if (auto day = m_dates->autoInternalSelectedDate(); day && centredDateListener())
            centredDateListener()(*day);
    });

    RBPrefCalendarModel* settings = QXPreferencesModel::sharedInstance().calendarModel();
    m_dates->setNumberOfDays(numberOfDays);
    m_dates->setNumberOfWeeks(6);
    buildColumns();
    setIsPanning(true);
    m_dates->forceSelectedRowUpdate();
    // A view limited to one row ignores the stored state. It also leaves m_isCollapsing false,
    // since collapsingCalendar does nothing for it.
    const bool week = limited || (settings && settings->calendarCompactCollapsingState() != 0);
    m_isCollapsing = week && !limited;
    // The week count and the percentage are set as a matching pair, because updateUIForCollapsing
    // later takes a mismatch between them as a request to switch modes.
    setNumberOfWeeks(week ? 1 : 6);
    setCollapsingPercentage(week ? 1 : 0);
    if (settings) {
        setShowCalendarWeek(settings->showCalendarWeek());
        connect(settings, &RBPrefCalendarModel::showCalendarWeekChanged, this,
            [this, settings] { setShowCalendarWeek(settings->showCalendarWeek()); });
    }
    placeGrids();

    QXTimer& timer = timeSource();
    connect(&timer, &QXTimer::windowDateChanged, this, [this] { setDate(timeSource().windowDate()); });
    connect(&timer, &QXTimer::lastTodayDateDidChangeChanged, this, [this] {
        // The flag is a pulse, read now; the move is applied on a later turn so the time source
        // has finished its tick.
        if (!timeSource().lastTodayDateDidChange())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_dates)
                    return;
                // Today moved: every cell looks again, also when the followed day stays the same.
                postNotice(ZVNotices::needRefreshCellView);
                goToday();
            },
            Qt::QueuedConnection);
    });
    // Follow the planned date at once (before the window's first tick, the live time).
    m_date = timer.windowDate() != 0 ? timer.windowDate()
                                     : platform::Clock::current().now().timeIntervalSince1970();
    followDate();
    if (m_previousNext)
        m_previousNext->show();
    if (m_openClose)
        m_openClose->show();

    auto& center = platform::NotificationCenter::defaultCenter();
    // Notices that carry no data map straight to a member function. All observers are registered
    // under this view, so a single removeObserver call drops them.
    const std::pair<const char*, void (KVCalendarView::*)()> simple[] = {
        { ZVNotices::goToNextDay, &KVCalendarView::goNextDay },
        { ZVNotices::goToPreviousDay, &KVCalendarView::goBackDay },
        { ZVNotices::goToNextWeek, &KVCalendarView::goNextWeek },
        { ZVNotices::goToPreviousWeek, &KVCalendarView::goBackWeek },
        { ZVNotices::goToNextMonth, &KVCalendarView::goNextMonth },
        { ZVNotices::goToPreviousMonth, &KVCalendarView::goBackMonth },
        { ZVNotices::goToNextQuarter, &KVCalendarView::goNextQuarter },
        { ZVNotices::goToPreviousQuarter, &KVCalendarView::goBackQuarter },
        { ZVNotices::goToToday, &KVCalendarView::goToday },
        { ZVNotices::toggleCalendar, &KVCalendarView::collapsingCalendar },
        { QXDateCalendarTimeZone::forceUpdateCalendarNotice, &KVCalendarView::forceUpdateCalendar },
    };
    for (const auto& [name, op] : simple)
        center.addObserver(
            this, QString::fromLatin1(name), [this, op](const platform::Notification&) { (this->*op)(); });
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::goToDate), [this](const platform::Notification& n) {
            if (auto date = dateFrom(n))
                goTodate(*date);
        });
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::showEventsPanelAtDate), [this](const platform::Notification& n) {
            if (auto date = dateFrom(n))
                showEventsPanelAtDate(date->timeIntervalSince1970());
        });
    m_settingUp = false;
}

void KVCalendarView::removeCustomControl()
{
    if (!m_dates)
        return;
    // Notices and signals are cut off before anything is deleted, so none of them can reach a
    // half-dismantled view.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    disconnect(&timeSource(), nullptr, this, nullptr);
    if (RBPrefCalendarModel* settings = QXPreferencesModel::sharedInstance().calendarModel())
        disconnect(settings, nullptr, this, nullptr);
    for (QPointer<QVariantAnimation>* slot : { &m_panAnimation, &m_collapseAnimation })
        if (*slot)
            (*slot)->stop();
    m_openClose.clear();
    m_title.clear();
    delete m_grid;
    delete m_weekGrid;
    m_grid = m_weekGrid = nullptr;
    // The columns are children of the two grids and went with them, so these pointers are cleared
    // without a delete of their own.
    m_columns = {};
    m_weekColumn = nullptr;
    m_dates.reset();
    // -1 means that no panel has been placed yet: placeColumns then does nothing, and followDate
    // moves the grid even if the day is unchanged.
    m_panDistance = -1;
}

void KVCalendarView::buildColumns()
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Numbering starts at -1, so one column begins just before the panel at the origin and
        // m_columns[1] begins as column 0.
        m_columns[i] = new KVCalendarColumnView(m_dates.get(), qint64(i) - 1, false, m_grid);
        m_columns[i]->show();
    }
    m_weekColumn = new KVCalendarColumnView(m_dates.get(), 0, true, m_weekGrid);
    m_weekColumn->show();
    m_grid->show();
}

double KVCalendarView::gridWidth() const
{
    return m_grid ? m_grid->width() : 0;
}

double KVCalendarView::columnWidth() const
{
    // Rounding to float means seven column widths can miss the grid width by a tiny fraction.
    // Distances built from this value must therefore be divided by it again, as currentPaneToRef
    // does, to give whole panels.
    return float(gridWidth() / numberOfDays);
}

double KVCalendarView::calendarHeight() const
{
    return m_columns[1] ? m_columns[1]->columnHeight() : 0;
}

QSize KVCalendarView::sizeHint() const
{
    return QSize(7 * 40, int(std::ceil(calendarHeight())));
}

void KVCalendarView::placeGrids()
{
    if (!m_grid)
        return;
    const int w = width();
    const int h = height();
    // The week-number grid keeps its width and slides in from beyond the leading edge; the main
    // grid's leading edge follows its trailing edge.
    const int weekWidth = int(std::round(w * 0.1));
    // In a view 400 wide the week grid is 40 wide. Half shown, it starts at -20 and the main grid
    // covers 20 to 400; right to left, it starts at 380 and the main grid covers 0 to 380.
    const int shown = int(std::round(weekWidth * m_weekColumnShown));
    const bool rtl = isInterfaceRightToLeft();
    const QRect weekRect
        = rtl ? QRect(w - shown, 0, weekWidth, h) : QRect(shown - weekWidth, 0, weekWidth, h);
    const QRect gridRect = rtl ? QRect(0, 0, w - shown, h) : QRect(shown, 0, w - shown, h);
    m_weekGrid->setGeometry(weekRect);
    m_weekGrid->setVisible(shown > 0);
    const bool resized = m_grid->size() != gridRect.size();
    m_grid->setGeometry(gridRect);
    if (m_weekColumn)
        m_weekColumn->setGeometry(QRect(QPoint(0, 0), weekRect.size()));
    if (resized) {
        // Pan distances are pixels of the old width, so each column forgets its own before
        // placeColumns hands out the new one.
        for (KVCalendarColumnView* column : m_columns)
            column->columnLayoutObject().clearPanDistance();
        // The grid's new width moves the panel shown to its new column width.
        if (m_dates && m_dates->autoInternalSelectedDate() && !m_snapping) {
            // The distance is rebuilt from the selected day and written directly, not through
            // setPanDistance, so a resize here closes no events panel and emits no pan signal.
            // During a snap the animation owns the distance.
            const double target
                = columnWidth() * m_dates->firstCalendarColumnForDate(*m_dates->autoInternalSelectedDate());
            m_panDistance = target;
        }
        placeColumns();
    }
}

void KVCalendarView::placeColumns()
{
    if (!m_grid || m_panDistance == -1)
        return;
    const double cw = columnWidth();
    const double gw = gridWidth();
    if (cw <= 0)
        return;
    const bool rtl = isInterfaceRightToLeft();
    const int h = m_grid->height();
    for (KVCalendarColumnView* column : m_columns) {
        if (!column->applyPanDistance(m_panDistance, cw, gw))
            continue;
        const double left = rtl ? gw - column->internalLeftPosition() - cw : column->internalLeftPosition();
        // Both edges are rounded, not the width, so neighbours share an edge without gap or
        // overlap. With columns 42.86 wide the edges fall at 0, 43, 86, 129 and 171, which makes
        // the fourth column 42 wide and the first three 43.
        const int x0 = int(std::lround(left));
        const int x1 = int(std::lround(left + cw));
        column->setGeometry(x0, 0, x1 - x0, h);
    }
    updateColumnWeekDate();
}

void KVCalendarView::updateColumnWeekDate()
{
    if (!m_weekColumn)
        return;
    for (KVCalendarColumnView* column : m_columns) {
        // Only a column that opens a panel, such as -7, 0 or 7, can supply the dates of the
        // week-number column. The first visible one near the front wins, and the start date is set
        // only when it differs.
        if (column->startDateForColumn()
            && KVCalendarObjectDates::floorDiv(column->columnNumber(), 7) * 7 == column->columnNumber()
            && (column->stackPosition() == 0 || column->stackPosition() == 1) && column->isColumnVisible()) {
            if (column->startDateForColumn() != m_weekColumn->startDateForColumn())
                m_weekColumn->setStartDateWeekForColumn(column->startDateForColumn());
            return;
        }
    }
}

void KVCalendarView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    if (m_grid) {
        if (m_snapping && m_panAnimation) {
            // A resize during a snap lands on the target at once.
            const double target = snapTarget();
            m_panAnimation->stop();
            // Stopping an animation before its end does not emit finished, so the closing steps of
            // endPan are carried out here instead.
            m_snapping = false;
            placeGrids();
            setPanDistance(target * columnWidth());
            setIsPanning(false);
            updateAutoSelectedDate();
        } else {
            placeGrids();
        }
    }
}

double KVCalendarView::currentPaneToRef() const
{
    // Measured in whole columns, so a panel's own distance gives its index exactly whatever the
    // grid's width.
    const double panel = columnWidth() * numberOfDays;
    return panel > 0 ? m_panDistance / panel : 0;
}

void KVCalendarView::setPanDistance(double distance)
{
    if (distance == m_panDistance)
        return;
    // An open events panel is attached to a cell, so it is closed before the cells move.
    checkStartPrimarySelectionWithType(0);
    m_panDistance = distance;
    placeColumns();
    const double pane = currentPaneToRef();
    // In week mode the title gets the whole index of the month that holds the week's last day. In
    // month mode it gets the fraction too, such as 2.5 halfway between two panels.
    const double month = m_numberOfWeeks == 1 && m_dates
        ? double(m_dates->monthPanelFromWeekPanel(qint64(std::floor(pane))))
        : pane;
    emit panDistanceChanged();
    if (month != m_currentMonthToRef) {
        m_currentMonthToRef = month;
        if (m_title) {
            // The title must take the new month before its text is read for the accessible name.
            m_title->setCurrentMonthToRef(month);
            // Assistive tools name the calendar by the month it shows.
            setAccessibleName(m_title->text());
        }
        emit currentMonthToRefChanged();
    }
}

void KVCalendarView::setCollapsingPercentage(float percentage)
{
    if (percentage == m_collapsingPercentage)
        return;
    checkStartPrimarySelectionWithType(1);
    m_collapsingPercentage = percentage;
    // The columns get the percentage before updateUIForCollapsing may change the week count, and
    // updateGeometry comes after both because sizeHint depends on the column height they produce.
    for (KVCalendarColumnView* column : m_columns)
        if (column)
            column->setCollapsingPercentage(percentage);
    if (m_weekColumn)
        m_weekColumn->setCollapsingPercentage(percentage);
    if (m_openClose)
        m_openClose->setCollapsingPercentage(percentage);
    updateUIForCollapsing();
    emit collapsingPercentageChanged();
    updateGeometry();
    emit calendarHeightChanged();
}

void KVCalendarView::setIsPanning(bool panning)
{
    if (panning == m_isPanning)
        return;
    m_isPanning = panning;
    // The week-number column is matched again once the columns have come to rest.
    if (!panning)
        updateColumnWeekDate();
    emit isPanningChanged();
}

void KVCalendarView::setNumberOfWeeks(qint64 weeks)
{
    // Equal counts in the view are not enough to return: a newly created m_dates may still hold
    // another count, so both have to agree.
    if (weeks == m_numberOfWeeks && m_dates && m_dates->numberOfWeeks() == weeks)
        return;
    m_numberOfWeeks = weeks;
    if (m_dates)
        m_dates->setNumberOfWeeks(weeks);
    for (KVCalendarColumnView* column : m_columns)
        if (column)
            column->setNumberOfWeeks(weeks);
    if (m_weekColumn)
        m_weekColumn->setNumberOfWeeks(weeks);
    emit numberOfWeeksChanged();
}

void KVCalendarView::setShowCalendarWeek(qint64 show)
{
    const bool changed = (show != 0) != (m_showCalendarWeek != 0);
    m_showCalendarWeek = show;
    const double target = show ? 1 : 0;
    // Only a change between zero and non-zero animates, and only on screen. Otherwise a running
    // animation is stopped and the column goes straight to its end position.
    if (m_settingUp || !changed || !isVisible()) {
        if (m_weekAnimation)
            m_weekAnimation->stop();
        setWeekColumnShown(target);
        return;
    }
    animate([this](double v) { setWeekColumnShown(v); }, m_weekColumnShown, target, kAnimationMs, nullptr,
        m_weekAnimation);
}

void KVCalendarView::setWeekColumnShown(double shown)
{
    m_weekColumnShown = shown;
    placeGrids();
}

void KVCalendarView::updateUIForCollapsing()
{
    if (!m_dates || m_settingUp)
        return;
    // Opening switches to six rows at the first step below 1, so the rows are there while the
    // calendar grows. Closing switches to one row only on reaching exactly 1: at 0.6 with six rows
    // neither test holds.
    const bool toMonth = m_collapsingPercentage != 1 && m_numberOfWeeks == 1;
    const bool toWeek = m_collapsingPercentage == 1 && m_numberOfWeeks == 6;
    if (!toMonth && !toWeek)
        return;
    setIsPanning(true);
    setNumberOfWeeks(toWeek ? 1 : 6);
    setIsPanning(false);
    storeCollapsingState();
    // The same distance names a month in one mode and a week in the other, so an equal value must
    // not pass as no change. Dropping the old distance makes setPanDistance place the columns
    // again.
    m_panDistance = -1;
    goTodateFromTimer(m_dates->autoInternalSelectedDate());
}

void KVCalendarView::storeCollapsingState()
{
    // A widget-hosted or one-row view does not choose the mode the user keeps, so it leaves the
    // stored state alone.
    if (isWidgetHosted() || m_limited)
        return;
    // Written here, on the main thread, like every other settings write.
    if (RBPrefCalendarModel* settings = QXPreferencesModel::sharedInstance().calendarModel())
        settings->setCalendarCompactCollapsingState(m_numberOfWeeks == 1 ? 1 : 0);
}

void KVCalendarView::setDate(double seconds)
{
    // Stored before the early return, so a follow that is already queued uses the newest date when
    // it runs.
    m_date = seconds;
    // The calendar follows the date once a minute: the other ticks need no turn of the loop.
    if (m_followPending || followedThisMinute())
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followPending = false;
            followDate();
        },
        Qt::QueuedConnection);
}

bool KVCalendarView::followedThisMinute() const
{
    // With 600 as the last handled minute, 659 counts as handled and 660 does not. The absolute
    // value lets a jump back, to 540 or earlier, be followed as well.
    return std::abs(std::floor(m_date) - m_lastHandledMinute) < 60;
}

void KVCalendarView::followDate()
{
    if (!m_dates)
        return;
    // Checked again because forceUpdateCalendar can call followDate directly while a queued call
    // is still waiting.
    if (followedThisMinute())
        return;
    const auto day = calendarEngine().roundDate(platform::Date(m_date));
    if (!day)
        return;
    const auto selected = m_dates->autoInternalSelectedDate();
    if (!selected || selected->timeIntervalSince1970() != day->timeIntervalSince1970()
        || m_panDistance == -1) {
        QXPopUpPanel::sharedInstance().requestCloseFromDate();
        goTodateFromTimer(day);
    }
    // Posted for each minute handled, also when the selected day has not changed.
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::selectDate), nullptr,
        QVariantMap { { QStringLiteral("date"), day->timeIntervalSince1970() } });
    // Rounded down to the minute, so after 125 the next follow comes at 180, not 185. It is set
    // last: if the day could not be worked out, the next tick tries again.
    m_lastHandledMinute = std::floor(m_date / 60) * 60;
}

void KVCalendarView::goTodateFromTimer(std::optional<platform::Date> date)
{
    if (!date || !m_dates)
        return;
    const qint64 column = m_dates->firstCalendarColumnForDate(*date);
    setIsPanning(true);
    // The grid moves before the day is selected, so the centred-date listener, called from the
    // selection signal, finds the panel already in place.
    setPanDistance(columnWidth() * double(column));
    m_dates->setAutoInternalSelectedDate(*date);
    setIsPanning(false);
}

void KVCalendarView::goTodate(platform::Date date)
{
    // Days are counted from the planned time without its day shift, so that the picked day is the
    // day shown, at the time of day the planner holds.
    QXTimer& timer = timeSource();
    const platform::Date unshifted(timer.date() != 0
            ? timer.date() - timer.doubleDateValue()
            : platform::Clock::current().now().timeIntervalSince1970());
    const double s = date - calendarEngine().adjustDateToCurrentTimeZoneDate(unshifted);
    // For a day given by its midnight and a planner at 15:00, tomorrow is 9 hours ahead, 0.375
    // days, and rounds up to 1. Today is -0.625 and gives 0, and yesterday is -1.625 and gives -1.
    timer.setDoubleDateValue(std::ceil(s / 86400));
}

void KVCalendarView::touchGoToDate(std::optional<platform::Date> date)
{
    if (date)
        goTodate(*date);
}

void KVCalendarView::goToday()
{
    // A zero shift is all that is written; the grid moves when the time source reports its new
    // window date.
    timeSource().setDoubleDateValue(0);
}

void KVCalendarView::stepSelectedDay(platform::CalendarUnit unit, int value, bool fromPeriodStart)
{
    if (!m_dates)
        return;
    QXPopUpPanel::sharedInstance().requestCloseFromDate();
    auto from = m_dates->autoInternalSelectedDate();
    if (!from)
        return;
    // Starting from the 1st keeps a month step from depending on how a 31st fits a shorter month.
    // Other units ignore the flag.
    if (fromPeriodStart && unit == platform::CalendarUnitMonth)
        from = calendarEngine().firstDayDateOfTheMonthForDate(*from);
    if (!from)
        return;
    const auto target = calendarEngine().dateByAddingUnitValueToDateOptions(unit, value, *from);
    if (target)
        goTodate(calendarEngine().adjustDateToCurrentTimeZoneDate(*target));
}

// Left and right steps (days, months) run the other way in a right-to-left interface; up and down
// steps (weeks, quarters) keep their direction.
void KVCalendarView::goNextDay()
{
    stepSelectedDay(platform::CalendarUnitDay, isInterfaceRightToLeft() ? -1 : 1, false);
}

void KVCalendarView::goBackDay()
{
    stepSelectedDay(platform::CalendarUnitDay, isInterfaceRightToLeft() ? 1 : -1, false);
}

void KVCalendarView::goNextWeek()
{
    stepSelectedDay(platform::CalendarUnitWeekOfYear, 1, false);
}

void KVCalendarView::goBackWeek()
{
    stepSelectedDay(platform::CalendarUnitWeekOfYear, -1, false);
}

void KVCalendarView::goNextMonth()
{
    stepSelectedDay(platform::CalendarUnitMonth, isInterfaceRightToLeft() ? -1 : 1, true);
}

void KVCalendarView::goBackMonth()
{
    stepSelectedDay(platform::CalendarUnitMonth, isInterfaceRightToLeft() ? 1 : -1, true);
}

void KVCalendarView::goNextQuarter()
{
    stepSelectedDay(platform::CalendarUnitQuarter, 1, false);
}

void KVCalendarView::goBackQuarter()
{
    stepSelectedDay(platform::CalendarUnitQuarter, -1, false);
}

// The step depends on the mode, a week or a month. Unlike goNextMonth, it does not turn round in a
// right-to-left interface and it starts from the selected day, not from the 1st.
void KVCalendarView::goNext()
{
    if (m_numberOfWeeks == 1)
        stepSelectedDay(platform::CalendarUnitWeekOfYear, 1, false);
    else
        stepSelectedDay(platform::CalendarUnitMonth, 1, false);
}

void KVCalendarView::goBack()
{
    if (m_numberOfWeeks == 1)
        stepSelectedDay(platform::CalendarUnitWeekOfYear, -1, false);
    else
        stepSelectedDay(platform::CalendarUnitMonth, -1, false);
}

void KVCalendarView::forceUpdateCalendar()
{
    if (!m_dates)
        return;
    // The panel shown is noted before the columns refresh their dates, so the view can return to
    // it.
    const double p = gridWidth() * std::floor(currentPaneToRef());
    for (KVCalendarColumnView* column : m_columns)
        column->refreshDates();
    // setPanDistance ignores an unchanged distance, so a step of one pixel and back makes it run
    // again for the same panel.
    setPanDistance(p - 1);
    setPanDistance(p);
    // The planned date may fall on another day in a new reference zone: follow it again now
    // rather than at the next minute, so that the selected day and today agree at once.
    if (timeSource().windowDate() != 0)
        m_date = timeSource().windowDate();
    // A value this far from any real date makes followedThisMinute false, so followDate runs in
    // full.
    m_lastHandledMinute = -1e18;
    followDate();
    // followDate leaves the grid alone when the day is the same, so the selected day is placed and
    // its row recomputed here in any case.
    goTodateFromTimer(m_dates->autoInternalSelectedDate());
}

void KVCalendarView::collapsingCalendar()
{
    if (!m_dates || m_limited)
        return;
    // The flag turns at once, not at the end of the animation, so a second toggle on the way
    // reverses the movement from the percentage reached so far.
    m_isCollapsing = !m_isCollapsing;
    const float target = m_isCollapsing ? 1 : 0;
    if (isWidgetHosted()) {
        setCollapsingPercentage(target);
        return;
    }
    postNotice(ZVNotices::worldClockNeedActivateHeightConstraint);
    animate([this](double v) { setCollapsingPercentage(float(v)); }, m_collapsingPercentage, target,
        kAnimationMs,
        [this, target] {
            // The mode is announced and the height constraint released only if the calendar really
            // stands at the requested end.
            if (m_collapsingPercentage != target)
                return;
            if (m_openClose)
                m_openClose->announceMode(target);
            postNotice(ZVNotices::needRefreshCellView);
            postNotice(ZVNotices::worldClockNeedDeActivateHeightConstraint);
        },
        m_collapseAnimation);
}

void KVCalendarView::animate(std::function<void(double)> apply, double from, double to, int ms,
    std::function<void()> done, QPointer<QVariantAnimation>& slot)
{
    // Each slot holds one running animation. One stopped early does not emit finished, so its done
    // callback is not called and only the newest animation completes.
    if (slot)
        slot->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [apply](const QVariant& v) { apply(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [apply, to, done] {
        // The exact end value is applied before done runs, because callbacks compare the state
        // with their target.
        apply(to);
        if (done)
            done();
    });
    // The animation deletes itself when it stops; the slot is a QPointer and becomes null then, so
    // it can be tested later.
    slot = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KVCalendarView::scrollWithDelta(double horizontalDelta, Qt::ScrollPhase phase)
{
    if (!m_dates)
        return;
    switch (phase) {
    case Qt::ScrollBegin:
        // snapTarget measures the direction and length of the pan from this point.
        m_panStart = m_panDistance;
        setIsPanning(true);
        m_touchPan = true;
        break;
    case Qt::NoScrollPhase:
        // Devices without phases: the first delta begins the pan, a quiet period ends it.
        if (!m_touchPan && !m_snapping && horizontalDelta != 0) {
            m_panStart = m_panDistance;
            setIsPanning(true);
            m_touchPan = true;
        }
        if (!m_touchPan)
            break;
        if (!m_quietPanTimer) {
            m_quietPanTimer = new QTimer(this);
            m_quietPanTimer->setSingleShot(true);
            connect(m_quietPanTimer, &QTimer::timeout, this, [this] {
                if (m_touchPan) {
                    m_touchPan = false;
                    endPan();
                }
            });
        }
        // Each further delta restarts the wait, so the pan ends only after a full quiet period.
        // The delta is then applied by the update case below.
        m_quietPanTimer->start(kPhaselessPanEndMs);
        [[fallthrough]];
    case Qt::ScrollUpdate: {
        if (!m_touchPan)
            break;
        // A delta of 40 moves the grid 8 pixels, while anything beyond 50 in either direction
        // moves it 15.
        double v = horizontalDelta / 5;
        if (v > 10)
            v = 15;
        if (v < -10)
            v = -15;
        if (isInterfaceRightToLeft())
            v = -v;
        setPanDistance(m_panDistance - v);
        break;
    }
    case Qt::ScrollEnd:
        if (m_touchPan) {
            // Cleared before endPan, whose completion reads the flag to learn whether a new pan
            // has begun in the meantime.
            m_touchPan = false;
            endPan();
        }
        break;
    // Momentum is ignored because the snap started at the end of the touch decides where the grid
    // lands.
    case Qt::ScrollMomentum:
        break;
    }
}

double KVCalendarView::snapTarget() const
{
    // The result is in columns. With columns 40 wide and a start at 560, panel 2, a pan to 650
    // goes on to panel 3, column 21, and one to 470 goes back to panel 1, column 7. A pan shorter
    // than one column, to 580 or 540, returns to panel 2, column 14.
    const double delta = m_panDistance - m_panStart;
    const double pane = std::floor(currentPaneToRef());
    double t = delta < 0 ? pane : pane + 1;
    const double cw = columnWidth();
    if (cw > 0 && std::abs(delta) / cw < 1)
        t = delta < 0 ? t + 1 : t - 1;
    return t * numberOfDays;
}

void KVCalendarView::endPan()
{
    if (m_snapping || !m_dates)
        return;
    m_snapping = true;
    const double target = snapTarget() * columnWidth();
    animate([this](double v) { setPanDistance(v); }, m_panDistance, target, kAnimationMs,
        [this] {
            m_snapping = false;
            // If another pan began during the snap, the panning state stays on for it.
            if (!m_touchPan)
                setIsPanning(false);
            updateAutoSelectedDate();
        },
        m_panAnimation);
}

void KVCalendarView::updateAutoSelectedDate()
{
    if (!m_dates)
        return;
    // The small addition absorbs rounding: a panel that comes out as 2.9999999999 is read as 3,
    // not 2.
    m_dates->updateAutoSelectedDateFromPanel(qint64(std::floor(currentPaneToRef() + 1e-9)));
    // The day is already selected here when it goes to the time source, so followDate has no
    // reason to move the grid when the same day comes back.
    if (auto day = m_dates->autoInternalSelectedDate())
        goTodate(calendarEngine().adjustDateToCurrentTimeZoneDate(*day));
}

void KVCalendarView::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas are used when the device gives them. Otherwise a wheel notch, 120 angle units,
    // counts as 10, which scrollWithDelta turns into 2 pixels.
    const double dx
        = !event->pixelDelta().isNull() ? event->pixelDelta().x() : event->angleDelta().x() / 120.0 * 10;
    // Begin and end events may carry no movement but must still pass, or the pan would not start
    // or finish. A purely vertical wheel turn without phases is dropped.
    if (dx != 0 || event->phase() != Qt::NoScrollPhase)
        scrollWithDelta(dx, event->phase());
    event->accept();
}

KVCalendarCellView* KVCalendarView::cellAt(const QPoint& point) const
{
    if (!m_grid)
        return nullptr;
    QWidget* hit = childAt(point);
    // Cells let the mouse through to the calendar; find the one drawn under the point.
    for (KVCalendarColumnView* column : m_columns) {
        if (!column->isColumnVisible())
            continue;
        const QPoint inColumn = column->mapFrom(this, point);
        if (!column->rect().contains(inColumn))
            continue;
        for (int row = 0; row < KVCalendarColumnView::kRows; ++row) {
            KVCalendarCellView* cell = column->cell(row);
            // A cell row of -1 marks a cell that is not in use. Cell geometry is relative to the
            // cell container, so the point is mapped into it first.
            if (cell->cellRow() != -1
                && cell->geometry().contains(column->cellContainer()->mapFrom(column, inColumn)))
                return cell;
        }
    }
    (void)hit;
    return nullptr;
}

std::optional<platform::Date> KVCalendarView::dateAtPoint(const QPoint& point) const
{
    KVCalendarCellView* cell = cellAt(point);
    // A date of 0 means that the cell holds no day, so such a cell gives no date.
    if (!cell || cell->date() == 0)
        return std::nullopt;
    return calendarEngine().dateToCurrentTimeZoneWithIntervalDate(cell->date());
}

KVCalendarCellView* KVCalendarView::cellViewAtDate(double seconds) const
{
    for (KVCalendarColumnView* column : m_columns) {
        if (!column || !column->isColumnVisible())
            continue;
        for (int row = 0; row < KVCalendarColumnView::kRows; ++row)
            if (column->cell(row)->cellRow() != -1 && column->cell(row)->date() == seconds)
                return column->cell(row);
    }
    return nullptr;
}

// Type 1 closes whatever panel is open and returns true in every case. The other types close only
// an events panel, and their result tells the caller whether one was closed.
bool KVCalendarView::checkStartPrimarySelectionWithType(int type)
{
    QXPopUpPanel& popUp = QXPopUpPanel::sharedInstance();
    if (type == 1) {
        if (popUp.panelControllerStatusType() != QXPopUpPanel::None)
            popUp.closePanelAnimated(false);
        return true;
    }
    if (popUp.panelControllerStatusType() == QXPopUpPanel::Events) {
        popUp.closePanelAnimated(false);
        return true;
    }
    return false;
}

void KVCalendarView::openEventsPanelForCell(KVCalendarCellView* cell)
{
    if (!cell || cell->date() == 0 || !QXEventAccess::sharedInstance()
        || QXEventAccess::sharedInstance()->isAuthorizedCalendars() != QXEventAccess::fullAccess)
        return;
    // Without a provider the list is empty, and the panel is still opened for the day.
    const QVariantList events = eventsProvider() ? eventsProvider()(cell->date()) : QVariantList();
    QXPopUpPanel::sharedInstance().popUpPanelForEventsAtDateAtViewIsHorizontalStacking(
        events, platform::Date(cell->date()), cell, m_limited);
}

void KVCalendarView::showEventsPanelAtDate(double seconds)
{
    // If an events panel is open, the request closes it and stops there, so repeating the notice
    // works as a toggle.
    if (checkStartPrimarySelectionWithType(0))
        return;
    openEventsPanelForCell(cellViewAtDate(seconds));
}

void KVCalendarView::mousePressEvent(QMouseEvent* event)
{
    // A press that closes the events panel does nothing else: it neither selects a day nor opens
    // another panel.
    if (checkStartPrimarySelectionWithType(2))
        return;
    const QPoint point = event->position().toPoint();
    // On macOS Qt reports the Control key as the Meta modifier, so a Control-click counts as a
    // secondary click.
    const bool secondary = event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    if (secondary) {
        openEventsPanelForCell(cellAt(point));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A single click waits a moment: a second click makes it a double click.
    m_pendingClick = point;
    if (!m_doubleClickTimer) {
        m_doubleClickTimer = new QTimer(this);
        m_doubleClickTimer->setSingleShot(true);
        m_doubleClickTimer->setInterval(200);
        // The timer is created once, so the point is read from m_pendingClick when it fires and
        // the latest press counts. The date is looked up then too, in the grid as it stands at
        // that moment.
        connect(m_doubleClickTimer, &QTimer::timeout, this,
            [this] { touchGoToDate(dateAtPoint(m_pendingClick)); });
    }
    m_doubleClickTimer->start();
}

void KVCalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press as this event, so the waiting single click is cancelled here
    // and the day is not changed as well.
    if (m_doubleClickTimer)
        m_doubleClickTimer->stop();
    openEventsPanelForCell(cellAt(event->position().toPoint()));
}

void KVCalendarView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // A drag picks days as it goes, so the waiting click must not fire later and jump back to
        // the day first pressed. Points outside the cells give no date and change nothing.
        if (m_doubleClickTimer)
            m_doubleClickTimer->stop();
        touchGoToDate(dateAtPoint(event->position().toPoint()));
    }
}
