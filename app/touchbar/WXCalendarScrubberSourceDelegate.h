#pragma once

#include "platform/core/Date.h"
#include "platform/ui/touchstrip/ScrubberDelegate.h"

#include <QObject>
#include <QPointer>

class QXTimer;

// Maps the day scrubber's items to days (item 0 is the first day of the month that holds
// 1 January 1970, one item per calendar day), draws their texts, remembers the item under the
// centre frame and writes the chosen day into the timer as a whole-day shift. Every index it
// receives is brought into the item range first.
class WXCalendarScrubberSourceDelegate : public QObject, public platform::ScrubberDelegate {
    Q_OBJECT
public:
    static constexpr qint64 numberOfItems = 65534;
    static constexpr qint64 lastIndex = numberOfItems - 1;
    static constexpr const char* itemIdentifier = "com.qx.zonavia.calendartouchbar.calendar.scrubber";
    // The middle one of seven visible items, counted from the first.
    static constexpr qint64 centreOffset = 3;

    explicit WXCalendarScrubberSourceDelegate(QXTimer* timer = nullptr, QObject* parent = nullptr);

    qint64 centeredItemIndex() const { return m_centeredItemIndex; }
    qint64 currentCenteredItemFromScrollview() const { return m_currentCenteredItemFromScrollview; }
    bool isScrubberScrolling() const { return m_isScrubberScrolling; }
    bool isTouchBarHasBeenTouched() const { return m_isTouchBarHasBeenTouched; }

    // The measured (physical) index; mirrored in a right-to-left interface.
    void setCurrentCenteredItemFromScrollview(qint64 index);
    void scrubberDidStop();
    void itemHasBeenSelected();

    static qint64 clampedIndex(qint64 index);
    platform::Date dateForIndex(qint64 index) const;
    qint64 indexForDate(platform::Date date) const;
    platform::Date dayForIndex(qint64 index) const { return dateForIndex(index); }
    QString stringForIndex(qint64 index) const;
    platform::Date selectedDate() const { return dateForIndex(m_centeredItemIndex); }
    platform::Date centeredDate() const { return dateForIndex(0); }
    // The whole-day shift from today to the day of the item, in calendar days.
    qint64 dayShiftForIndex(qint64 index) const;

    qint64 numberOfItemsForScrubber(platform::Scrubber& scrubber) override;
    platform::ScrubberTextItem scrubberViewForItemAtIndex(
        platform::Scrubber& scrubber, qint64 index) override;
    void scrubberDidSelectItemAtIndex(platform::Scrubber& scrubber, qint64 index) override;
    void didBeginInteractingWithScrubber(platform::Scrubber& scrubber) override;
    void didFinishInteractingWithScrubber(platform::Scrubber& scrubber) override;
    void didCancelInteractingWithScrubber(platform::Scrubber& scrubber) override;

private:
    QXTimer& timer() const;
    void writeDayOfIndex(qint64 index);

    QPointer<QXTimer> m_timer;
    qint64 m_centeredItemIndex = 0;
    qint64 m_currentCenteredItemFromScrollview = 0;
    bool m_isScrubberScrolling = false;
    bool m_isTouchBarHasBeenTouched = false;
};
