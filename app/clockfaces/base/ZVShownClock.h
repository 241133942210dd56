#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class ZVClockUnitClockTimeZoneObject;

// The clock a view shows, as its host hands it over: the clock's id, its record and its time
// object. Views keep it and read nothing from the world-clock model while they tick.
struct ZVShownClock {
    QString identifier;
    std::optional<QVariantMap> record;
    std::shared_ptr<ZVClockUnitClockTimeZoneObject> timeZone;

    // The clock as the world-clock model holds it now: the fallback record and a time object on
    // the system zone for a null id; neither for an id the model does not know.
    static ZVShownClock forIdentifier(const QString& identifier);

    // The same clock as the model held it before: nothing a view derived from it can differ.
    bool operator==(const ZVShownClock& other) const
    {
        return identifier == other.identifier && timeZone == other.timeZone && record == other.record;
    }
};

// The clock a view holds, and a count of the times it changed: what the view derived from the
// record holds while the count stays.
class ZVHeldClock {
public:
    const ZVShownClock& clock() const { return m_clock; }
    quint64 generation() const { return m_generation; }
    // Keeps `clock`; false, with nothing changed, when it is the clock already held.
    bool take(const ZVShownClock& clock)
    {
        if (clock == m_clock)
            return false;
        m_clock = clock;
        ++m_generation;
        return true;
    }

private:
    ZVShownClock m_clock;
    quint64 m_generation = 0;
};
