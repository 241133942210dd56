#pragma once

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "platform/core/Date.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class ZVClockUnitClockTimeZoneObject;

// The rule by which the clock faces redraw: once a minute of shown time, or on every tick while
// seconds show or the clock is on Mars. Most ticks keep the minute and skip the decision, which
// looks again with the options of the moment.
class ZVMinuteThrottle {
public:
    // Whether a new date needs the decision. `everyTick` is asked only when the minute is
    // unchanged, since reading a clock's options takes time.
    template <typename EveryTick> bool needsDecision(double date, EveryTick everyTick) const
    {
        return !m_lastMinute || ZVClockFaceOptions::isNewMinute(date, m_lastMinute) || everyTick();
    }

    // The same, where `everyTick` depends only on the clock's record (as kept at
    // `recordGeneration`) and the global clock option: its answer is kept until either changes,
    // for reading the options took most of a tick of many clocks.
    template <typename EveryTick>
    bool needsDecision(double date, quint64 recordGeneration, EveryTick everyTick) const
    {
        return needsDecision(date, [&] {
            const quint32 global = ZVClockFaceOptions::globalClockOption();
            if (!m_everyTick || recordGeneration != m_everyTickRecord || global != m_everyTickGlobal) {
                m_everyTick = everyTick();
                m_everyTickRecord = recordGeneration;
                m_everyTickGlobal = global;
            }
            return *m_everyTick;
        });
    }

    // The decision: runs `redraw` on every tick when `everyTick`, else on the first tick of
    // a new minute, which it then records.
    template <typename Redraw> void decide(double date, bool everyTick, Redraw redraw)
    {
        if (everyTick) {
            redraw();
            return;
        }
        if (ZVClockFaceOptions::isNewMinute(date, m_lastMinute)) {
            redraw();
            m_lastMinute = ZVClockFaceOptions::minuteStart(date);
        }
    }

    // Start of the minute last drawn (0 before the first).
    double lastMinute() const { return m_lastMinute.value_or(0.0); }

private:
    std::optional<double> m_lastMinute;
    mutable std::optional<bool> m_everyTick;
    mutable quint64 m_everyTickRecord = 0;
    mutable quint32 m_everyTickGlobal = 0;
};

namespace ZVClockFaceTime {

// The time a clock on Mars shows for an Earth date: local mean or true solar time at the record's
// longitude, or the time of the record's Mars zone, as the option bits choose.
platform::Date marsDateForEarthDate(const platform::Date& earth, quint32 option, const QVariantMap& record);

// The spoken time of a clock face: the Earth date itself when the option asks for the sol date,
// else `shown` (the date the face draws), in the clock's calendar. Empty without a clock.
QString faceDescription(
    const ZVClockUnitClockTimeZoneObject* object, quint32 option, double date, const platform::Date& shown);

} // namespace ZVClockFaceTime
