#pragma once

#include "app/core/support/ZVTimeFormatOptions.h"

#include <QString>
#include <QVariantMap>
#include <cmath>
#include <optional>

// The display options and redraw gate shared by every complication and clock face; the bits of
// the option words are named in ZVTimeFormatOptions.
namespace ZVClockFaceOptions {

// The global `clockTimeAndDateOption` of the time-format settings (or the value a test set).
quint32 globalClockOption();
// Tests and the snapshot tool: a fixed global field instead of the settings' one (none restores).
void setGlobalClockOptionOverride(std::optional<quint32> option);

// The record's "customTimeFormat" as an unsigned field (0 when absent).
quint32 customTimeFormat(const QVariantMap& record);

// The Mars bits a clock's own field adds to `field`. They are OR-ed in, so a bit already set
// never carries into its neighbour.
quint32 addMarsBits(quint32 field, quint32 custom, bool isOnMars);

// Whether a view with these options shows seconds, and so changes on every tick: its options
// ask for them, or its clock is on Mars.
inline bool showsSeconds(quint32 option, bool isOnMars)
{
    return (option & ZVTimeFormatOptions::ShowSecondsOverride) || isOnMars;
}

// Whether a redraw throttled to the minute is due: the minute of the date differs from the minute
// last drawn (or nothing was drawn yet). Comparing minute numbers, rather than the distance from
// the start of the last minute, also redraws when the planned time moves back into the previous
// minute, where the text shown would otherwise be a minute late.
bool isNewMinute(double date, std::optional<double> lastMinuteStart);
inline double minuteStart(double date)
{
    return std::floor(date / 60.0) * 60.0;
}

} // namespace ZVClockFaceOptions
