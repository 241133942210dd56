/*
 * Turns the display switches of the clocks into bits of one 32-bit field, applies the rules by
 * which one switch clears or disables another, and writes the field as two stored halves. A setter
 * for the field updates its member, changes bits through setBits, may call other setters, and
 * calls saveClockTimeAndDateOption, which writes only if the field has moved since the last save.
 * Loading runs the same setters inside whileLoading: values are reset first, then the stored bits
 * are replayed in a fixed order, where each test sees what the earlier rules left. Moon phase,
 * format string and copy formats have keys of their own.
 */
#include "app/core/settings/RBPrefTimeFormatModel.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/NotificationCenter.h"
#include "platform/time/Locale.h"

using zv::key;

namespace {

QVariantList strings(std::initializer_list<const char*> items)
{
    QVariantList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}
} // namespace

// Conversions and formats

QVariantMap RBPrefTimeFormatModel::oldClockTimeAndDateOptionToNewFormat(quint32 field)
{
    // The two masks share no bit, so each bit lands in at most one half: 0x10000108 splits into
    // 0x10000000 and 0x108.
    return {
        { key(timeHalfKey), QVariant::fromValue<qlonglong>(field & timeHalfMask) },
        { key(dateHalfKey), QVariant::fromValue<qlonglong>(field & dateHalfMask) },
    };
}

quint32 RBPrefTimeFormatModel::newFormatClockTimeAndDateOptionToOldFormat(const QVariantMap& halves)
{
    // A missing key gives an invalid QVariant, which converts to 0, so a missing time half simply
    // adds no bits.
    const quint32 time = static_cast<quint32>(halves.value(key(timeHalfKey)).toLongLong());
    quint32 date = static_cast<quint32>(halves.value(key(dateHalfKey)).toLongLong());
    // A real 0 and a missing half look alike here, so the result can hold date bits that the map
    // does not.
    if (date == 0)
        date = static_cast<quint32>(QXPreferencesDB::sharedInstance().integerForKey(key(dateHalfKey)));
    return time | date;
}

QVariantMap RBPrefTimeFormatModel::defaultsWithLocaleHourCycle(QVariantMap defaults)
{
    const auto time = defaults.find(key(timeHalfKey));
    // Without a time half that can be read as an integer there is no field to complete, and the
    // map goes back unchanged.
    if (time == defaults.end() || !time->canConvert<qlonglong>())
        return defaults;
    const qlonglong field = time->toLongLong();
    if (field & (Use24Hour | ShowAMPM))
        return defaults;
    *time = QVariant::fromValue<qlonglong>(timeHalfWithLocaleHourCycle(static_cast<quint32>(field)));
    return defaults;
}

quint32 RBPrefTimeFormatModel::timeHalfWithLocaleHourCycle(quint32 timeHalf)
{
    const bool use24Hour = platform::Locale::uses24HourClock(platform::Locale::timeFormatIdentifier());
    // Both cycle bits go first, so exactly one of them is set afterwards. The military bit
    // survives only in the 24-hour branch: Use24Hour with MilitaryTimeZone becomes just ShowAMPM
    // under a 12-hour locale.
    timeHalf &= ~quint32(Use24Hour | ShowAMPM);
    return use24Hour ? timeHalf | Use24Hour : (timeHalf & ~quint32(MilitaryTimeZone)) | ShowAMPM;
}

QVariantList RBPrefTimeFormatModel::defaultMeetingPlannerFormat()
{
    // The first two entries must stay the city name and its separator, because
    // defaultTimeStampFormat cuts them off by position.
    return strings({ "token.time.cityname", ": ", "token.date.dayoftheweek", "/", "token.date.dayofmonth",
        "/", "token.date.month", "  ", "token.time.hour", ":", "token.time.minute", "token.time.ampm" });
}

QVariantList RBPrefTimeFormatModel::defaultTimeStampFormat()
{
    // Drops entries 0 and 1, so the time stamp starts at the day of the week and keeps 10 of the
    // 12 entries.
    return defaultMeetingPlannerFormat().mid(2);
}

QVariantList RBPrefTimeFormatModel::formatInUse(const QVariantList& stored, QVariantList fallback)
{
    // The stored array holds formats that are lists themselves. An empty array, an empty first
    // element or one that does not convert to a list ends in the fallback.
    if (!stored.isEmpty()) {
        const QVariantList first = stored.first().toList();
        if (!first.isEmpty())
            return first;
    }
    return fallback;
}

QVariantList RBPrefTimeFormatModel::meetingPlannerFormatInUse() const
{
    return formatInUse(m_tokenArraysMeetingPlanner, defaultMeetingPlannerFormat());
}

QVariantList RBPrefTimeFormatModel::timeStampFormatInUse() const
{
    return formatInUse(m_tokenArraysTimestamp, defaultTimeStampFormat());
}

// Helpers

void RBPrefTimeFormatModel::setFlag(bool& flag, bool value, void (RBPrefTimeFormatModel::*changed)())
{
    if (flag == value)
        return;
    // The new value is in place before the signal, so a slot that reads the property sees it.
    flag = value;
    emit(this->*changed)();
}

void RBPrefTimeFormatModel::setBits(quint32 clear, quint32 set)
{
    // Clearing comes before setting, so a bit named in both arguments ends up on. That is how one
    // bit of a group replaces the others in a single change.
    const quint32 field = (m_clockTimeAndDateOption & ~clear) | set;
    if (field == m_clockTimeAndDateOption)
        return;
    m_clockTimeAndDateOption = field;
    emit clockTimeAndDateOptionChanged();
}

void RBPrefTimeFormatModel::updateCustomFormatSecondsBit()
{
    // A null string leaves the bit as the field had it; an empty but non-null one clears it. Case
    // is ignored: HH:mm:ss sets the bit, d MMM yyyy clears it.
    if (!m_customFormatDateString.isNull())
        setBit(CustomFormatHasSeconds, m_customFormatDateString.toLower().contains(QLatin1Char('s')));
}

void RBPrefTimeFormatModel::postForceUpdateWorldClockComplication()
{
    // The first load stays quiet; a reload after a merge must redraw what shows the field.
    if (!isSilentLoad())
        platform::NotificationCenter::defaultCenter().post(key(ZVNotices::forceUpdateWorldClockComplication));
}

void RBPrefTimeFormatModel::saveClockTimeAndDateOption()
{
    // Setters call one another, so one user action can arrive here several times; the later calls
    // return at once unless another bit has changed.
    if (m_clockTimeAndDateOption == m_lastClockTimeAndDateOptionSaved)
        return;
    // Also recorded while loading, when the writes below are suppressed, so the comparison follows
    // the field in memory.
    m_lastClockTimeAndDateOptionSaved = m_clockTimeAndDateOption;
    const QVariantMap halves = oldClockTimeAndDateOptionToNewFormat(m_clockTimeAndDateOption);
    updateIntegerForkey(halves.value(key(timeHalfKey)).toLongLong(), key(timeHalfKey));
    updateIntegerForkey(halves.value(key(dateHalfKey)).toLongLong(), key(dateHalfKey));
    postForceUpdateWorldClockComplication();
}

// Face rules

void RBPrefTimeFormatModel::setDigitalAnalogTimeSettingDigital(qint64 value)
{
    if (!store(m_digitalAnalogTimeSettingDigital, value,
            &RBPrefTimeFormatModel::digitalAnalogTimeSettingDigitalChanged, nullptr, Announce::WhenChanged))
        return;
    // The member already holds 1 when the others are cleared, so the nested
    // updateEnableStateForDigitalAnalog calls pick the digital face at once. The nested calls pass
    // 0 and clear nothing further, which ends the recursion.
    if (value == 1) {
        setDigitalAnalogTimeSettingAnalog(0);
        setDigitalAnalogTimeSettingNone(0);
    }
    updateEnableStateForDigitalAnalog();
}

void RBPrefTimeFormatModel::setDigitalAnalogTimeSettingAnalog(qint64 value)
{
    if (!store(m_digitalAnalogTimeSettingAnalog, value,
            &RBPrefTimeFormatModel::digitalAnalogTimeSettingAnalogChanged, nullptr, Announce::WhenChanged))
        return;
    // With analog already at 1, clearing digital moves the field straight from DigitalClock to
    // AnalogClock, without NoClock in between.
    if (value == 1) {
        setDigitalAnalogTimeSettingDigital(0);
        setDigitalAnalogTimeSettingNone(0);
    }
    updateEnableStateForDigitalAnalog();
}

void RBPrefTimeFormatModel::setDigitalAnalogTimeSettingNone(qint64 value)
{
    if (!store(m_digitalAnalogTimeSettingNone, value,
            &RBPrefTimeFormatModel::digitalAnalogTimeSettingNoneChanged, nullptr, Announce::WhenChanged))
        return;
    if (value == 1) {
        setDigitalAnalogTimeSettingDigital(0);
        setDigitalAnalogTimeSettingAnalog(0);
    }
    updateEnableStateForDigitalAnalog();
}

void RBPrefTimeFormatModel::updateEnableStateForDigitalAnalog()
{
    const quint32 faces = AnalogClock | DigitalClock | NoClock;
    const bool digital = m_digitalAnalogTimeSettingDigital == 1;
    // Exactly one face bit is left set. The value of m_digitalAnalogTimeSettingNone is not
    // consulted: NoClock results whenever neither digital nor analog is 1.
    if (digital)
        setBits(faces, DigitalClock);
    else
        setBits(faces, m_digitalAnalogTimeSettingAnalog == 1 ? AnalogClock : NoClock);
    setShowDayOfTheWeekisEnable(digital);
    setShowDateisEnable(digital);
    setDisplayTimeWithSecondsisEnable(digital);
    setFlashTimeSeparatorsisEnable(digital);
    if (!digital) {
        // Only the digital face shows a date; seconds and flashing keep their value.
        setShowDate(0);
        setShowDayOfTheWeek(0);
    }
    setShowDateAsIconTypeisEnable(m_showDateAsIcon != 0);
    // Off the digital face, setShowDate has already saved the new face bit; this call covers the
    // digital case.
    saveClockTimeAndDateOption();
}

// Options that only set their bit

void RBPrefTimeFormatModel::setDisplayTimeWithSeconds(qint64 value)
{
    store(m_displayTimeWithSeconds, value, &RBPrefTimeFormatModel::displayTimeWithSecondsChanged, nullptr,
        Announce::WhenChanged);
    // The bit is set whether or not store saw a change, and any non-zero value turns it on.
    setBit(ShowSeconds, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setFlashTimeSeparators(qint64 value)
{
    store(m_flashTimeSeparators, value, &RBPrefTimeFormatModel::flashTimeSeparatorsChanged, nullptr,
        Announce::WhenChanged);
    setBit(FlashSeparators, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setHideTimeSeparators(qint64 value)
{
    store(m_hideTimeSeparators, value, &RBPrefTimeFormatModel::hideTimeSeparatorsChanged, nullptr,
        Announce::WhenChanged);
    setBit(HideSeparators, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowDayOfTheWeek(qint64 value)
{
    store(m_showDayOfTheWeek, value, &RBPrefTimeFormatModel::showDayOfTheWeekChanged, nullptr,
        Announce::WhenChanged);
    setBit(DayOfTheWeek, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowDate(qint64 value)
{
    store(m_showDate, value, &RBPrefTimeFormatModel::showDateChanged, nullptr, Announce::WhenChanged);
    // While an analog clock loads, m_showDate is already 0 but the freshly read field may still
    // hold Date, so the bit has to be cleared even when the member does not change.
    setBit(Date, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowCityName(qint64 value)
{
    store(m_showCityName, value, &RBPrefTimeFormatModel::showCityNameChanged, nullptr, Announce::WhenChanged);
    setBit(CityName, value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowDateAsIcon(qint64 value)
{
    store(m_showDateAsIcon, value, &RBPrefTimeFormatModel::showDateAsIconChanged, nullptr,
        Announce::WhenChanged);
    setBit(DateAsIcon, value != 0);
    setShowDateAsIconTypeisEnable(value != 0);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowDateAsIconType(qint64 value)
{
    store(m_showDateAsIconType, value, &RBPrefTimeFormatModel::showDateAsIconTypeChanged, nullptr,
        Announce::WhenChanged);
    const quint32 styles = DateAsIconStyle0 | DateAsIconStyle1 | DateAsIconStyle2;
    // The shift relies on the three style bits being neighbours in ascending order: 2 gives
    // DateAsIconStyle0 << 2. Outside 0 to 2 no style bit is set, though the member keeps the
    // value.
    const quint32 style = value >= 0 && value <= 2 ? DateAsIconStyle0 << value : 0;
    setBits(styles, style);
    saveClockTimeAndDateOption();
}

// 24-hour, AM/PM and military rules

void RBPrefTimeFormatModel::hourCycleChosen()
{
    // Outside loading a change of the cycle is the user's: later launches keep it whatever the
    // desktop's locale (writes are suppressed while loading).
    updateIntegerForkey(0, key(hourCycleFollowsLocaleKey));
}

void RBPrefTimeFormatModel::setUse24h(qint64 value)
{
    if (store(m_use24h, value, &RBPrefTimeFormatModel::use24hChanged, nullptr, Announce::WhenChanged))
        hourCycleChosen();
    const bool on = value != 0;
    setShowAMPMisEnable(!on);
    if (on) {
        setBits(Use24Hour | ShowAMPM, Use24Hour);
        // Brings the AM/PM member in line with its cleared bit and, through the off branch, opens
        // the 24-hour and military switches.
        setShowAMPM(0);
    } else {
        // Turning 24-hour time off does not turn AM/PM on, so the field may hold neither cycle
        // bit.
        setBit(Use24Hour, false);
    }
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowAMPM(qint64 value)
{
    if (store(m_showAMPM, value, &RBPrefTimeFormatModel::showAMPMChanged, nullptr, Announce::WhenChanged))
        hourCycleChosen();
    const bool on = value != 0;
    // AM/PM goes with neither 24-hour time nor the military letter, so turning it on settles all
    // three bits in one step; turning it off brings neither of them back.
    if (on)
        setBits(Use24Hour | ShowAMPM | MilitaryTimeZone, ShowAMPM);
    else
        setBit(ShowAMPM, false);
    setUse24hisEnable(!on);
    setShowMilitaryTimeZoneisEnable(!on);
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowMilitaryTimeZone(qint64 value)
{
    store(m_showMilitaryTimeZone, value, &RBPrefTimeFormatModel::showMilitaryTimeZoneChanged, nullptr,
        Announce::WhenChanged);
    if (value != 0) {
        setBit(MilitaryTimeZone, true);
        setShowAMPMisEnable(false);
    } else {
        setBit(MilitaryTimeZone, false);
        // 24-hour time also disables the AM/PM switch, so losing the military letter reopens it
        // only when Use24Hour is off.
        if (!(m_clockTimeAndDateOption & Use24Hour))
            setShowAMPMisEnable(true);
    }
    saveClockTimeAndDateOption();
}

// Week rules

void RBPrefTimeFormatModel::setShowWeek(qint64 value)
{
    store(m_showWeek, value, &RBPrefTimeFormatModel::showWeekChanged, nullptr, Announce::WhenChanged);
    if (value != 0) {
        setBits(WeekNumber | WeekNumberAsIcon, WeekNumber);
        setShowWeekAsIconisEnable(false);
        // The off branch called here also enables the week switch again, unless a custom format is
        // in use.
        setShowWeekAsIcon(0);
    } else {
        setBit(WeekNumber, false);
        setShowWeekAsIconisEnable(true);
    }
    saveClockTimeAndDateOption();
}

void RBPrefTimeFormatModel::setShowWeekAsIcon(qint64 value)
{
    store(m_showWeekAsIcon, value, &RBPrefTimeFormatModel::showWeekAsIconChanged, nullptr,
        Announce::WhenChanged);
    if (value != 0) {
        setBits(WeekNumber | WeekNumberAsIcon, WeekNumberAsIcon);
        setShowWeekisEnable(false);
    } else {
        setBit(WeekNumberAsIcon, false);
        // A custom date format disables the week switch too, so the switch stays closed while one
        // is on.
        if (m_customFormatDate == 0)
            setShowWeekisEnable(true);
    }
    saveClockTimeAndDateOption();
}

// Custom-format rules

void RBPrefTimeFormatModel::setCustomFormatDate(qint64 value)
{
    store(m_customFormatDate, value, &RBPrefTimeFormatModel::customFormatDateChanged, nullptr,
        Announce::WhenChanged);
    const bool on = value != 0;
    setBit(CustomDateFormat, on);
    // Brought up to date before the save, so one write carries both the switch and the seconds
    // bit.
    updateCustomFormatSecondsBit();
    saveClockTimeAndDateOption();
    setCustomFormatDateFieldisHidden(!on);
    setShowDayOfTheWeekisEnable(!on);
    setShowDateisEnable(!on);
    setShowWeekisEnable(!on);
}

void RBPrefTimeFormatModel::setCustomFormatDateString(const QString& value)
{
    // QString compares null and empty as equal, so the isNull test catches a step between them. It
    // matters because the two are treated differently by updateCustomFormatSecondsBit.
    if (m_customFormatDateString != value || m_customFormatDateString.isNull() != value.isNull()) {
        m_customFormatDateString = value;
        emit customFormatDateStringChanged();
    }
    updateCustomFormatSecondsBit();
    saveClockTimeAndDateOption();
    updateStringForkey(value, key(customFormatDateStringKey));
    // The save above posts only when the field changed; going from HH:mm to H:mm changes no bit
    // but still has to be announced.
    postForceUpdateWorldClockComplication();
}

// Stored values outside the field

void RBPrefTimeFormatModel::setShowMoonPhase(qint64 value)
{
    store(
        m_showMoonPhase, value, &RBPrefTimeFormatModel::showMoonPhaseChanged, nullptr, Announce::WhenChanged);
    // Posted on each call, even for an unchanged value and while loading. One load passes here
    // twice: from disableAllSettings and with the stored value.
    platform::NotificationCenter::defaultCenter().post(key(ZVNotices::forceUpdateMenubarItems));
    updateIntegerForkey(value, key(showMoonPhaseKey));
}

void RBPrefTimeFormatModel::setTokenArraysMeetingPlanner(const QVariantList& value)
{
    if (m_tokenArraysMeetingPlanner != value) {
        m_tokenArraysMeetingPlanner = value;
        emit tokenArraysMeetingPlannerChanged();
    }
    updateArrayForkey(value, key(copyPasteFormatsKey));
}

void RBPrefTimeFormatModel::setTokenArraysTimestamp(const QVariantList& value)
{
    if (m_tokenArraysTimestamp != value) {
        m_tokenArraysTimestamp = value;
        emit tokenArraysTimestampChanged();
    }
    updateArrayForkey(value, key(timeStampCopyFormatKey));
}

// Loading

void RBPrefTimeFormatModel::beforeLoadPreferences()
{
    whileLoading([this] { enableAllByDefault(); });
}

void RBPrefTimeFormatModel::enableAllByDefault()
{
    setDisplayTimeWithSecondsisEnable(true);
    setFlashTimeSeparatorsisEnable(true);
    setUse24hisEnable(true);
    setShowAMPMisEnable(true);
    setHideTimeSeparatorsisEnable(true);
    setShowMilitaryTimeZoneisEnable(true);
    setShowDayOfTheWeekisEnable(true);
    setShowDateisEnable(true);
    setShowDateAsIconisEnable(true);
    setShowDateAsIconTypeisEnable(false);
    setShowWeekisEnable(true);
    setShowWeekAsIconisEnable(true);
    setShowCityNameisEnable(true);
    setShowMoonPhaseisEnable(true);
    setCustomFormatDateFieldisHidden(true);
}

void RBPrefTimeFormatModel::loadPreferences()
{
    whileLoading([this] {
        // The field load mostly turns options on, so without this reset a reload would keep
        // switches on whose bits are no longer stored.
        disableAllSettings();
        loadTimeAndDatePreferences();
        setShowMoonPhase(integerForKey(key(showMoonPhaseKey)));
        // Has to follow the field load, because it recomputes CustomFormatHasSeconds on top of the
        // loaded bits; a null string keeps the stored one.
        setCustomFormatDateString(stringForKey(key(customFormatDateStringKey)));
        setTokenArraysMeetingPlanner(arrayForKey(key(copyPasteFormatsKey)));
        setTokenArraysTimestamp(arrayForKey(key(timeStampCopyFormatKey)));
    });
}

void RBPrefTimeFormatModel::disableAllSettings()
{
    // Digital is the base face. Setting 0 here instead would leave the field at NoClock when
    // analog is off.
    setDigitalAnalogTimeSettingDigital(1);
    setDisplayTimeWithSeconds(0);
    setFlashTimeSeparators(0);
    setUse24h(0);
    setShowAMPM(0);
    setHideTimeSeparators(0);
    setShowMilitaryTimeZone(0);
    setShowDayOfTheWeek(0);
    setShowDate(0);
    setShowDateAsIcon(0);
    setShowDateAsIconType(0);
    setShowWeek(0);
    setShowWeekAsIcon(0);
    setShowCityName(0);
    // Comes after setShowWeekAsIcon, which leaves the week switch closed while a custom format is
    // still on; this call opens it.
    setCustomFormatDate(0);
    setShowMoonPhase(0);
}

void RBPrefTimeFormatModel::loadTimeAndDatePreferences()
{
    quint32 field = static_cast<quint32>(integerForKey(key(timeHalfKey)))
        | static_cast<quint32>(integerForKey(key(dateHalfKey)));
    // A field that names no face, such as 0, becomes a digital clock.
    if (!(field & (AnalogClock | DigitalClock | NoClock)))
        field |= DigitalClock;
    if (field != m_clockTimeAndDateOption) {
        m_clockTimeAndDateOption = field;
        emit clockTimeAndDateOptionChanged();
    }

    // Each test reads the field as the setters before it left it.
    auto has = [this](quint32 bit) { return (m_clockTimeAndDateOption & bit) != 0; };
    // Choosing analog clears the other face bits and, through the face rule, Date and
    // DayOfTheWeek, so the tests further down skip them.
    if (has(AnalogClock))
        setDigitalAnalogTimeSettingAnalog(1);
    // Digital is already 1 after disableAllSettings, so this changes nothing, and a NoClock bit
    // stored beside DigitalClock still takes effect below.
    if (has(DigitalClock))
        setDigitalAnalogTimeSettingDigital(1);
    if (has(NoClock))
        setDigitalAnalogTimeSettingNone(1);
    if (has(ShowSeconds))
        setDisplayTimeWithSeconds(1);
    if (has(FlashSeparators))
        setFlashTimeSeparators(1);
    // Tested before ShowAMPM, so a field holding both comes out as 24-hour: setUse24h removes the
    // other bit before its test.
    if (has(Use24Hour)) {
        setShowAMPMisEnable(false);
        setUse24h(1);
    }
    if (has(ShowAMPM)) {
        setUse24hisEnable(false);
        setShowMilitaryTimeZoneisEnable(false);
        setShowAMPM(1);
    }
    if (has(HideSeparators))
        setHideTimeSeparators(1);
    if (has(MilitaryTimeZone))
        setShowMilitaryTimeZone(1);
    if (has(DayOfTheWeek))
        setShowDayOfTheWeek(1);
    if (has(Date))
        setShowDate(1);
    if (has(DateAsIcon)) {
        setShowDateAsIconTypeisEnable(true);
        setShowDateAsIcon(1);
    }
    // Each of these calls clears the other two style bits, so the lowest stored style wins.
    if (has(DateAsIconStyle0))
        setShowDateAsIconType(0);
    if (has(DateAsIconStyle1))
        setShowDateAsIconType(1);
    if (has(DateAsIconStyle2))
        setShowDateAsIconType(2);
    // Wins over WeekNumberAsIcon when both are stored, since setShowWeek removes that bit before
    // its test.
    if (has(WeekNumber)) {
        setShowWeekAsIconisEnable(false);
        setShowWeek(1);
    }
    if (has(WeekNumberAsIcon)) {
        setShowWeekisEnable(false);
        setShowWeekAsIcon(1);
    }
    if (has(CityName))
        setShowCityName(1);
    // Last, so that nothing later in this method reopens the day, date and week switches it
    // closes.
    if (has(CustomDateFormat))
        setCustomFormatDate(1);
    // Bits added or dropped above count as saved, so a load writes nothing by itself; the next
    // real change stores them along with its own.
    m_lastClockTimeAndDateOptionSaved = m_clockTimeAndDateOption;
}
