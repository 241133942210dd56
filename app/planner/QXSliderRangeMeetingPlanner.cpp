/*
 * Paints one clock's days as rows of lights that slide with the window date. The timer's signal
 * reaches setDate, which takes over a large enough move into m_movedDate and asks for a repaint;
 * painting then works from m_movedDate and fetches each day through dayForIndex. Days stay in
 * m_days until the clock, the colours, the locale, the height or the pixel scale changes. Nothing
 * is painted until setBundleIdentifier has named a clock.
 */
#include "app/planner/QXSliderRangeMeetingPlanner.h"

#include "app/clockfaces/base/ZVClockHandOver.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "platform/core/NotificationCenter.h"

#include <QPainter>
#include <cmath>

QXSliderRangeMeetingPlanner::QXSliderRangeMeetingPlanner(QXTimer* timer, QWidget* parent)
    : QXViewLight(parent)
    , m_timer(timer)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // The strip does not promise to fill its whole area, so Qt still paints what lies behind it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    initControl();
}

QXSliderRangeMeetingPlanner::~QXSliderRangeMeetingPlanner()
{
    removeCustomControl();
}

QXTimer& QXSliderRangeMeetingPlanner::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

// The constructor already calls this. Calling it again without removeCustomControl in between
// would connect the timer a second time, since lambda connections are not merged.
void QXSliderRangeMeetingPlanner::initControl()
{
    m_isActiveVisible = true;
    connect(&timer(), &QXTimer::windowDateChanged, this, [this] { setDate(timer().windowDate()); });
    setDate(timer().windowDate());
    // A clock's business hours, days off or holidays changed: its lights are recomputed.
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* notice : { ZVNotices::forceUpdateWorldClockComplication, ZVNotices::localeDidUpdate,
             ZVNotices::worldClocksToBeReloaded })
        center.addObserver(
            this, QString::fromLatin1(notice), [this](const platform::Notification&) { forceRedraw(); });
}

void QXSliderRangeMeetingPlanner::removeCustomControl()
{
    // A null pointer means that no timer was given or that it has been destroyed; a destroyed
    // timer has taken its connections with it.
    if (m_timer)
        disconnect(m_timer, nullptr, this, nullptr);
    else
        disconnect(&QXTimer::sharedTimer(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_days.clear();
}

void QXSliderRangeMeetingPlanner::setBundleIdentifier(const QString& identifier)
{
    if (identifier == m_bundleIdentifier)
        return;
    m_bundleIdentifier = identifier;
    // The hand-over is made once, for the first identifier, and is a child of the strip, so Qt
    // deletes it with the strip. Later identifiers reuse it and its one subscription.
    if (!m_handOver) {
        m_handOver = new ZVClockHandOver(this);
        m_handOver->follow(this, [this](const ZVShownClock& clock) { clockDidChange(clock); });
    }
    m_handOver->setBundleIdentifier(identifier);
    setClock(m_handOver->clock());
}

// A clock set here always drops the cached days, while clockDidChange does so only when take
// reports a change.
void QXSliderRangeMeetingPlanner::setClock(const ZVShownClock& clock)
{
    m_clock.take(clock);
    forceRedraw();
}

void QXSliderRangeMeetingPlanner::clockDidChange(const ZVShownClock& clock)
{
    if (m_clock.take(clock))
        forceRedraw();
}

void QXSliderRangeMeetingPlanner::setIsActiveVisible(bool visible)
{
    if (m_isActiveVisible == visible)
        return;
    // While inactive, setDate still stores the date, so applying m_date again brings the strip to
    // the present position.
    m_isActiveVisible = visible;
    if (visible)
        setDate(m_date);
}

void QXSliderRangeMeetingPlanner::setDate(double windowDate)
{
    // A NaN or infinite date is dropped before it can reach m_date and the day arithmetic.
    if (!std::isfinite(windowDate))
        return;
    m_date = windowDate;
    if (!m_isActiveVisible || !QXSliderRangeMeetingPlannerGeometry::shouldMove(m_movedDate, windowDate))
        return;
    m_movedDate = windowDate;
    setNeedsDisplay();
}

void QXSliderRangeMeetingPlanner::forceRedraw()
{
    // This also ends the life of references handed out by dayForIndex.
    m_days.clear();
    setNeedsDisplay();
}

void QXSliderRangeMeetingPlanner::qxUINeedRefreshDueToColor()
{
    forceRedraw();
}

QXSliderRangeMeetingPlannerGeometry QXSliderRangeMeetingPlanner::stripGeometry() const
{
    return QXSliderRangeMeetingPlannerGeometry(height());
}

// Dates are compared, not instants: if the user's planned date is the 4th, the clock's 4th is
// chosen even when that clock already shows the 5th. Without a zone no day matches.
bool QXSliderRangeMeetingPlanner::isSameDayAsLocal(
    double localMidnight, const ZVClockUnitClockTimeZoneObject* zone) const
{
    if (!zone)
        return false;
    const auto& shared = QXDateCalendarTimeZone::sharedInstance();
    const double planned = std::floor(m_movedDate / 60) * 60;
    return shared.yearmonthdayForDateForCalendar(platform::Date(planned), shared.calendar())
        == shared.yearmonthdayForDateForCalendar(platform::Date(localMidnight), zone->unitClockCalendar());
}

// The reference points into the hash, and a later call may insert a day and move the entries. Use
// it before asking for another day, as the callers here do.
const QXSliderRangeMeetingPlanner::Day& QXSliderRangeMeetingPlanner::dayForIndex(double index)
{
    const QXSliderRangeMeetingPlannerGeometry g = stripGeometry();
    const float scale = float(devicePixelRatioF());
    // The images are sized for one height and one pixel scale, so a change of either, such as a
    // move to another screen, makes them all stale.
    if (g.height != m_cachedHeight || scale != m_cachedScale) {
        m_days.clear();
        m_cachedHeight = g.height;
        m_cachedScale = scale;
    }
    const std::shared_ptr<ZVClockUnitClockTimeZoneObject>& zone = m_clock.clock().timeZone;
    auto it = m_days.find(qint64(index));
    if (it == m_days.end()) {
        Day day;
        day.index = index;
        const double utcMidnight = g.utcMidnightForIndex(index);
        // The clock's midnight of the date that begins at this UTC midnight, with the offset in force
        // then: on a day whose clock changes between the two midnights, the offset at the UTC one
        // would leave an hour between two days or lay them over each other.
        const std::optional<platform::Date> localMidnight = zone
            ? QXDateCalendarTimeZone::startOfSameDay(platform::Date(utcMidnight),
                QXDateCalendarTimeZone::sharedInstance().calendarForUTC(), zone->unitClockCalendarGregorian())
            : std::nullopt;
        day.localMidnight = localMidnight ? localMidnight->timeIntervalSince1970() : utcMidnight;
        // Positive east of UTC: a clock two hours ahead has its midnight at 22:00 UTC the evening
        // before, which gives 7200.
        day.utcOffset = utcMidnight - day.localMidnight;
        if (zone) {
            // Adding a calendar day rather than 24 hours finds the true length when the clocks
            // change: a 23-hour day has 92 quarter hours, a 25-hour day 100. If no next day is
            // found, the default count stays.
            const auto next = zone->unitClockCalendar().dateByAdding(
                platform::CalendarUnitDay, 1, platform::Date(day.localMidnight));
            if (next)
                day.lights = QXSliderRangeMeetingPlannerGeometry::lightsForDayLength(
                    next->timeIntervalSince1970() - day.localMidnight);
        }
        day.status.resize(day.lights);
        // Each light is sampled at its start, 900 seconds apart from local midnight; on a plain
        // day light 36 stands for 9:00.
        for (int k = 0; k < day.lights; ++k)
            day.status[k] = zone ? int(zone->ledColorForDate(day.localMidnight + 900.0 * k)) : 0;
        // This has to be set before buildImage, which picks the colours by it.
        day.isSameDay = isSameDayAsLocal(day.localMidnight, zone.get());
        buildImage(day, g);
        it = m_days.insert(qint64(index), day);
    } else {
        // A cached day keeps its lights, but the planned date may have moved on to it or off it.
        // Only then is its image painted again.
        const bool same = isSameDayAsLocal(it->localMidnight, zone.get());
        if (same != it->isSameDay) {
            it->isSameDay = same;
            buildImage(*it, g);
        }
    }
    return *it;
}

void QXSliderRangeMeetingPlanner::buildImage(Day& day, const QXSliderRangeMeetingPlannerGeometry& g) const
{
    const double width = g.dayLayerWidth(day.lights);
    const float scale = m_cachedScale > 0 ? m_cachedScale : 1;
    // At least one pixel, because a QImage of width 0 would be null and could not be painted on.
    const int pixels = std::max(1, int(std::ceil(width * scale)));
    day.image = QImage(pixels, 1, QImage::Format_RGB32);
    day.image.fill(Qt::black);
    QPainter painter(&day.image);
    const double step = g.lightStep(day.lights);
    for (int k = 0; k < day.lights; ++k) {
        const QColor color = QXSliderRangeMeetingPlannerGeometry::colorForLed(day.status[k], day.isSameDay);
        painter.fillRect(QRectF(k * step * scale, 0, step * scale, 1), color);
    }
}

QList<QPair<double, double>> QXSliderRangeMeetingPlanner::visibleDays()
{
    QList<QPair<double, double>> days;
    const QXSliderRangeMeetingPlannerGeometry g = stripGeometry();
    const double width = this->width();
    const double centre = width / 2;
    // The day under the left edge, give or take the clock's offset (at most a day either way).
    const double first = g.indexForInstant(m_movedDate) - std::ceil(centre / g.dayWidth) - 1;
    // The two extra days balance the early start and cover the right edge. With a centre of 500
    // and days 400 wide, the walk starts three days before the middle one.
    const int count = g.poolSize(width) + 2;
    for (int n = 0; n < count; ++n) {
        const double index = first + n;
        const Day& day = dayForIndex(index);
        const double x = g.dayX(index, m_movedDate, centre, day.utcOffset);
        // Days wholly outside are left out of the list but have been cached by now, ready for when
        // they slide in.
        if (x + g.dayLayerWidth(day.lights) <= 0 || x >= width)
            continue;
        days.append({ index, x });
    }
    return days;
}

void QXSliderRangeMeetingPlanner::drawRect(QPainter& painter, const QRectF&)
{
    // Counts each call, including those that return without painting.
    ++m_paintCount;
    if (m_bundleIdentifier.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QXSliderRangeMeetingPlannerGeometry g = stripGeometry();
    painter.save();
    // Right to left, the future lies to the left: the whole strip is mirrored.
    if (isInterfaceRightToLeft()) {
        // Together these two steps send x to width - x, so the strip's left edge lands on the
        // right.
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    // Smoothing would blend neighbouring lights when the one-pixel row is stretched to the strip's
    // size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& [index, x] : visibleDays()) {
        // visibleDays has just put this day into the cache, so this is a lookup and not a second
        // build.
        const Day& day = dayForIndex(index);
        painter.drawImage(QRectF(x, 0, g.dayLayerWidth(day.lights), height()), day.image);
    }
    painter.restore();
}
