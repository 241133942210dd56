#pragma once

#include "app/calendar/ZVCalendarEventComplication.h"

// What is on now: the event in progress at the shown time that ends first.
class ZVCalendarWhatsCurrentEventComplication : public ZVCalendarEventComplication {
    Q_OBJECT
public:
    explicit ZVCalendarWhatsCurrentEventComplication(QXTimer* timer = nullptr, QWidget* parent = nullptr)
        : ZVCalendarEventComplication(Kind::Now, timer, parent)
    {
    }
};
