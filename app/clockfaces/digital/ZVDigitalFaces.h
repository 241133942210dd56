#pragma once

#include <QtGlobal>
#include <vector>

class QXDigitalClockCommon;

// The styles of the wide digital clock by the value the appearance settings store for them.
enum class ZVDigitalFaceType : qint64 { Regular = 0, BigAndSmall = 1, Dot = 2 };

// One style of the wide digital clock: the value stored for it, its name in the settings and the
// face that draws it. The settings list the styles in the table's order; a new style is a file
// with its face and one row of the table.
struct ZVDigitalFace {
    ZVDigitalFaceType type;
    const char* label;
    QXDigitalClockCommon* (*makeFace)();

    static const std::vector<ZVDigitalFace>& all();
    // The style of a stored value; the regular style for a value no style has.
    static const ZVDigitalFace& forValue(qint64 value);
};
