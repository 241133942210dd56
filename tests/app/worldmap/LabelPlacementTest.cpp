/*
 * Holds label placement to exact answers for a few hand-made pin sets and to general rules for
 * random ones. placements() turns a pin into numbered candidate cards, and
 * optimisedLabelPlacementForInBounds() returns a chosen number for each pin id. The random test
 * turns those numbers back into cards through candidate(), then checks them for containment in the
 * map and for overlap with each other.
 */
#include "app/worldmap/QXMapLabelPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

const QRectF kBounds(0, 0, 400, 200);

// The rectangle's x and y hold the pin's centre, not a corner of the card, so these are not
// ordinary rectangles to intersect or draw.
QXMapLabelPlacement::PinRects pins(
    std::initializer_list<std::pair<const char*, QPointF>> list, QSizeF card = { 60, 20 })
{
    QXMapLabelPlacement::PinRects out;
    for (const auto& [id, centre] : list)
        out.push_back({ QString::fromLatin1(id), QRectF(centre, card) });
    return out;
}

// Locations count from 1 and the candidates are indexed from 0, so location 3 reads element 2. The
// location must be one that placements() numbers, 1 to 6.
CGRectPlus candidate(const QXMapLabelPlacement::PinRects& all, const QString& id, int location)
{
    for (const auto& [key, rect] : all)
        if (key == id)
            return QXMapLabelPlacement::placements(
                QXMapLabelPlacement::CGRecttoCGRectplus(rect))[size_t(location - 1)];
    // ADD_FAILURE records the failure without returning, so it can be used in a function that
    // returns a value, where ASSERT macros do not compile.
    ADD_FAILURE() << "no pin " << id.toStdString();
    return {};
}

} // namespace

TEST(LabelPlacement, CandidatesSurroundThePin)
{
    const auto c = QXMapLabelPlacement::placements({ 200, 100, 60, 20, -1 });
    ASSERT_EQ(c.size(), 6u);
    // The sides are not symmetric: location 1 starts 9 past the centre (200 + 9), while location 4
    // ends exactly on it (126 + 74 = 200). Both are 14 wider than the 60 wide card.
    const std::vector<CGRectPlus> expected = {
        { 209, 90, 74, 20, 1 },
        { 209, 95, 74, 20, 2 },
        { 165, 107, 60, 30, 3 },
        { 126, 90, 74, 20, 4 },
        { 126, 95, 74, 20, 5 },
        { 165, 68, 60, 30, 6 },
    };
    EXPECT_EQ(c, expected);
}

TEST(LabelPlacement, SinglePinsAtTheEdgesOfTheMap)
{
    // For the pin at 390, 195 location 6 wins on overlap: it keeps 45 x 30 = 1350 on the map,
    // against 74 x 15 = 1110 for location 4 and 74 x 10 = 740 for location 5.
    struct Case {
        QPointF centre;
        int location;
    } cases[] = {
        { { 200, 100 }, 1 }, // free all round: the first side
        { { 390, 100 }, 4 }, // right, above and below leave the map
        { { 5, 100 }, 1 }, { { 390, 195 }, 6 }, // nothing fits: the candidate overlapping the map most
    };
    for (const auto& c : cases) {
        const auto result = QXMapLabelPlacement::optimisedLabelPlacementForInBounds(
            { { "a", QRectF(c.centre, QSizeF(60, 20)) } }, kBounds);
        EXPECT_EQ(result.value("a"), c.location) << c.centre.x() << "," << c.centre.y();
    }
    EXPECT_TRUE(QXMapLabelPlacement::optimisedLabelPlacementForInBounds({}, kBounds).isEmpty());
}

TEST(LabelPlacement, ThreeCrowdedPinsGetTheSameSidesInEveryOrder)
{
    auto order = pins({ { "A", { 100, 100 } }, { "B", { 150, 100 } }, { "C", { 125, 115 } } });
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // next_permutation stops after the last ordering, so it must start from the sorted one to
    // reach all 3! = 6. Comparing ids is enough because they differ, and QRectF has no ordering of
    // its own.
    std::sort(order.begin(), order.end(), byId);
    int permutations = 0;
    do {
        const auto result = QXMapLabelPlacement::optimisedLabelPlacementForInBounds(order, kBounds);
        EXPECT_EQ(result.value("A"), 4);
        EXPECT_EQ(result.value("B"), 1);
        // C's card spans y 122 to 152, clear of the cards of A and B, which both span 90 to 110.
        EXPECT_EQ(result.value("C"), 3);
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end(), byId));
    EXPECT_EQ(permutations, 6);
}

TEST(LabelPlacement, EqualPinsTakeOppositeSides)
{
    const auto result = QXMapLabelPlacement::optimisedLabelPlacementForInBounds(
        pins({ { "first", { 200, 100 } }, { "second", { 200, 100 } } }), kBounds);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result.value("first"), 1);
    EXPECT_EQ(result.value("second"), 4);
}

// Random pin sets: every card stays on the map when one of its sides fits, and two cards overlap
// only when one of the two pins had no free side left.
TEST(LabelPlacement, RandomPinSetsKeepCardsOnTheMapAndApartWhenTheyCan)
{
    // The fixed seed repeats the same sets from run to run of one build, so a round number in a
    // failure message can be found again.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> x(0, 400), y(0, 200), w(30, 90), h(14, 26);
    std::uniform_int_distribution<int> count(1, 24);
    for (int round = 0; round < 300; ++round) {
        QXMapLabelPlacement::PinRects all;
        const int n = count(random);
        for (int i = 0; i < n; ++i)
            all.push_back({ QString::number(i), QRectF(x(random), y(random), w(random), h(random)) });
        const auto result = QXMapLabelPlacement::optimisedLabelPlacementForInBounds(all, kBounds);
        ASSERT_EQ(result.size(), n);
        const CGRectPlus bounds = QXMapLabelPlacement::CGRecttoCGRectplus(kBounds);

        // Kept in the order of the pins, so that one index finds both a pin and its chosen card.
        std::vector<CGRectPlus> chosen;
        for (const auto& [id, rect] : all)
            chosen.push_back(candidate(all, id, result.value(id)));
        // Tries every candidate of the pin against the final cards of the others. Its own card is
        // skipped, since it would otherwise block the side already taken.
        auto hasFreeSide = [&](int pin) {
            for (const auto& c : QXMapLabelPlacement::placements(
                     QXMapLabelPlacement::CGRecttoCGRectplus(all[size_t(pin)].second))) {
                if (!QXMapLabelPlacement::isContainRectAContainer(c, bounds))
                    continue;
                bool free = true;
                for (int other = 0; other < n && free; ++other)
                    free = other == pin
                        || !QXMapLabelPlacement::isIntersectAreaRectARectB(c, chosen[size_t(other)]);
                if (free)
                    return true;
            }
            return false;
        };
        for (int i = 0; i < n; ++i) {
            bool anyInside = false;
            for (const auto& c : QXMapLabelPlacement::placements(
                     QXMapLabelPlacement::CGRecttoCGRectplus(all[size_t(i)].second)))
                anyInside |= QXMapLabelPlacement::isContainRectAContainer(c, bounds);
            // A pin near a corner may have no candidate that fits, and its card is then allowed to
            // cross the edge.
            if (anyInside) {
                EXPECT_TRUE(QXMapLabelPlacement::isContainRectAContainer(chosen[size_t(i)], bounds))
                    << "round " << round;
            }
            for (int j = i + 1; j < n; ++j) {
                if (QXMapLabelPlacement::isIntersectAreaRectARectB(chosen[size_t(i)], chosen[size_t(j)])) {
                    EXPECT_FALSE(hasFreeSide(i) && hasFreeSide(j))
                        << "round " << round << " pins " << i << ", " << j;
                }
            }
        }
    }
}
