#pragma once

#include "app/clockfaces/base/ZVShownClock.h"

// What the row placer asks of every view it puts into a container: complications and both clock
// faces answer it.
class ZVPlaceableView {
public:
    virtual ~ZVPlaceableView() = default;
    virtual void setIsComplicationForHorizontalView(bool value) = 0;
    virtual void setIsComplicationOnLeftSide(bool value) = 0;
    // The clock the view shows, given when it is placed: the view builds itself for it.
    virtual void setClock(const ZVShownClock& clock) = 0;
    // The same clock's new record or time object, used from the view's next drawing on (an
    // announcement that redraws the view comes after its host handed the new clock over).
    virtual void clockDidChange(const ZVShownClock& clock) = 0;
    virtual void setIsActiveVisible(bool visible) = 0;
    virtual void removeCustomControl() = 0;
    virtual QString placedAccessibilityLabel() const = 0;
};
