#pragma once

#include <QtGlobal>

// The bits of the time-and-date option words: the two halves of the global one
// ("zvClockTimeAndDateOptionsTime" and "zvClockTimeAndDateOptionsDate") and each clock's own
// "customTimeFormat". The one set of names for them, for the settings, the clocks' records and
// the faces alike.
struct ZVTimeFormatOptions {
    enum Option : quint32 {
        AnalogClock = 0x1,
        DigitalClock = 0x2,
        ShowSeconds = 0x4,
        FlashSeparators = 0x8,
        Use24Hour = 0x10,
        ShowAMPM = 0x20,
        HideSeparators = 0x40,
        MilitaryTimeZone = 0x80,
        DayOfTheWeek = 0x100,
        Date = 0x200,
        DateAsIcon = 0x400,
        WeekNumber = 0x800,
        WeekNumberAsIcon = 0x1000,
        CityName = 0x2000,
        UnixTime = 0x4000,
        ClockOverrideActive = 0x8000,
        ShowSecondsOverride = 0x10000,
        MarsSolDate = 0x20000,
        MarsOverrideActive = 0x40000,
        MarsLocalMeanSolarTime = 0x80000,
        MarsLocalTrueSolarTime = 0x100000,
        DateAsIconStyle0 = 0x200000,
        DateAsIconStyle1 = 0x400000,
        DateAsIconStyle2 = 0x800000,
        CustomDateFormat = 0x2000000,
        CustomFormatHasSeconds = 0x8000000,
        NoClock = 0x10000000,
    };
};
