/*
 * Gives each map pin one of six card positions, first by a greedy pass over the candidates of the
 * whole group, then by a fallback for the pins that pass leaves without a side. Pin rectangles are
 * expanded into candidate rectangles, equal ones are merged, and the overlaps between different
 * pins' candidates set the order of choice. Cards settled earlier weigh on those settled later, so
 * the input order matters. No state outlives a call.
 */
#include "app/worldmap/QXMapLabelPlacement.h"

#include <algorithm>
#include <array>
#include <limits>

// The boxes are padded beyond the bare card. A pin centred at (100, 200) with a 60 x 30 card gives
// right x = 109, left x = 26 and centred x = 65; hanging spans y 180 to 210, rising 195 to 225,
// and the boxes above and below start at y 207 and 158.
std::vector<CGRectPlus> QXMapLabelPlacement::placements(const CGRectPlus& pin)
{
    // Single precision, additions in the written order, then widened: the same numbers on every
    // platform, so that equal pins give equal candidates.
    const float x = float(pin.x), y = float(pin.y), w = float(pin.width), h = float(pin.height);
    const float right = x + 5.0f + 4.0f;
    const float left = x - w - 14.0f;
    const float centred = x - w * 0.5f - 5.0f;
    const float hanging = y - h + 10.0f;
    const float rising = y - 5.0f;
    return {
        { right, hanging, w + 14.0f, h, 1 },
        { right, rising, w + 14.0f, h, 2 },
        { centred, y + 5.0f + 2.0f, w, h + 10.0f, 3 },
        { left, hanging, w + 14.0f, h, 4 },
        { left, rising, w + 14.0f, h, 5 },
        { centred, y - h - 10.0f - 2.0f, w, h + 10.0f, 6 },
    };
}

double QXMapLabelPlacement::intersectionAreaRectARectB(const CGRectPlus& a, const CGRectPlus& b)
{
    const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both spans are tested because rectangles apart on both axes have two negative spans, whose
    // product would be positive.
    return (w > 0 && h > 0) ? w * h : 0.0;
}

bool QXMapLabelPlacement::isContainRectAContainer(const CGRectPlus& a, const CGRectPlus& c)
{
    return a.x >= c.x && a.y >= c.y && a.x + a.width <= c.x + c.width && a.y + a.height <= c.y + c.height;
}

double QXMapLabelPlacement::intersectionAreaLabelAArrayOfLabels(
    const CGRectPlus& a, const std::vector<CGRectPlus>& labels)
{
    // Overlaps are added label by label, so an area covered by two labels counts twice.
    double sum = 0;
    for (const auto& label : labels)
        sum += intersectionAreaRectARectB(a, label);
    return sum;
}

std::vector<QXMapLabelPlacement::PinRects> QXMapLabelPlacement::groupOfLabelsInSameAreas(const PinRects& pins)
{
    // Every remaining id joins the group of the first: all pins are solved together.
    if (pins.empty())
        return {};
    return { pins };
}

QHash<QString, std::int32_t> QXMapLabelPlacement::optimisedLabelPlacementForInBounds(
    const PinRects& pins, const QRectF& bounds)
{
    QHash<QString, std::int32_t> result;
    for (const auto& group : groupOfLabelsInSameAreas(pins)) {
        const auto answer = calculateBestPlacementForGroupInBounds(group, bounds);
        for (auto it = answer.begin(); it != answer.end(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

QHash<QString, std::int32_t> QXMapLabelPlacement::calculateBestPlacementForGroupInBounds(
    const PinRects& group, const QRectF& boundsRect)
{
    QHash<QString, std::int32_t> result;
    const int pinCount = int(group.size());
    if (pinCount == 0)
        return result;
    const CGRectPlus bounds = CGRecttoCGRectplus(boundsRect);

    // Candidates are compared by value: equal candidates of different pins are one entry that
    // belongs to the first pin listing it, counted once per occurrence in the candidate list.
    std::vector<std::vector<CGRectPlus>> candidatesOf(pinCount);
    std::vector<CGRectPlus> values; // distinct candidates in order of first appearance
    std::vector<int> multiplicity; // occurrences of each value in the candidate list
    std::vector<int> owner; // first pin whose candidates contain the value
    std::vector<std::array<int, 6>> valueOfPin(pinCount);
    for (int p = 0; p < pinCount; ++p) {
        candidatesOf[p] = placements(CGRecttoCGRectplus(group[size_t(p)].second));
        for (int k = 0; k < 6; ++k) {
            const auto& c = candidatesOf[p][size_t(k)];
            // Equality includes the location, so the six candidates of one pin stay distinct and
            // only the same side of different pins can merge. Two pins with identical rectangles
            // share all six values, each with multiplicity 2 and the first pin as owner; the
            // second pin then gets its side from the fallback.
            const auto found = std::find(values.begin(), values.end(), c);
            if (found == values.end()) {
                values.push_back(c);
                multiplicity.push_back(1);
                owner.push_back(p);
                valueOfPin[p][size_t(k)] = int(values.size()) - 1;
            } else {
                const int v = int(found - values.begin());
                ++multiplicity[size_t(v)];
                valueOfPin[p][size_t(k)] = v;
            }
        }
    }
    const int n = int(values.size());
    auto ownsValue = [&](int pin, int v) {
        const auto& own = valueOfPin[size_t(pin)];
        return std::find(own.begin(), own.end(), v) != own.end();
    };

    std::vector<std::vector<int>> conflicts;
    conflicts.resize(size_t(n));
    // A pin takes one side only, so its own alternatives are not counted as collisions even where
    // they overlap.
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (a != b && !ownsValue(owner[size_t(a)], b)
                && isIntersectAreaRectARectB(values[size_t(a)], values[size_t(b)]))
                conflicts[size_t(a)].push_back(b);

    std::vector<char> alive(size_t(n), 1);
    std::vector<int> chosen;
    // Each round takes the live candidate with the least weight of live conflicts, then retires
    // it, everything it overlaps and its owner's other sides. At least one value dies per round,
    // so the loop ends, and no two chosen rectangles overlap.
    for (;;) {
        int best = -1;
        long bestCount = std::numeric_limits<long>::max();
        for (int v = 0; v < n; ++v) {
            if (!alive[size_t(v)])
                continue;
            long count = 0;
            for (int c : conflicts[size_t(v)])
                if (alive[size_t(c)])
                    count += multiplicity[size_t(c)];
            // Strictly less, so a tie goes to the earlier pin and, within one pin, to the lower
            // location.
            if (count < bestCount) {
                bestCount = count;
                best = v;
            }
        }
        if (best < 0)
            break;
        for (int c : conflicts[size_t(best)])
            alive[size_t(c)] = 0;
        for (int c : valueOfPin[size_t(owner[size_t(best)])])
            alive[size_t(c)] = 0;
        alive[size_t(best)] = 0;
        chosen.push_back(best);
    }

    std::vector<CGRectPlus> kept;
    for (int v : chosen) {
        // A choice that sticks out of the bounds is dropped here, and its pin is placed by the
        // loop below.
        if (!isContainRectAContainer(values[size_t(v)], bounds))
            continue;
        kept.push_back(values[size_t(v)]);
        result.insert(group[size_t(owner[size_t(v)])].first, values[size_t(v)].location);
    }

    // The remaining pins are settled in input order, each against the cards kept so far, including
    // those added by this loop.
    for (int p = 0; p < pinCount; ++p) {
        if (result.contains(group[size_t(p)].first))
            continue;
        const auto& candidates = candidatesOf[size_t(p)];
        const CGRectPlus* pick = nullptr;
        double bestArea = std::numeric_limits<double>::max();
        for (const auto& c : candidates) {
            if (!isContainRectAContainer(c, bounds))
                continue;
            const double area = intersectionAreaLabelAArrayOfLabels(c, kept);
            if (area < bestArea) {
                bestArea = area;
                pick = &c;
            }
        }
        // No candidate fits, as with a card wider than the map: the one with the largest visible
        // area wins. Starting from -1 lets even an area of 0 set the pick, so it is never null
        // when dereferenced.
        if (!pick) {
            double most = -1;
            for (const auto& c : candidates) {
                const double area = intersectionAreaRectARectB(c, bounds);
                if (area > most) {
                    most = area;
                    pick = &c;
                }
            }
        }
        kept.push_back(*pick);
        result.insert(group[size_t(p)].first, pick->location);
    }
    return result;
}
