/*
 * Maps a stored style value to the function that creates its face, by searching one fixed table
 * that is built on first use.
 */
#include "app/clockfaces/digital/ZVDigitalFaces.h"

#include "app/clockfaces/digital/QXDigitalClockCommon.h"

const std::vector<ZVDigitalFace>& ZVDigitalFace::all()
{
    static const std::vector<ZVDigitalFace> faces = {
        { ZVDigitalFaceType::Regular, "Regular", []() -> QXDigitalClockCommon* { return new QXDigitalRegular; } },
        { ZVDigitalFaceType::BigAndSmall, "Big and small",
            []() -> QXDigitalClockCommon* { return new QXDigitalBigSmall; } },
        { ZVDigitalFaceType::Dot, "Dot", []() -> QXDigitalClockCommon* { return new QXDigitalDot; } },
    };
    return faces;
}

const ZVDigitalFace& ZVDigitalFace::forValue(qint64 value)
{
    // Value 2 finds Dot; 7 matches no row and gets the first one, so Regular has to stay first.
    for (const ZVDigitalFace& face : all())
        if (qint64(face.type) == value)
            return face;
    return all().front();
}
