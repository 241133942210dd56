#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/rbtz.h>
#include <unicode/tzrule.h>

namespace platform::tzif {

// One stretch of local time: the standard offset, the daylight-saving amount on top of it (both
// in seconds east of GMT) and its abbreviation.
struct Period {
    int32_t raw = 0;
    int32_t dst = 0;
    std::string name;
    int32_t total() const { return raw + dst; }
    bool sameOffsets(const Period& other) const { return raw == other.raw && dst == other.dst; }
};

// A POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3"), as in the footer of a TZif file: the zone's
// rule for every year after its last listed transition. Version 3 extensions (hours beyond 24
// and negative transition times) are read.
class PosixRule {
public:
    static std::optional<PosixRule> parse(std::string_view text);

    const Period& periodAt(int64_t seconds) const;
    // The first change of offsets after (or at, when inclusive) the instant; none without one.
    std::optional<int64_t> nextChange(int64_t seconds, bool inclusive) const;
    std::optional<int64_t> previousChange(int64_t seconds, bool inclusive) const;
    bool hasDaylightSaving() const { return m_hasDst; }
    const Period& standard() const { return m_standard; }
    const Period& daylight() const { return m_daylight; }
    // ICU's form of the change into daylight saving (start) or out of it; the caller owns it.
    icu::DateTimeRule* icuDateTimeRule(bool start) const;

private:
    struct When {
        enum class Kind { Julian1, Julian0, MonthWeekDay } kind = Kind::MonthWeekDay;
        int month = 0, week = 0, weekday = 0, day = 0;
        int32_t time = 7200; // local time of day, seconds (may pass 24 h or be negative)
    };
    static bool parseWhen(std::string_view& text, When& when);
    int64_t instantIn(int year, const When& when, int32_t offsetBefore) const;
    bool inDaylightSaving(int64_t seconds) const;
    std::vector<int64_t> changesAround(int year) const;

    Period m_standard;
    Period m_daylight;
    bool m_hasDst = false;
    When m_start;
    When m_end;
};

// The rules of one zone, read from a TZif file (versions 1 to 3): the listed transitions and the
// footer rule after them. Immutable once built; transitions that change no offset are merged.
class ZoneRules {
public:
    // None when the bytes are not a TZif file (bad magic, counts beyond the data, indexes out of
    // range, unordered transitions, leap-second tables, or more than a megabyte).
    static std::unique_ptr<const ZoneRules> fromTzif(const QByteArray& bytes);
    // A zone of only a POSIX rule (a TZ variable such as "EST5EDT,M3.2.0,M11.1.0").
    static std::unique_ptr<const ZoneRules> fromPosix(std::string_view rule);

    const Period& periodAt(int64_t seconds) const;
    // A change of offsets: its instant and the periods before and after it.
    struct Change {
        int64_t at = 0;
        Period before;
        Period after;
    };
    std::optional<Change> nextChange(int64_t seconds, bool inclusive) const;
    std::optional<Change> previousChange(int64_t seconds, bool inclusive) const;
    // The periods a local wall time (seconds since 1970 as if local were GMT) can be read in:
    // the same twice for most times; the periods before and after a change for a time the change
    // repeats or skips.
    struct LocalReadings {
        Period former;
        Period latter;
    };
    LocalReadings readingsForLocal(int64_t local) const;
    // Whether daylight saving is kept after the instant; the usual amount of daylight saving.
    bool usesDaylightSavingAfter(int64_t seconds) const;
    int32_t daylightSavingAmount() const;

    const std::vector<int64_t>& transitions() const { return m_times; }
    const std::vector<Period>& periods() const { return m_periods; }
    const std::optional<PosixRule>& footer() const { return m_footer; }
    bool operator==(const ZoneRules& other) const;

    // The same rules as ICU's rule objects: one time-array rule per distinct period of the
    // listed changes and two yearly rules for the footer. ICU matches the rules a transition
    // names against this set (to write iCalendar, for one), so transitions name these. Built on
    // first use, shared by every copy of the zone.
    struct IcuRules {
        std::unique_ptr<icu::InitialTimeZoneRule> initial;
        std::vector<std::unique_ptr<icu::TimeZoneRule>> rules;
        std::vector<size_t> ruleOfChange; // for each listed change, the rule it starts
        const icu::TimeZoneRule* footerStandard = nullptr;
        const icu::TimeZoneRule* footerDaylight = nullptr;
    };
    const IcuRules& icuRules() const;
    // The rule in force before and after a change.
    std::pair<const icu::TimeZoneRule*, const icu::TimeZoneRule*> icuRulesAround(const Change& change) const;

private:
    ZoneRules() = default;
    mutable std::once_flag m_icuRulesOnce;
    mutable std::unique_ptr<IcuRules> m_icuRules;
    std::vector<int64_t> m_times; // instants of the listed changes, ascending
    std::vector<Period> m_periods; // m_periods[0] before the first change, m_periods[i + 1] from m_times[i]
    std::optional<PosixRule> m_footer;
    // The file's last transition (also one that changed no offset): the footer holds from there.
    int64_t m_footerFrom = std::numeric_limits<int64_t>::min();
};

// Where a zone's rules live: one per zone name, shared by every copy of the zone, so that when
// the system's files change every calendar and formatter already holding the zone follows the new
// rules. Replaced rules are kept until the slot goes, since readers hold no lock.
class ZoneRulesSlot {
public:
    explicit ZoneRulesSlot(std::unique_ptr<const ZoneRules> rules);
    const ZoneRules& rules() const { return *m_current.load(std::memory_order_acquire); }
    void replace(std::unique_ptr<const ZoneRules> rules);

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<const ZoneRules>> m_generations;
    std::atomic<const ZoneRules*> m_current;
};

// An ICU zone over shared rules: cheap to copy (ICU copies a zone into every calendar and
// formatter), answers offsets by binary search, and keeps the IANA name as its ID, so ICU's
// display names and metazones still apply. It is a rule-based zone to ICU, because ICU's calendar
// asks only its own kinds of zone for transitions (to settle skipped wall times, for one); every
// answer comes from the overrides below, the base's own rules stay empty.
class TzifTimeZone final : public icu::RuleBasedTimeZone {
public:
    TzifTimeZone(const icu::UnicodeString& id, std::shared_ptr<ZoneRulesSlot> slot);
    TzifTimeZone(const TzifTimeZone& other);
    ~TzifTimeZone() override;

    const ZoneRules& rules() const { return m_slot->rules(); }
    // The shared instance this zone was copied from (the one handed out for its name), so that
    // asking a calendar for its zone need not copy it again; empty for zones made otherwise.
    std::shared_ptr<const TzifTimeZone> sharedInstance() const { return m_shared.lock(); }
    static std::shared_ptr<const TzifTimeZone> makeShared(
        const icu::UnicodeString& id, std::shared_ptr<ZoneRulesSlot> slot);

    TzifTimeZone* clone() const override;
    bool operator==(const icu::TimeZone& other) const override;
    UBool hasSameRules(const icu::TimeZone& other) const override;

    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
        int32_t millis, UErrorCode& status) const override;
    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
        int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    void getOffset(
        UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const override;
    void getOffsetFromLocal(UDate date, UTimeZoneLocalOption nonExistingTimeOpt,
        UTimeZoneLocalOption duplicatedTimeOpt, int32_t& rawOffset, int32_t& dstOffset,
        UErrorCode& status) const override;
    void setRawOffset(int32_t offsetMillis) override;
    int32_t getRawOffset() const override;
    int32_t getDSTSavings() const override;
    UBool useDaylightTime() const override;
    UBool inDaylightTime(UDate date, UErrorCode& status) const override;

    UBool getNextTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override;
    UBool getPreviousTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override;
    int32_t countTransitionRules(UErrorCode& status) const override;
    void getTimeZoneRules(const icu::InitialTimeZoneRule*& initial, const icu::TimeZoneRule* trsrules[],
        int32_t& trscount, UErrorCode& status) const override;

    static UClassID getStaticClassID();
    UClassID getDynamicClassID() const override;

private:
    std::shared_ptr<ZoneRulesSlot> m_slot;
    std::weak_ptr<const TzifTimeZone> m_shared;
};

} // namespace platform::tzif
