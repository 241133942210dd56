/*
 * Sets up the strip of days, turns its scroll offset into an item index and finds out when a
 * movement has ended. A bounds change starts a repeating timer if none runs, hands the measured
 * index to the source delegate and sets a flag. A tick that finds the flag set clears it; a tick
 * that finds it clear ends the timer and reports the stop. The delegate then decides whether a day
 * is written.
 */
#include "app/touchbar/WXCalendarScrubber.h"

#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/touchbar/WXCalendarScrubberSelector.h"
#include "app/touchbar/WXCalendarScrubberSourceDelegate.h"
#include "platform/core/TimerSource.h"

#include <cmath>

WXCalendarScrubber::WXCalendarScrubber(const QRectF& frame, QXTimer* timer, QWidget* parent)
    : platform::Scrubber(parent)
    , m_timer(timer)
    , m_source(std::make_unique<WXCalendarScrubberSourceDelegate>(timer))
    , m_overlayCentered(new WXCalendarScrubberSelector(QRectF(0, 0, 50, 30)))
{
    setFrame(frame);
    setProportionalLayout(visibleItems);
    setMode(Mode::Free);
    setShowsArrowButtons(false);
    setShowsAdditionalContentIndicators(true);
    setItemAlignment(Alignment::Center);
    setSelectionOverlayStyle(SelectionOverlayStyle::None);
    setBackgroundColor(QXColor::touchbarGrayColor());
    setDelegate(m_source.get());
    addSubview(m_overlayCentered);
    m_overlayCentered->setTranslatesAutoresizingMaskIntoConstraints(true);
    setMinimumWidth(430);
    connect(this, &platform::Scrubber::boundsChanged, this, &WXCalendarScrubber::boundDidChange);
}

WXCalendarScrubber::~WXCalendarScrubber()
{
    // The signal is cut first, so that a late bounds change cannot start the timer again; the
    // scrubber lets go of the delegate before the delegate is destroyed.
    disconnect(this, &platform::Scrubber::boundsChanged, this, nullptr);
    endTimer();
    setDelegate(nullptr);
}

QXTimer& WXCalendarScrubber::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void WXCalendarScrubber::resizeEvent(QResizeEvent* event)
{
    platform::Scrubber::resizeEvent(event);
    // The frame stands over the middle one of the seven days, as tall as the strip.
    const double w = width() / double(visibleItems);
    m_overlayCentered->setFrame(QRectF((width() - w) / 2.0, 0, w, height()));
}

void WXCalendarScrubber::reloadData()
{
    platform::Scrubber::reloadData();
    endTimer();
    updateScrubberRange();
}

void WXCalendarScrubber::updateScrubberRange()
{
    scrollItemAtIndexToCenter(m_source->indexForDate(platform::Date(timer().date())));
}

platform::Date WXCalendarScrubber::selectedDate() const
{
    return m_source->selectedDate();
}

void WXCalendarScrubber::boundDidChange()
{
    startTimer();
    const double w = width() / double(visibleItems);
    if (w <= 0)
        return;
    // With a width of 700 a day is 100 wide; an offset of 1240 gives 12.4, rounded to 12 as the
    // leftmost item, and 3 more make 15, the middle one.
    const qint64 measured
        = qint64(std::round(contentOffset() / w)) + WXCalendarScrubberSourceDelegate::centreOffset;
    m_source->setCurrentCenteredItemFromScrollview(measured);
    m_didScroll = true;
}

void WXCalendarScrubber::startTimer()
{
    // A running timer is kept; replacing it at each bounds change would put off its next tick.
    if (m_jtwTimer)
        return;
    m_jtwTimer = platform::TimerSource::current().repeating(0.1, [this] { checkStopScroll(); });
}

void WXCalendarScrubber::endTimer()
{
    m_jtwTimer.reset();
}

void WXCalendarScrubber::checkStopScroll()
{
    if (m_didScroll) {
        m_didScroll = false;
        return;
    }
    // startTimer does nothing while a timer exists, so this one has to go before the next movement
    // can be watched.
    endTimer();
    m_source->scrubberDidStop();
}
