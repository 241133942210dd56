#pragma once

#include <QtGlobal>

// Every key of the settings store, one row each: the constant the code uses, the key as stored
// (settings files and backups depend on it, so it never changes), the type its owner stores,
// where it is kept, how a merge of incoming settings treats it, and its first-launch default.
// The key lists of the store, its merge table and tools/make-default-settings (which writes the
// defaults into resources/zonaviadefaultsettings.zvbk) all read this table.
//
// Kept:    BackedUp       in backups, handed to the cloud record when that is on;
//          BackedUpLocal  in backups, but never handed to the cloud (a machine's own state);
//          FromPrevious   read only when importing the previous major version's settings;
//          Stored         neither backed up nor imported.
// Merge:   ByKind         merged when its value has the owner's type, in the order of this table;
//          IfAbsent       merged only while the machine has no value of its own;
//          OwnStep        merged by a step of its own (the time/date halves, the clocks, the hot key);
//          Never          not merged.
// Default: number(…), text(…), built (written by the generator: clocks and complication slots),
//          or none (absent until the user changes it).
//
// The rows keep the order of the backup key list; keys that are not backed up come last.
// clang-format off
#define ZV_SETTINGS_KEYS(X) \
    X(maxWorldClocksDisplay, "zvMaxWorldClocksDisplay", Integer, BackedUpLocal, ByKind, number(0)) \
    X(maxWorldClocksMeetingPlannerDisplay, "zvMaxWorldClocksMeetingPlannerDisplay", Integer, BackedUpLocal, Never, none) \
    X(analogClockType, "zvAnalogClockType", Integer, BackedUp, ByKind, number(0)) \
    X(digitalClockType, "zvDigitalClockType", Integer, BackedUp, ByKind, number(0)) \
    X(showCalendarEvents, "zvShowCalendarEvents", Integer, BackedUpLocal, ByKind, number(0)) \
    X(whatsNextOnScheduleComplication, "zvWhatsNextOnScheduleComplication", Integer, BackedUpLocal, ByKind, number(0)) \
    X(hapticFeedback, "zvHapticFeedback", Integer, BackedUp, ByKind, number(0)) \
    X(widgetShowMeetingSlider, "zvWidgetShowMeetingSlider", Integer, BackedUp, ByKind, number(1)) \
    X(generalInterfaceFontBold, "zvGeneralInterfaceFontBold", Integer, BackedUp, ByKind, number(0)) \
    X(generalInterfaceFontDynamicType, "zvGeneralInterfaceFontDynamicType", String, BackedUp, ByKind, text("NSCTContentSizeCategoryL")) \
    X(gneralInterfaceFontFamily, "zvGneralInterfaceFontFamily", Integer, BackedUp, ByKind, number(0)) \
    X(backgroundColor, "zvBackgroundColor", Integer, BackedUp, ByKind, number(0)) \
    X(prefzvBackupSyncIcloud, "prefzvBackupSyncIcloud", Integer, BackedUpLocal, ByKind, none) \
    X(windowVisibleInAllSpace, "zvWindowVisibleInAllSpace", Integer, BackedUp, ByKind, number(0)) \
    X(windowVisibleAtLaunch, "zvWindowVisibleAtLaunch", Integer, BackedUp, ByKind, number(0)) \
    X(applicationType, "zvApplicationType", Integer, BackedUp, ByKind, number(0)) \
    X(showMoonPhase, "zvShowMoonPhase", Integer, BackedUp, ByKind, number(0)) \
    /* The digital clock alone; the hour cycle is left open, so a first launch takes the one */ \
    /* of the desktop's time locale. */ \
    X(clockTimeAndDateOptionsDate, "zvClockTimeAndDateOptionsDate", Integer, BackedUp, OwnStep, number(0x0)) \
    X(clockTimeAndDateOptionsTime, "zvClockTimeAndDateOptionsTime", Integer, BackedUp, OwnStep, number(0x2)) \
    X(customFormatDateString, "zvCustomFormatDateString", String, BackedUp, ByKind, none) \
    X(copyPasteFormats, "zvCopyPasteFormats", TokenFormats, BackedUp, ByKind, none) \
    X(timeStampCopyFormat, "zvTimeStampCopyFormat", TokenFormats, BackedUp, ByKind, none) \
    X(calendarIconColored, "zvCalendarIconColored", Integer, BackedUp, ByKind, number(0)) \
    X(windowTransparency, "zvWindowTransparency", Integer, BackedUp, ByKind, number(0)) \
    X(windowColorAsMenuBar, "zvWindowColorAsMenuBar", Integer, BackedUp, ByKind, number(0)) \
    X(menubarHighlightType, "zvMenubarHighlightType", Integer, BackedUp, ByKind, number(0)) \
    X(invertMoonPhaseColor, "zvInvertMoonPhaseColor", Integer, BackedUp, ByKind, number(0)) \
    X(timeZoneForTimeZoneOffsetComplicationLeft, "zvTimeZoneForTimeZoneOffsetComplicationLeft", Integer, BackedUp, ByKind, number(0)) \
    X(timeZoneForTimeZoneOffsetComplication, "zvTimeZoneForTimeZoneOffsetComplication", Integer, BackedUp, ByKind, number(0)) \
    X(unitClockComplications, "unitClockComplications", ComplicationSlots, BackedUp, ByKind, built) \
    X(calendarStartWeekOn, "zvCalendarStartWeekOn", Integer, BackedUp, ByKind, number(0)) \
    X(calendarCollapsingState, "zvCalendarCollapsingState", Integer, BackedUpLocal, ByKind, number(0)) \
    X(showCalendarWeek, "zvShowCalendarWeek", Integer, BackedUp, ByKind, number(0)) \
    X(calendarStyle, "zvCalendarStyle", Integer, BackedUp, ByKind, number(0)) \
    X(minimumDaysFirstWeekISO8601, "zvMinimumDaysFirstWeekISO8601", Integer, BackedUp, ByKind, number(4)) \
    X(alternateCalendar, "zvAlternateCalendar", Integer, BackedUp, ByKind, number(0)) \
    X(menubarFontBold, "zvMenubarFontBold", Integer, BackedUp, ByKind, number(0)) \
    X(menuBarFontDynamicType, "zvMenuBarFontDynamicType", String, BackedUp, ByKind, text("NSCTContentSizeCategoryL")) \
    X(menuBarFontFamily, "zvMenuBarFontFamily", Integer, BackedUp, ByKind, number(0)) \
    X(generalUseSystemSize, "zvGeneralUseSystemSize", Integer, BackedUp, ByKind, number(0)) \
    X(menubarUseSystemSize, "zvMenubarUseSystemSize", Integer, BackedUp, ByKind, number(0)) \
    X(colorBlindMode, "zvColorBlindMode", Integer, BackedUp, ByKind, number(0)) \
    X(differentiateWithoutColor, "zvDifferentiateWithoutColor", Integer, BackedUp, ByKind, number(0)) \
    X(calendarVisible, "zvCalendarVisible", Integer, BackedUpLocal, IfAbsent, number(0)) \
    X(sliderVisible, "zvSliderVisible", Integer, BackedUpLocal, IfAbsent, number(0)) \
    X(isFloating, "zvIsFloating", Integer, BackedUpLocal, IfAbsent, number(0)) \
    X(gearPosition, "gearPosition", Integer, BackedUpLocal, ByKind, number(0)) \
    X(worldClockPrefsLastOpenTab, "zvWorldClockPrefsLastOpenTab", Integer, BackedUpLocal, ByKind, none) \
    X(unselectedCalendars, "zvUnselectedCalendars", StringArray, BackedUpLocal, ByKind, none) \
    X(worldClocks, "worldClocks", Dictionary, BackedUp, OwnStep, built) \
    X(worldClocksOrdering, "com.korvane.combinedwindow.worldclocksordering", StringArray, BackedUp, OwnStep, built) \
    X(hotKeyCombined, "hotKeyCombined", Dictionary, BackedUp, OwnStep, none) \
    X(tbShowInMenubar, "tbShowInMenubar", Integer, BackedUp, ByKind, number(0)) \
    X(tbWorkDuration, "tbWorkDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbBreakDuration, "tbBreakDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbQuotesCategory, "tbQuotesCategory", Integer, BackedUp, ByKind, number(0)) \
    X(tbCustomWorkDuration, "tbCustomWorkDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbCustomBreakDuration, "tbCustomBreakDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbEnforceMode, "tbEnforceMode", Integer, BackedUp, ByKind, number(0)) \
    X(tbSmartMode, "tbSmartMode", Integer, BackedUp, ByKind, number(0)) \
    X(tbPlayNotifierSound, "tbPlayNotifierSound", Integer, BackedUp, ByKind, number(0)) \
    X(tbEndBreakNotifierSound, "tbEndBreakNotifierSound", Integer, BackedUp, ByKind, number(0)) \
    X(tbShortBreakStyle, "tbShortBreakStyle", Integer, BackedUp, ByKind, number(0)) \
    X(tbIsPomodoroStyleUsed, "tbIsPomodoroStyleUsed", Integer, BackedUp, ByKind, number(0)) \
    X(tbLongBreakAfter, "tbLongBreakAfter", Integer, BackedUp, ByKind, number(0)) \
    X(tbLongBreakDuration, "tbLongBreakDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbCustomLongBreakDuration, "tbCustomLongBreakDuration", Integer, BackedUp, ByKind, number(0)) \
    X(tbLongBreakStyle, "tbLongBreakStyle", Integer, BackedUp, ByKind, number(0)) \
    X(tbIsDoNotDisturbUsed, "tbIsDoNotDisturbUsed", Integer, BackedUp, ByKind, number(0)) \
    X(customQuotes, "zvCustomQuotes", DictionaryArray, BackedUp, ByKind, none) \
    X(qxPrefzvCalendarYearlyQuarterStart, "qxPrefzvCalendarYearlyQuarterStart", Integer, BackedUp, ByKind, number(0)) \
    X(widgetShowCalendar, "zvWidgetShowCalendar", Integer, BackedUp, ByKind, number(1)) \
    X(widgetCalendarWeekView, "zvWidgetCalendarWeekView", Integer, BackedUp, ByKind, number(1)) \
    X(widgetCalendarMonthView, "zvWidgetCalendarMonthView", Integer, BackedUp, ByKind, number(0)) \
    X(widgetWhatNextOnScheduleComplication, "zvWidgetWhatNextOnScheduleComplication", Integer, BackedUp, ByKind, number(0)) \
    X(widgetWhatCurrentOnScheduleComplication, "zvWidgetWhatCurrentOnScheduleComplication", Integer, BackedUp, ByKind, number(0)) \
    X(widgetMaxWorldClocksDisplay, "zvWidgetMaxWorldClocksDisplay", Integer, BackedUp, ByKind, number(0)) \
    X(widgetMiniWorldClockMode, "zvWidgetMiniWorldClockMode", Integer, BackedUp, ByKind, number(0)) \
    X(widgetLastHeight, "zvWidgetLastHeight", Integer, BackedUpLocal, Never, none) \
    X(extraWindowFrame, "zvExtraWindowFrame", String, BackedUpLocal, Never, none) \
    X(prefzvBackupType, "prefzvBackupType", Integer, BackedUpLocal, Never, none) \
    X(takeaBreakActive, "zvTakeaBreakActive", Integer, BackedUpLocal, Never, none) \
    X(littleIconHasBeenTested, "zvLittleIconHasBeenTested", Integer, BackedUp, ByKind, number(0)) \
    X(clockTimeAndDateOptions, "zvClockTimeAndDateOptions", Integer, FromPrevious, OwnStep, none) \
    X(lastLaunchDate, "lastLaunchDate", Integer, FromPrevious, Never, none) \
    X(hourCycleFollowsLocale, "zvHourCycleFollowsLocale", Integer, Stored, Never, none) \
    X(isAlwaysOn, "zvIsAlwaysOn", Integer, Stored, Never, none) \
    X(whatsCurrentOnScheduleComplication, "zvWhatsCurrentOnScheduleComplication", Integer, Stored, Never, none) \
    X(statusStripPosition, "zvStatusStripPosition", Array, Stored, Never, none) \
    X(currentReleaseVersion, "currentReleaseVersion", Integer, Stored, Never, none)

// clang-format on

struct ZVSettingDefault {
    enum class Form { None, Number, Text, Built };
    Form form = Form::None;
    qint64 number = 0;
    const char* text = nullptr;

    static constexpr ZVSettingDefault fromNumber(qint64 value) { return { Form::Number, value, nullptr }; }
    static constexpr ZVSettingDefault fromText(const char* value) { return { Form::Text, 0, value }; }
};

struct ZVSettingsKey {
    enum class Kind {
        Integer,
        String,
        Array,
        StringArray,
        DictionaryArray,
        TokenFormats,
        Dictionary,
        ComplicationSlots
    };
    enum class Kept { BackedUp, BackedUpLocal, FromPrevious, Stored };
    enum class Merge { ByKind, IfAbsent, OwnStep, Never };

    const char* name;
    Kind kind;
    Kept kept;
    Merge merge;
    ZVSettingDefault defaultValue;
};

// The table's constants (`ZVSettingsKeys::showMoonPhase`) and its rows (`ZVSettingsKeys::all`).
struct ZVSettingsKeys {
#define ZV_SETTINGS_KEY_CONSTANT(constant, text, kind, kept, merge, byDefault)                               \
    static constexpr const char* constant = text;
    ZV_SETTINGS_KEYS(ZV_SETTINGS_KEY_CONSTANT)
#undef ZV_SETTINGS_KEY_CONSTANT

    // All rows, in the table's order.
    static const ZVSettingsKey all[];

private:
    static constexpr ZVSettingDefault none {};
    static constexpr ZVSettingDefault built { ZVSettingDefault::Form::Built, 0, nullptr };
    static constexpr ZVSettingDefault number(qint64 value)
    {
        return ZVSettingDefault::fromNumber(value);
    }
    static constexpr ZVSettingDefault text(const char* value)
    {
        return ZVSettingDefault::fromText(value);
    }
};

#define ZV_SETTINGS_KEY_ROW(constant, text, kind, kept, merge, byDefault)                                    \
    ZVSettingsKey { text, ZVSettingsKey::Kind::kind, ZVSettingsKey::Kept::kept, ZVSettingsKey::Merge::merge, \
        byDefault },
inline constexpr ZVSettingsKey ZVSettingsKeys::all[] = { ZV_SETTINGS_KEYS(ZV_SETTINGS_KEY_ROW) };
#undef ZV_SETTINGS_KEY_ROW
