/*
 * Finds a reference zone by using its tag as an index into a fixed table.
 */
#include "platform/time/ReferenceZones.h"

#include <iterator>

namespace platform {

namespace {

// The position is the tag, so reordering or inserting rows changes what an existing tag means: tag
// 4 is Europe/London.
constexpr ReferenceZone referenceZones[] = {
    { "America/Los_Angeles", "PST", "PDT" },
    { "America/Chicago", "CST", "CDT" },
    { "America/New_York", "EST", "EDT" },
    { "America/Boise", "MST", "MDT" },
    { "Europe/London", "GMT", "BST" },
    { "Atlantic/Madeira", "WET", "WEST" },
    { "Europe/Paris", "CET", "CEST" },
    { "Europe/Moscow", "MSK", "MSD" },
    { "UTC", "UTC", "UTC" },
};

} // namespace

const ReferenceZone* referenceZoneForTag(qint64 tag)
{
    if (tag < 0 || tag >= qint64(std::size(referenceZones)))
        return nullptr;
    return &referenceZones[tag];
}

} // namespace platform
