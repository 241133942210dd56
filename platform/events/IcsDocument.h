#pragma once

#include "platform/core/Date.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

typedef struct _icaltimezone icaltimezone;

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

namespace ics {
struct Event;
struct Expansion;

// One VTIMEZONE, shared by every file that writes it in the same words.
struct SharedZone {
    static std::shared_ptr<const SharedZone> of(QByteArrayView text); // nothing when it is no VTIMEZONE
    ~SharedZone();
    QByteArray name; // its TZID
    icaltimezone* zone = nullptr; // owned
};
}

// The bytes of a regular file of at most `maximumSize` bytes, opened without blocking; nothing
// for anything else (a FIFO or device put in a calendar folder must not hang or flood a reader).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maximumSize);

// A calendar file (RFC 5545) read one component at a time and kept as a compact digest of its
// events, so that a large file never lives in memory as a whole parse tree. Events of the usual
// shapes are read straight from their lines; any other component goes through libical. Times
// carrying a TZID use the file's own VTIMEZONE of that name, else the system's zone of that name;
// floating times and dates are read in the system's current zone when occurrences are asked for.
class IcsDocument {
public:
    // Nothing when the bytes hold no VCALENDAR.
    static std::unique_ptr<IcsDocument> fromBytes(const QByteArray& bytes);
    static std::unique_ptr<IcsDocument> fromFile(const QString& path);
    // Every event through libical's full parse, and every rule through its iterator: the reading
    // the quick reader and the rule stepper of fromBytes() must give again, event for event.
    static std::unique_ptr<IcsDocument> fromBytesThroughLibical(const QByteArray& bytes);
    ~IcsDocument();
    IcsDocument(const IcsDocument&) = delete;
    IcsDocument& operator=(const IcsDocument&) = delete;

    // X-WR-CALNAME, else the RFC 7986 NAME; empty when neither is there.
    QString calendarName() const { return m_calendarName; }
    // The calendar-level RFC 7986 COLOR, else X-APPLE-CALENDAR-COLOR, as written; empty when neither.
    QString colorText() const { return m_colorText; }
    int eventCount() const;
    // How many of the events were read without libical's full parse.
    int eventsReadQuickly() const { return m_eventsReadQuickly; }

    // Appends every occurrence that overlaps [from, to) (an instant event: that lies in it), less
    // cancelled ones. False, with nothing appended, when the file holds more than
    // `maximumOccurrences` of them, makes the reader look at more than kMaximumInstancesPerFile
    // instances or for longer than kMaximumExpansionMilliseconds, or has a rule the reader cannot
    // walk within its bounds: such a file is reported as too large rather than answered in part.
    // `timeLimitMs` replaces kMaximumExpansionMilliseconds when a query has less time left: when
    // it runs out, what was finished by then is appended (the single events first) and `expansion`
    // says so. A rule that alone costs more than kMaximumRuleMilliseconds, or is refused
    // kMaximumRefusedPerRule times, is given up: its series is left out, the file's other events
    // stay, and `expansion` says so.
    bool appendOccurrences(Date from, Date to, std::vector<EventOccurrence>& out,
        int maximumOccurrences = kMaximumOccurrencesPerFile, int timeLimitMs = kMaximumExpansionMilliseconds,
        ics::Expansion* expansion = nullptr) const;

    // A document whose expansion once used all the time a file may have is marked, and its series
    // are not expanded again: the cache keeps a document only while its file is unchanged.
    void markTooCostly() const { m_tooCostly = true; }
    bool isTooCostly() const { return m_tooCostly; }

    // A file bigger than this is not read: no calendar a person keeps comes near it.
    static constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;
    // Upper bounds of the instances looked at for one recurrence rule and for one file, so that a
    // hostile rule cannot keep the reader busy for ever.
    static constexpr int kMaximumInstancesPerRule = 20000;
    static constexpr int kMaximumInstancesPerFile = 400000;
    // Instances of a rule finer than a day that its BY parts may refuse before the file is given
    // up: a rule they never let through would otherwise be searched for centuries of seconds.
    static constexpr int kMaximumRefusedPerRule = 200000;
    // Expanding one file's rules for one window takes no longer than this; a file that does is
    // given up like one with too many instances.
    static constexpr int kMaximumExpansionMilliseconds = 2000;
    // One rule's share of that: a rule that gives no instance for longer is given up.
    static constexpr int kMaximumRuleMilliseconds = 100;
    // More occurrences than this in one window is no calendar a person reads.
    static constexpr int kMaximumOccurrencesPerFile = 20000;

private:
    IcsDocument();
    static std::unique_ptr<IcsDocument> read(const QByteArray& bytes, bool quickly);

    QString m_calendarName;
    QString m_colorText;
    QHash<QByteArray, icaltimezone*> m_zones; // the file's own VTIMEZONEs, by TZID
    std::vector<std::shared_ptr<const ics::SharedZone>> m_ownZones; // holding them
    std::vector<ics::Event> m_events;
    int m_eventsReadQuickly = 0;
    bool m_libicalOnly = false;
    mutable std::mutex m_walksMutex;
    mutable std::atomic<bool> m_tooCostly { false };
};

} // namespace platform
