#pragma once

#include <QtGlobal>
#include <vector>

class QXClockCommonSublayer;

// The designs of the analog clock face by the value the appearance settings store for them.
enum class ZVAnalogFaceType : qint64 { Classic = 0, Phone = 1, DayAndNightMap = 2 };

// One design of the analog clock face: the value stored for it, its name in the settings and the
// layers it is drawn with, bottom first. The settings list the designs in the table's order; a new
// design is a file with its layers and one row of the table.
struct ZVAnalogFace {
    ZVAnalogFaceType type;
    const char* label;
    std::vector<QXClockCommonSublayer*> (*makeLayers)();

    static const std::vector<ZVAnalogFace>& all();
    // The design of a stored value; none for a value no design has.
    static const ZVAnalogFace* forValue(qint64 value);
};
