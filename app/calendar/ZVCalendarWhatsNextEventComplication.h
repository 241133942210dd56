#pragma once

#include "app/calendar/ZVCalendarEventComplication.h"

// What is up next: the nearest event of the shown day that has not started yet.
class ZVCalendarWhatsNextEventComplication : public ZVCalendarEventComplication {
    Q_OBJECT
public:
    explicit ZVCalendarWhatsNextEventComplication(QXTimer* timer = nullptr, QWidget* parent = nullptr)
        : ZVCalendarEventComplication(Kind::UpNext, timer, parent)
    {
    }
};
