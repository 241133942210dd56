#pragma once

#include "platform/core/Date.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

typedef struct icalcomponent_impl icalcomponent;

namespace platform {

// One occurrence of an event in a window: a single event, one instance of a recurring event
// (RRULE or RDATE, less EXDATE) or an instance moved by a RECURRENCE-ID override.
struct EventOccurrence {
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<QString> url;
    std::optional<QString> location;
    Date start;
    Date end; // exclusive; for an all-day event the start of the day after its last day
    bool allDay = false;
};

// A parsed iCalendar file (RFC 5545) read through libical. Times carrying a TZID use the file's own
// VTIMEZONE of that name, else the system's zone of that name; floating times and dates are read
// in the system's current zone.
class IcsDocument {
public:
    // Nothing when the bytes hold no VCALENDAR.
    static std::unique_ptr<IcsDocument> fromBytes(const QByteArray& bytes);
    static std::unique_ptr<IcsDocument> fromFile(const QString& path);
    ~IcsDocument();
    IcsDocument(const IcsDocument&) = delete;
    IcsDocument& operator=(const IcsDocument&) = delete;

    // X-WR-CALNAME, else the RFC 7986 NAME; empty when neither is there.
    QString calendarName() const;
    // The calendar-level RFC 7986 COLOR, else X-APPLE-CALENDAR-COLOR, as written; empty when neither.
    QString colorText() const;
    int eventCount() const;

    // Appends every occurrence that overlaps [from, to) (an instant event: that lies in it).
    void appendOccurrences(Date from, Date to, std::vector<EventOccurrence>& out) const;

    // Upper bound of instances looked at for one recurrence rule, so that a hostile rule cannot
    // keep the reader busy for ever.
    static constexpr int kMaximumInstancesPerRule = 20000;

private:
    explicit IcsDocument(icalcomponent* root)
        : m_root(root)
    {
    }
    icalcomponent* m_root;
};

} // namespace platform
