/*
 * Translates between item indexes and calendar days, and decides when a scroll becomes a new
 * planned day. The scrubber's callbacks keep two flags: one is set while the user interacts, the
 * other from the first touch until the write after a stop clears it. A reported stop writes the
 * middle day only when the interaction is over and the strip was touched, so scrolling done by the
 * program alone writes nothing. Selecting an item writes its day without waiting for a stop. Both
 * writes go through the main queue.
 */
#include "app/touchbar/WXCalendarScrubberSourceDelegate.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/touchstrip/Scrubber.h"

namespace {
QColor todayColor()
{
    return QColor::fromRgbF(50 / 255.0, 120 / 255.0, 1.0, 1.0);
}
} // namespace

WXCalendarScrubberSourceDelegate::WXCalendarScrubberSourceDelegate(QXTimer* timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
{
}

QXTimer& WXCalendarScrubberSourceDelegate::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

qint64 WXCalendarScrubberSourceDelegate::clampedIndex(qint64 index)
{
    // The last index is 65533, so -5 becomes 0 and 70000 becomes 65533.
    return std::clamp<qint64>(index, 0, lastIndex);
}

void WXCalendarScrubberSourceDelegate::setCurrentCenteredItemFromScrollview(qint64 index)
{
    m_currentCenteredItemFromScrollview = index;
    // The scroll offset counts from the left; in a right-to-left strip item 0 stands at the right.
    const qint64 logical = QXViewLight::isInterfaceRightToLeft() ? lastIndex - index : index;
    // In a right-to-left interface a measured 3 becomes 65530. Only this logical index is clamped;
    // the measured one is kept as it came.
    m_centeredItemIndex = clampedIndex(logical);
}

void WXCalendarScrubberSourceDelegate::scrubberDidStop()
{
    // A stop during an interaction leaves the touch flag set, so a later stop can still write the
    // day.
    if (!m_isScrubberScrolling && m_isTouchBarHasBeenTouched)
        itemHasBeenSelected();
}

void WXCalendarScrubberSourceDelegate::itemHasBeenSelected()
{
    platform::Dispatch::mainQueue(this, [this] {
        m_isTouchBarHasBeenTouched = false;
        // The index is read when the queued block runs, so a scroll that happened in between
        // counts.
        writeDayOfIndex(m_centeredItemIndex);
    });
}

platform::Date WXCalendarScrubberSourceDelegate::dateForIndex(qint64 index) const
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    return engine.dateForNumberOfDaySince1970(clampedIndex(index)).value_or(platform::Date(0));
}

qint64 WXCalendarScrubberSourceDelegate::indexForDate(platform::Date date) const
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    // Counting from the date of item 0 makes this the reverse of dateForIndex; a negative count
    // ends at item 0.
    return clampedIndex(engine.numberOfDaysBetweenDateAAndDateB(engine.dateForNumberOfDaySince1970(0), date));
}

QString WXCalendarScrubberSourceDelegate::stringForIndex(qint64 index) const
{
    return QXDateTimeFormatter::sharedInstance().stringLabelShortMonthDate(dayForIndex(index));
}

qint64 WXCalendarScrubberSourceDelegate::dayShiftForIndex(qint64 index) const
{
    // Counted in calendar days rather than in 24-hour steps, so that a 23- or 25-hour day between
    // now and the item cannot move the shift by one.
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    return engine.numberOfDaysBetweenDateAAndDateB(platform::Clock::current().now(), dayForIndex(index));
}

void WXCalendarScrubberSourceDelegate::writeDayOfIndex(qint64 index)
{
    // The shift is counted from the present day and not from the planned one, so choosing the same
    // item twice on one day writes the same value.
    timer().setDoubleDateValue(double(dayShiftForIndex(index)));
}

qint64 WXCalendarScrubberSourceDelegate::numberOfItemsForScrubber(platform::Scrubber&)
{
    return numberOfItems;
}

platform::ScrubberTextItem WXCalendarScrubberSourceDelegate::scrubberViewForItemAtIndex(
    platform::Scrubber& scrubber, qint64 index)
{
    platform::ScrubberTextItem item = scrubber.makeItemWithIdentifier(QString::fromLatin1(itemIdentifier));
    // Without this check dateForIndex would clamp the index and the item would carry the text of
    // the first or last day.
    if (index < 0 || index > lastIndex)
        return item;
    const platform::Date day = dayForIndex(index);
    item.text = stringForIndex(index);
    // The comparison below is for exact equality, so the present time goes through roundDate
    // first; when that gives no value, no item is coloured.
    const auto today = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Clock::current().now());
    if (today && *today == day)
        item.textColor = todayColor();
    return item;
}

void WXCalendarScrubberSourceDelegate::scrubberDidSelectItemAtIndex(platform::Scrubber&, qint64 index)
{
    if (index < 0 || index > lastIndex)
        return;
    platform::Dispatch::mainQueue(this, [this, index] { writeDayOfIndex(index); });
}

void WXCalendarScrubberSourceDelegate::didBeginInteractingWithScrubber(platform::Scrubber&)
{
    m_isScrubberScrolling = true;
    m_isTouchBarHasBeenTouched = true;
}

void WXCalendarScrubberSourceDelegate::didFinishInteractingWithScrubber(platform::Scrubber&)
{
    m_isScrubberScrolling = false;
}

void WXCalendarScrubberSourceDelegate::didCancelInteractingWithScrubber(platform::Scrubber&)
{
    m_isScrubberScrolling = false;
}
