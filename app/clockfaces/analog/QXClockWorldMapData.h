#pragma once

#include <span>

// One closed outline of land in the dial's 100 x 100 box (y up): `count` points as x, y pairs.
struct QXClockWorldMapRing {
    const float* points;
    int count;
};

// The continents of the day/night world-map dial, generated from public-domain land data by
// tools/clockfaces/make-world-map.py.
std::span<const QXClockWorldMapRing> qxClockWorldMapRings();
