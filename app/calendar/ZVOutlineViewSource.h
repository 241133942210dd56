#pragma once

#include "app/calendar/QXEventKit.h"

// The calendar outline's rows: the groups by title (numbers by value, then by identifier, so two
// accounts with one title keep a stable order), each with its calendars in list order.
class ZVOutlineViewSource {
public:
    void setOutlineviewDictionary(const CalendarGroups& groups);
    int numberOfGroups() const { return int(m_order.size()); }
    const CalendarGroup& group(int index) const;

private:
    CalendarGroups m_groups;
    QList<QString> m_order;
};
