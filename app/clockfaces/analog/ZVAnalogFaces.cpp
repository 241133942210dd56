/*
 * Holds the table of analog dial designs and finds a row by its stored value. Each row carries a
 * plain function instead of finished layers, so listing the designs or looking one up creates
 * none; calling makeLayers does.
 */
#include "app/clockfaces/analog/ZVAnalogFaces.h"

#include "app/clockfaces/analog/QXClockLayers.h"

const std::vector<ZVAnalogFace>& ZVAnalogFace::all()
{
    static const std::vector<ZVAnalogFace> faces = {
        { ZVAnalogFaceType::Classic, "Classic",
            []() -> std::vector<QXClockCommonSublayer*> {
                // The ring and the cap follow the hands and so lie over them. Each call allocates
                // new layers without a parent, which the caller has to take over.
                return { new QXClockBackgroundLayer, new QXClockDigitsLayer, new QXClockHourHandLayer,
                    new QXClockMinuteHandLayer, new QXClockSecondHandLayer, new QXClockTopCoverLayer,
                    new QXClockTopLayer };
            } },
        { ZVAnalogFaceType::Phone, "Phone style",
            []() -> std::vector<QXClockCommonSublayer*> {
                return { new QXClockiOSBackgroundLayer, new QXClockiOSDigitsLayer, new QXClockHourHandLayer,
                    new QXClockMinuteHandLayer, new QXClockSecondHandLayer, new QXClockTopLayer };
            } },
        { ZVAnalogFaceType::DayAndNightMap, "Day and night map",
            []() -> std::vector<QXClockCommonSublayer*> {
                return { new QXClockHourBackgroundLayer, new QXClockHourWorldMapLayer, new QXClockHourHandLayer,
                    new QXClockMinuteHandLayer, new QXClockSecondHandLayer, new QXClockHourTopCoverLayer,
                    new QXClockTopLayer };
            } },
    };
    return faces;
}

const ZVAnalogFace* ZVAnalogFace::forValue(qint64 value)
{
    // Comparing as integers means a stored number such as 3 needs no cast to the enum; it matches
    // no row.
    for (const ZVAnalogFace& face : all())
        if (qint64(face.type) == value)
            return &face;
    return nullptr;
}
