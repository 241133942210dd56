#pragma once

#include "platform/core/Date.h"
#include "platform/ui/touchstrip/Scrubber.h"

#include <memory>

namespace platform {
class Timer;
}
class QXTimer;
class WXCalendarScrubberSelector;
class WXCalendarScrubberSourceDelegate;

// The calendar bar's strip of days, seven in view, with a fixed frame over the middle one. It
// measures the day under the frame from every scroll movement and, 0.1 to 0.2 seconds after the
// strip came to rest, tells its source delegate, which writes the day when the user moved it.
class WXCalendarScrubber : public platform::Scrubber {
    Q_OBJECT
public:
    static constexpr int visibleItems = 7;

    explicit WXCalendarScrubber(const QRectF& frame, QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~WXCalendarScrubber() override;

    WXCalendarScrubberSourceDelegate* scrubberSourceDelegate() const { return m_source.get(); }
    WXCalendarScrubberSelector* overlayCentered() const { return m_overlayCentered; }

    // Reloads the items, stops the scroll-stop timer without reporting a stop, and centres the
    // planned day.
    void reloadData();
    // Centres the item of the planned day (within the items).
    void updateScrubberRange();
    platform::Date selectedDate() const;
    // The scroll-stop timer while the strip moves; null while it rests.
    platform::Timer* jtwTimer() const { return m_jtwTimer.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QXTimer& timer() const;
    void boundDidChange();
    void startTimer();
    void endTimer();
    void checkStopScroll();

    QXTimer* m_timer;
    std::unique_ptr<WXCalendarScrubberSourceDelegate> m_source;
    WXCalendarScrubberSelector* m_overlayCentered; // a subview
    std::unique_ptr<platform::Timer> m_jtwTimer;
    bool m_didScroll = false;
};
