#pragma once

#include "platform/ui/touchstrip/ScrubberTextItem.h"

namespace platform {

class Scrubber;

// The data source and delegate of a scrubber in one: how many items there are, what each shows,
// and what the user did. Indexes are logical (item 0 is the leading item in either direction).
class ScrubberDelegate {
public:
    virtual ~ScrubberDelegate() = default;
    virtual qint64 numberOfItemsForScrubber(Scrubber& scrubber) = 0;
    virtual ScrubberTextItem scrubberViewForItemAtIndex(Scrubber& scrubber, qint64 index) = 0;

    // A click (a tap) on an item, not a scroll.
    virtual void scrubberDidSelectItemAtIndex(Scrubber&, qint64) { }
    // The items in view changed, by a scroll of the user's or of the program's.
    virtual void scrubberDidChangeVisibleRange(Scrubber&, ScrubberRange) { }
    virtual void didBeginInteractingWithScrubber(Scrubber&) { }
    virtual void didFinishInteractingWithScrubber(Scrubber&) { }
    virtual void didCancelInteractingWithScrubber(Scrubber&) { }
};

} // namespace platform
