#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace platform {

// A time zone: an immutable, cheaply copied value over an ICU zone. Zones take their rules from
// the system's compiled tzdata (see SystemTimeZones), ICU's own only for names the system lacks;
// their identifiers are IANA names. The "system" zone is ICU's default zone, built from the same
// files and reset by the platform's system-event watcher when the machine's zone changes.
class TimeZone {
public:
    // A zone of the time-zone database ("Europe/Paris", "UTC"); none when unknown. Only IANA
    // names are looked up as files ("../etc/passwd" is no zone).
    static std::optional<TimeZone> named(const QString& identifier);
    // Every zone name the system's tzdata or ICU knows, sorted.
    static QStringList knownIdentifiers();
    // Reads the system's zone rules again (the system-event watcher does on a tzdata change):
    // zones already made follow their file's new rules.
    static void reloadSystemRules();
    // A zone at a fixed offset east of GMT, named like "GMT+0530".
    static TimeZone fixedOffset(int secondsFromGMT);
    static TimeZone utc();
    static TimeZone system();
    // Replaces ICU's default zone; the system-event watcher and tests call it.
    static void setSystem(const TimeZone& zone);

    QString identifier() const;
    int secondsFromGMT() const; // now, from the platform clock
    int secondsFromGMT(Date date) const;
    bool isDaylightSavingTime(Date date) const;
    // The first change of offset strictly after the date; none for zones without transitions.
    std::optional<Date> nextTransition(Date after) const;
    // Short names ("EST", "CEST", "GMT+1") in the language of `locale` (current when empty);
    // where the locale has no short name the localized GMT offset stands in.
    QString shortStandardName(const QString& locale = {}) const;
    QString shortDaylightName(const QString& locale = {}) const;

    bool operator==(const TimeZone& other) const;
    // A copy of an ICU zone (the zone of a calendar or formatter).
    static TimeZone fromIcuZone(const icu::TimeZone& zone);
    const icu::TimeZone& icuZone() const { return *m_zone; }

private:
    explicit TimeZone(std::shared_ptr<const icu::TimeZone> zone)
        : m_zone(std::move(zone))
    {
    }
    QString shortName(bool daylight, const QString& locale) const;

    std::shared_ptr<const icu::TimeZone> m_zone;
};

} // namespace platform
