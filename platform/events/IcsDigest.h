#pragma once

// What the readers of a calendar file make of its events, and what the quick reader, the libical
// path, the rule stepper and the document share. Private to platform/events.
#include "platform/events/IcsDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <libical/ical.h>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ics {

// How a wall-clock reading of the file becomes an instant.
enum class ZoneKind : quint8 { Floating, Utc, Zoned };

// A DATE or DATE-TIME value as written: its wall-clock fields and the zone they are read in.
struct Time {
    icaltimetype wall = icaltime_null_time(); // zone cleared: instants are made by instantOf
    ZoneKind kind = ZoneKind::Floating;
    icaltimezone* zone = nullptr;
    bool isNull() const { return icaltime_is_null_time(wall); }
};

// The wall-clock readings a recurrence rule gave when it was last walked from `key` (the reading
// the walk started at; 0: from DTSTART). A rule gives the same readings in every window that
// starts the walk at the same reading, so a query that asks again replays them instead of walking
// libical's iterator again, which is by far the dearest part of an answer.
struct RuleWalk {
    quint64 key = 0;
    bool valid = false;
    bool exhausted = false; // the rule gave no reading after the last one kept
    bool uncacheable = false; // too long to keep: always walked afresh
    bool givenUp = false; // cost more than one rule may: not walked again while the file is unchanged
    std::vector<quint64> readings; // packed wall-clock fields, see packWall()
};

struct RecurrenceDate {
    Time start;
    Time end; // null unless a PERIOD with an end
    std::optional<icaldurationtype> duration; // a PERIOD with a duration
};

// What the expansion needs of one VEVENT, without libical's tree.
struct Event {
    EventOccurrence texts; // title, notes, url and location; the times are set per instance
    QByteArray uid;
    bool cancelled = false;
    Time start;
    Time end;
    std::optional<icaldurationtype> duration;
    Time recurrenceId;
    std::vector<QByteArray> rules; // RRULE texts, parsed again when a window is asked for
    std::vector<RecurrenceDate> dates;
    std::vector<Time> exceptions;
    mutable std::vector<RuleWalk> walks; // one per rule, filled by queries (under the document's lock)
    bool isRecurring() const { return !rules.empty() || !dates.empty(); }
};

constexpr qint64 kDay = 86400;

// Wall-clock readings and zones (IcsDigest.cpp).
qint64 wallSeconds(const icaltimetype& t);
icaltimetype wallFromSeconds(qint64 seconds, bool isDate);
bool usable(const icaltimetype& t);
int offsetAt(ZoneKind kind, icaltimezone* zone, qint64 instant);
qint64 instantOf(const icaltimetype& wall, ZoneKind kind, icaltimezone* zone);
std::optional<qint64> instantOf(const Time& time);
icaltimezone* zoneNamed(const QHash<QByteArray, icaltimezone*>& own, const char* tzid);

// The quick reader (IcsQuickReader.cpp).
std::optional<Event> quickDigestOf(QByteArrayView text, const QHash<QByteArray, icaltimezone*>& zones,
    QHash<QByteArray, icaltimezone*>& resolvedZones);

// The libical path (IcsLibicalReader.cpp).
void initialiseLibrary();
icalcomponent* parse(const QByteArray& bytes, std::pair<qsizetype, qsizetype> range);
Event digestOf(icalcomponent* component, const QHash<QByteArray, icaltimezone*>& zones);
QString propertyText(icalcomponent* calendar, icalproperty_kind kind, const char* xName);

// The rule stepper (IcsRuleStepper.cpp): every occurrence of the events in [windowStart,
// windowEnd) as IcsDocument::appendOccurrences() promises them, and the readings a document's
// kept walks held, given back when it goes.
// `timeLimitMs` bounds the whole file's expansion: when it runs out the answer holds the single
// events and the series finished by then, and `outOfTime` says so. A rule that alone costs more
// than its own bound is given up (its series is left out, now and while the file is unchanged) and
// the file's other events are still answered; `gaveUpRule` tells when that happened.
struct Expansion {
    int timeLimitMs = 0;
    bool outOfTime = false;
    bool gaveUpRule = false;
};
bool appendOccurrencesOf(const std::vector<Event>& events, qint64 windowStart, qint64 windowEnd,
    int maximumOccurrences, bool simpleRules, std::vector<EventOccurrence>& out, Expansion& expansion);
void releaseKeptReadings(const Event& event);

} // namespace platform::ics
