/*
 * Wraps ICU zones in values that share the zone by pointer, so copying a value copies no rules.
 * Named zones come from SystemTimeZones, while the system zone is read from ICU's process-wide
 * default, the mutable state behind these functions. Looking up a name and reading or replacing
 * the default first run ensureDefaultZone, so that its one-time set-up is already done. Offset and
 * transition queries hand ICU an instant and convert its millisecond results back to seconds.
 */
#include "platform/time/TimeZone.h"

#include "platform/core/Clock.h"
#include "platform/time/IcuString.h"
#include "platform/time/SystemTimeZones.h"
#include "platform/time/TzifZone.h"

#include <cmath>
#include <unicode/basictz.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/tzfmt.h>
#include <unicode/tznames.h>
#include <unicode/ucal.h>

namespace platform {

using namespace icuconv;

std::optional<TimeZone> TimeZone::named(const QString& identifier)
{
    if (identifier.isEmpty())
        return std::nullopt;
    SystemTimeZones::ensureDefaultZone();
    // Zones are immutable and shared: the cached one is handed out as it is.
    std::shared_ptr<const icu::TimeZone> zone = SystemTimeZones::shared().zoneNamed(identifier);
    if (!zone)
        return std::nullopt;
    return TimeZone(std::move(zone));
}

QStringList TimeZone::knownIdentifiers()
{
    return SystemTimeZones::shared().knownIdentifiers();
}

void TimeZone::reloadSystemRules()
{
    SystemTimeZones::ensureDefaultZone();
    SystemTimeZones::shared().reload();
}

TimeZone TimeZone::fixedOffset(int secondsFromGMT)
{
    // The sign is split off so that the divisions work on a positive number: -12600 gives 3 hours
    // and 30 minutes, named "GMT-0330". Seconds beyond a whole minute stay in the offset but do
    // not show in the name.
    const int magnitude = std::abs(secondsFromGMT);
    const QString name = QStringLiteral("GMT%1%2%3")
                             .arg(QChar(secondsFromGMT < 0 ? u'-' : u'+'))
                             .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                             .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
    return TimeZone(std::make_shared<icu::SimpleTimeZone>(secondsFromGMT * 1000, toIcu(name)));
}

TimeZone TimeZone::utc()
{
    // Built on the first call and shared by later ones. createTimeZone hands over ownership, which
    // the shared pointer takes.
    static const TimeZone zone(std::shared_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("UTC")));
    return zone;
}

TimeZone TimeZone::system()
{
    SystemTimeZones::ensureDefaultZone();
    // createDefault returns a new copy, so a later setSystem does not change values handed out
    // here.
    return TimeZone(std::shared_ptr<icu::TimeZone>(icu::TimeZone::createDefault()));
}

void TimeZone::setSystem(const TimeZone& zone)
{
    // The one-time set-up has to come first, or a later call to it would replace the zone set
    // here.
    SystemTimeZones::ensureDefaultZone();
    icu::TimeZone::setDefault(*zone.m_zone);
}

QString TimeZone::identifier() const
{
    icu::UnicodeString id;
    m_zone->getID(id);
    return fromIcu(id);
}

int TimeZone::secondsFromGMT() const
{
    return secondsFromGMT(Clock::current().now());
}

int TimeZone::secondsFromGMT(Date date) const
{
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says the date is an instant, not local time. ICU reports the standard offset and
    // the saving apart: 3600000 and 3600000 add up to 7200 seconds.
    m_zone->getOffset(toUDate(date.secondsSince1970), false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

bool TimeZone::isDaylightSavingTime(Date date) const
{
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(toUDate(date.secondsSince1970), false, raw, dst, status);
    // Only the saving part counts, so a period whose whole offset is stored as standard reads as
    // false.
    return U_SUCCESS(status) && dst != 0;
}

std::optional<Date> TimeZone::nextTransition(Date after) const
{
    // Transitions are part of ICU's BasicTimeZone interface; a zone of another class cannot be
    // asked.
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(m_zone.get());
    if (!basic)
        return std::nullopt;
    icu::TimeZoneTransition transition;
    // The false leaves out a change exactly at `after`, so passing a result back in moves on to
    // the following change.
    if (!basic->getNextTransition(toUDate(after.secondsSince1970), false, transition))
        return std::nullopt;
    return Date(fromUDate(transition.getTime()));
}

QString TimeZone::shortStandardName(const QString& locale) const
{
    return shortName(false, locale);
}

QString TimeZone::shortDaylightName(const QString& locale) const
{
    return shortName(true, locale);
}

QString TimeZone::shortName(bool daylight, const QString& locale) const
{
    const icu::Locale where = locale.isEmpty() ? icu::Locale::getDefault() : toIcuLocale(locale);
    const double now = toUDate(Clock::current().now().secondsSince1970);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(where, status));
    icu::UnicodeString canonical;
    icu::UnicodeString id;
    m_zone->getID(id);
    // Display names are looked up by canonical ID, so an alias is resolved first. If that fails,
    // the name stays empty and the offset text below is used.
    icu::TimeZone::getCanonicalID(id, canonical, status);
    icu::UnicodeString name;
    if (U_SUCCESS(status) && names) {
        status = U_ZERO_ERROR;
        names->getDisplayName(canonical, daylight ? UTZNM_SHORT_DAYLIGHT : UTZNM_SHORT_STANDARD, now, name);
    }
    if (!name.isEmpty())
        return fromIcu(name);
    // No short name in this language: the localized offset ("GMT+1") is what a reader expects.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneFormat> format(icu::TimeZoneFormat::createInstance(where, status));
    if (U_FAILURE(status) || !format)
        return identifier();
    // With a standard offset of 3600000 and a saving of 3600000, the daylight name is made from
    // 7200000, two hours east.
    const int32_t offset = m_zone->getRawOffset() + (daylight ? m_zone->getDSTSavings() : 0);
    icu::UnicodeString text;
    format->formatOffsetShortLocalizedGMT(offset, text, status);
    return U_SUCCESS(status) ? fromIcu(text) : identifier();
}

TimeZone TimeZone::fromIcuZone(const icu::TimeZone& zone)
{
    // Calendars and formatters hold copies of the zones handed out; their zone is asked for on
    // every clock tick, and the shared instance answers the same without another copy.
    if (const auto* tzif = dynamic_cast<const tzif::TzifTimeZone*>(&zone)) {
        // (Nothing here renames a copy with setID, so the shared instance has the copy's ID.)
        if (auto shared = tzif->sharedInstance())
            return TimeZone(std::move(shared));
    }
    // The reference still belongs to the caller, so any other zone is cloned for the value to own.
    return TimeZone(std::shared_ptr<icu::TimeZone>(zone.clone()));
}

bool TimeZone::operator==(const TimeZone& other) const
{
    // One shared instance settles it without comparing rules. Otherwise ICU's equality decides,
    // which also compares IDs, so two names with identical rules are different zones.
    return m_zone == other.m_zone || *m_zone == *other.m_zone;
}

} // namespace platform
