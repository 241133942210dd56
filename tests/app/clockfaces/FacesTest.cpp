/*
 * Builds analog and digital clock faces for the fixture's clocks, sets their dates by hand and
 * checks angles, colours, text, layout, draw counters and rendered pixels. The face style comes
 * from the shared appearance model and the time format from a global override, so cases that need
 * others set them before building a face. After a date change, most cases run the event loop
 * before they read results. Counter checks compare with a value taken beforehand, since building a
 * face already draws and updates it.
 */
#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"

#include <QImage>
#include <QTimeZone>
#include <cmath>
#include <memory>
#include <tuple>

class Faces : public ClockFacesFixture {
public:
    // The style types sit in a shared model and would carry over into the next case, so both go
    // back to 0 before the base class tears down.
    void TearDown() override
    {
        appearance()->setAnalogClockType(0);
        appearance()->setDigitalClockType(0);
        ClockFacesFixture::TearDown();
    }
    // Builds a square face that can be shown without appearing on screen. Events are processed
    // both before and after the layout pass, so that work queued by the setters or by the layout
    // is done before the case looks at the face.
    template <typename Face> std::unique_ptr<Face> make(const QString& id, double date, double side = 100)
    {
        auto face = std::make_unique<Face>();
        face->setAttribute(Qt::WA_DontShowOnScreen);
        face->setFrame(QRectF(0, 0, side, side));
        face->setBundleIdentifier(id);
        face->setDate(date);
        settle();
        face->layoutSubtreeIfNeeded();
        settle();
        return face;
    }
    // Keeps one entry for each sublayer; a layer of another class becomes a null entry.
    static std::vector<QXClockCommonSublayer*> parts(QXAnalogClockComplicationCommon& face)
    {
        std::vector<QXClockCommonSublayer*> out;
        for (platform::Layer* layer : face.clockLayer()->sublayers())
            out.push_back(qobject_cast<QXClockCommonSublayer*>(layer));
        return out;
    }
    // Returns the first layer of the kind. Null entries from parts() are skipped, since
    // qobject_cast of null gives null. The result is null when the face has no such layer, and
    // callers use it unchecked, so ask only for layers the current style has.
    template <typename Kind> static Kind* part(QXAnalogClockComplicationCommon& face)
    {
        for (QXClockCommonSublayer* layer : parts(face))
            if (auto* found = qobject_cast<Kind*>(layer))
                return found;
        return nullptr;
    }
};

TEST_F(Faces, HandAnglesFollowTheShownTime)
{
    // Expected angles are whole degrees with the fraction dropped. At 23:59:59 the hour hand is at
    // 330 + 29.5, giving 359, the minute hand at 354 + 5.9, giving 359, and the second hand at 59
    // * 6 = 354.
    struct Case {
        int h, m, s;
        float hour, minute, second;
    } cases[] = {
        { 0, 0, 0, 0, 0, 0 },
        { 12, 0, 0, 0, 0, 0 },
        { 12, 30, 0, 15, 180, 0 },
        { 12, 30, 50, 15, 185, 300 }, // within the minute: the minute hand follows the seconds
        { 23, 59, 59, 359, 359, 354 },
        { 3, 0, 0, 90, 0, 0 },
    };
    // This clock is on UTC, so the hour passed to at() is the hour on the dial.
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        face->setDate(at(2024, 5, 6, c.h, c.m, c.s));
        settle();
        EXPECT_EQ(part<QXClockHourHandLayer>(*face)->angle(), c.hour);
        EXPECT_EQ(part<QXClockMinuteHandLayer>(*face)->angle(), c.minute);
        EXPECT_EQ(part<QXClockSecondHandLayer>(*face)->angle(), c.second);
    }
}

TEST_F(Faces, TicksShowTheZonesTimeAcrossMinutesAndOffsetChanges)
{
    // Second by second over Paris's change to summer time (01:00 UTC: 01:59:59 is followed by
    // 03:00:00), then back in time, as when the system clock is set back.
    const QTimeZone paris("Europe/Paris");
    const double change = at(2024, 3, 31, 1);
    // The walk starts at 01:58:45 local time and ends at 03:01:05, so it crosses an ordinary
    // minute change as well as the jump.
    auto face = make<ZVAnalogClock>("paris", change - 75);
    std::vector<double> dates;
    for (double d = change - 75; d <= change + 65; d += 1)
        dates.push_back(d);
    // Fractions must round down: 30.5 s before the change shows 01:59:29, and 59.999 s after it
    // still shows 03:00:59. The last date goes back an hour, to 01:00:00 in winter time.
    dates.insert(dates.end(), { change - 30.5, change - 29.25, change + 59.999, change - 3600 });
    for (double date : dates) {
        // The expected time comes straight from QTimeZone, independent of how the face works it
        // out.
        const QTime expected = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date)), paris).time();
        SCOPED_TRACE(testing::Message() << qint64(date - change) << " s from the change");
        face->setDate(date);
        const QXClockTime shown = face->dateComponents();
        ASSERT_EQ(std::tuple(shown.hour, shown.minute, shown.second),
            std::tuple(expected.hour(), expected.minute(), expected.second()));
    }
}

TEST_F(Faces, DialsSwitchBetweenDayAndNightAtSixAndEighteen)
{
    // Each pair straddles a border by one second: 6:00:00 already counts as day and 18:00:00
    // already as night.
    struct Case {
        int h, m, s;
        bool day;
    } cases[] = { { 5, 59, 59, false }, { 6, 0, 0, true }, { 17, 59, 59, true }, { 18, 0, 0, false } };
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 12));
    auto* digits = part<QXClockDigitsLayer>(*face);
    face->show();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        face->setDate(at(2024, 5, 6, c.h, c.m, c.s));
        settle();
        EXPECT_EQ(part<QXClockBackgroundLayer>(*face)->fillColor(),
            c.day ? QXColor::whiteColor() : QXColor::blackColor());
        EXPECT_EQ(part<QXClockHourHandLayer>(*face)->fillColor(),
            c.day ? QXColor::blackColor() : QXColor::whiteColor());
        EXPECT_EQ(part<QXClockSecondHandLayer>(*face)->fillColor(), QXColor::redColor());
        EXPECT_EQ(digits->digitColor(), c.day ? QXColor::blackColor() : QXColor::whiteColor());
    }
    // The numerals are drawn again when their colour changes, not on every second.
    const int draws = digits->contentDrawCount();
    // These seconds stay within the night that began at 18:00:00, so the numeral colour does not
    // change. Each grab renders the face, so a needless redraw would show in the counter.
    for (int s = 1; s <= 3; ++s) {
        face->setDate(at(2024, 5, 6, 18, 0, s));
        settle();
        face->grab();
    }
    EXPECT_EQ(digits->contentDrawCount(), draws);
}

TEST_F(Faces, NumeralsGrowTowardsTheCentreFromTheirAnchor)
{
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 12), 200);
    auto* digits = part<QXClockDigitsLayer>(*face);
    const double s = digits->scale();
    const QFontMetricsF metrics(digits->digitFont());
    const double k = metrics.capHeight();
    // Radius of the circle of anchors, on a dial 100 units wide with its centre at 50. At a scale
    // of 2 it is 100 - 20 - 12 - k / 2, or 68 - k / 2.
    const double r = 50 * s - 10 * s - k / 2 - 6 * s;
    auto anchor = [&](int n) {
        // Numerals are 30 degrees apart, and the quarter turn taken off puts 3 at angle 0, to the
        // right. The angle is negated below because y points up: for 12 the sine becomes 1, which
        // puts the anchor at the top.
        const double a = 30.0 * n * M_PI / 180 - M_PI / 2;
        return QPointF(50 * s + r * std::cos(-a), 50 * s + r * std::sin(-a));
    };
    // 12 and 6 are centred on their anchors. Numerals at the sides are instead held by their outer
    // edge, half a cap height beyond the anchor, so extra width extends inwards.
    EXPECT_NEAR(digits->numeralRect(12).center().x(), anchor(12).x(), 1.0);
    EXPECT_NEAR(digits->numeralRect(6).center().x(), anchor(6).x(), 1.0);
    EXPECT_NEAR(digits->numeralRect(3).right(), anchor(3).x() + k / 2, 1.0);
    EXPECT_NEAR(digits->numeralRect(9).left(), anchor(9).x() - k / 2, 1.0);
    EXPECT_NEAR(digits->numeralRect(11).left(), anchor(11).x() - k / 2, 1.0);
    // 11 and 9 follow the same left-edge rule, so the wider 11 reaches further towards the centre.
    EXPECT_GT(digits->numeralRect(11).width(), digits->numeralRect(9).width());
    // top() is the smaller y of a QRectF; with y pointing up, the greater value lies higher.
    EXPECT_GT(digits->numeralRect(12).top(), digits->numeralRect(3).top()); // 12 on top (y up)
}

TEST_F(Faces, RenderedHandAtThreePointsRightAndNightDialIsDark)
{
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 15, 0, 0), 100);
    face->show();
    const QImage image = face->grab().toImage();
    // Between the centre cap and the numerals: the hour hand on the right, the white dial below
    // (minute and second hands point up at 15:00:00).
    EXPECT_LT(qGray(image.pixel(image.width() * 62 / 100, image.height() / 2)), 100);
    EXPECT_GT(qGray(image.pixel(image.width() / 2, image.height() * 62 / 100)), 200);
    // The mirror point of the hour hand must be bare dial, which rules out a hand turned the wrong
    // way.
    EXPECT_GT(qGray(image.pixel(image.width() * 38 / 100, image.height() / 2)), 200);

    // Set before the second face is built, so that face has the map dial while the first check
    // used type 0.
    appearance()->setAnalogClockType(2);
    auto map = make<ZVAnalogClock>("zero", at(2024, 5, 6, 0, 0, 0), 100);
    map->show();
    const QImage night = map->grab().toImage();
    // The disc near its south rim is sea, dark at midnight; by noon it is light.
    EXPECT_LT(qGray(night.pixel(night.width() / 2, night.height() * 86 / 100)), 60);
    map->setDate(at(2024, 5, 6, 12));
    settle();
    const QImage day = map->grab().toImage();
    EXPECT_GT(qGray(day.pixel(day.width() / 2, day.height() * 86 / 100)), 200);
}

TEST_F(Faces, AnalogTickTurnsOnlyTheHandsThatMoved)
{
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 9, 41, 30));
    face->show();
    // Draws the face once, so the counters below start after the first rendering.
    face->grab();
    auto* background = part<QXClockBackgroundLayer>(*face);
    const int dialDraws = background->contentDrawCount();
    const int hourTurns = part<QXClockHourHandLayer>(*face)->transformCount();
    const int secondTurns = part<QXClockSecondHandLayer>(*face)->transformCount();
    const int updates = face->updateCount();
    // One second turns the second hand from 180 to 186 degrees, while the hour hand stays at 290
    // whole degrees and needs no new transform.
    face->setDate(at(2024, 5, 6, 9, 41, 31));
    settle();
    face->grab();
    EXPECT_EQ(face->updateCount(), updates + 1); // every tick
    EXPECT_EQ(part<QXClockSecondHandLayer>(*face)->transformCount(), secondTurns + 1);
    EXPECT_EQ(part<QXClockHourHandLayer>(*face)->transformCount(), hourTurns);
    EXPECT_EQ(background->contentDrawCount(), dialDraws);
}

TEST_F(Faces, AnalogTypeOutsideTheTableGivesAnEmptyFace)
{
    appearance()->setAnalogClockType(3);
    auto face = make<ZVAnalogClock>("zero", at(2024, 5, 6, 9));
    EXPECT_TRUE(face->clockLayer()->sublayers().empty());
    // With no layers to turn, the tick has nothing to show; the case passes if it gets through
    // without a crash.
    face->setDate(at(2024, 5, 6, 9, 0, 1));
    settle();
}

// The digits of a desktop font are wider than the sizes assume: a four-digit time must still keep
// clear of the face's sides, or a row of cards reads as one run of digits.
TEST_F(Faces, DigitalFontsFollowTheWidthAndKeepFourDigitsInsideTheFace)
{
    struct Case {
        qint64 type;
        double width;
    } cases[] = { { 0, 100 }, { 0, 137 }, { 0, 150 }, { 2, 137 }, { 1, 100 }, { 1, 137 }, { 1, 150 } };
    // The AM/PM bit also gives the sub label a text, which the size checks below read.
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2 | 0x20); // 12-hour with AM/PM
    const double inset = QXDigitalClockCommon::digitsInset;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.width);
        appearance()->setDigitalClockType(c.type);
        auto face = make<ZVDigitalClock>("zero", at(2024, 5, 6, 10, 8), c.width);
        QXDigitalClockCommon* inner = face->clockLayer();
        ASSERT_TRUE(inner->textLabelMain()->string());
        const QXAttributedString text = *inner->textLabelMain()->string();
        const QRectF digits = inner->textLabelMain()->frame();
        // Half a pixel is allowed on each side for rounding in the layout.
        EXPECT_GE(digits.left(), inset - 0.5);
        EXPECT_LE(digits.right(), c.width - inset + 0.5);
        // ... and still fill the face rather than shrink to a corner of it.
        EXPECT_GE(digits.width(), (c.width - 2 * inset) * 0.85);
        const double main = text.attributesAtIndex(0).font->pixelSize();
        ASSERT_TRUE(inner->textLabelSub()->string());
        const double sub = inner->textLabelSub()->string()->attributesAtIndex(0).font->pixelSize();
        // Only type 1 yields this class, where hours and minutes differ in size; the other types
        // use one size for the whole time.
        if (auto* bigSmall = qobject_cast<QXDigitalBigSmall*>(inner)) {
            EXPECT_EQ(text.string(), QStringLiteral("10:08"));
            // An upper bound, not an exact size, because the font may be smaller to keep the
            // digits inside the inset. A width of 137 allows at most 62.
            EXPECT_LE(main, std::floor(c.width / 2.2));
            // Hours, minutes and sub label keep their proportions to each other.
            const double minutes = text.attributesAtIndex(3).font->pixelSize();
            // For a main size of 62 this expects about 32.5 for the minutes, and the next line
            // about 10.8 for the sub label. The tolerance of 1 covers sizes cut to whole pixels.
            EXPECT_NEAR(minutes, main * 2.2 / 4.2, 1.0);
            EXPECT_NEAR(sub, main * 2.2 / 2.8 / 4.5, 1.0);
            // With sizes 62 and 32 the sub label is offset by 15, half the difference between
            // them.
            EXPECT_EQ(bigSmall->subBottomConstraint()->constant(), std::floor((main - minutes) * 0.5));
        } else {
            // A width of 137 allows at most 48 here, and the sub label is then exactly 10.
            EXPECT_LE(main, std::floor(c.width / 2.8));
            EXPECT_EQ(sub, std::floor(main / 4.5));
        }
    }
}

TEST_F(Faces, DigitalFaceRepaintsOnlyWhenTheMinuteChanges)
{
    auto face = make<ZVDigitalClock>("zero", at(2024, 5, 6, 9, 41, 0), 137);
    // Shown for real (offscreen), so that paints come from the view's own update requests.
    face->setAttribute(Qt::WA_DontShowOnScreen, false);
    // Gives the face the window colour, so the corner pixel sampled at the end shows the
    // background behind the digits.
    face->layer()->setBackgroundColor(QXColor::backgroundColor(face->windowColor()));
    face->show();
    settle();
    // Read after the events have settled, so the first showing is not counted as a repaint.
    const int updates = face->clockLayer()->updateCount();
    const quint64 paints = face->clockLayer()->textLabelMain()->paintGeneration();
    for (int s = 1; s < 60; ++s)
        face->setDate(at(2024, 5, 6, 9, 41, s));
    settle();
    EXPECT_EQ(face->clockLayer()->updateCount(), updates);
    EXPECT_EQ(face->clockLayer()->textLabelMain()->paintGeneration(), paints);
    face->setDate(at(2024, 5, 6, 9, 42, 0));
    settle();
    EXPECT_EQ(face->clockLayer()->updateCount(), updates + 1);
    EXPECT_EQ(face->clockLayer()->textLabelMain()->string()->string(), QStringLiteral("9:42"));
    // The digits stand out from the background across the middle of the face.
    const QImage image = face->grab().toImage();
    // The corner stands for the background. Pixels in the middle third that differ from it by more
    // than 80 grey levels count as ink, which shows the digits were really painted.
    const int background = qGray(image.pixel(1, 1));
    int ink = 0;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += std::abs(qGray(image.pixel(x, y)) - background) > 80 ? 1 : 0;
    EXPECT_GT(ink, 20);
}

TEST_F(Faces, DigitalFaceOnMarsRedrawsEveryTick)
{
    auto face = make<ZVDigitalClock>("mars", at(2024, 5, 6, 9, 41, 0));
    const int updates = face->clockLayer()->updateCount();
    // Both ticks stay within 9:41 UTC, where a clock on Earth without seconds would not redraw.
    // Events are processed after each one, so the two updates cannot merge into one.
    face->setDate(at(2024, 5, 6, 9, 41, 1));
    settle();
    face->setDate(at(2024, 5, 6, 9, 41, 2));
    settle();
    EXPECT_EQ(face->clockLayer()->updateCount(), updates + 2);
}

TEST_F(Faces, DigitalStyleAndSubLabelFollowTheOptions)
{
    // Types 3 and -1 have no style of their own and fall back to the regular one. Bit 0x10 brings
    // the leading zero, 0x20 AM or PM, 0x40 removes the separator and 0x80 asks for the zone
    // letter.
    struct Case {
        qint64 type;
        quint32 options;
        const char* faceClass;
        const char* main;
        const char* sub; // nullptr: hidden
    } cases[] = {
        { 3, 0x2 | 0x20, "QXDigitalRegular", "9:41", "AM" },
        { -1, 0x2 | 0x20 | 0x80, "QXDigitalRegular", "9:41", "AM" }, // AM/PM wins over the zone letter
        { 2, 0x2 | 0x10 | 0x80, "QXDigitalDot", "09.41", "J" }, // "J": the user's own offset
        { 0, 0x2 | 0x10, "QXDigitalRegular", "09:41", nullptr },
        { 0, 0x2 | 0x10 | 0x40, "QXDigitalRegular", "0941", nullptr }, // hidden separators
        { 1, 0x2 | 0x10 | 0x40, "QXDigitalBigSmall", "0941", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.options);
        ZVClockFaceOptions::setGlobalClockOptionOverride(c.options);
        // Options and type must both be in place before the face is built, so each case makes a
        // new one.
        appearance()->setDigitalClockType(c.type);
        auto face = make<ZVDigitalClock>("zero", at(2024, 5, 6, 9, 41), 137);
        QXDigitalClockCommon* inner = face->clockLayer();
        // Compares the exact class name, since a cast would also accept a subclass.
        EXPECT_STREQ(inner->metaObject()->className(), c.faceClass);
        EXPECT_EQ(inner->textLabelMain()->string()->string(), QString::fromLatin1(c.main));
        EXPECT_EQ(inner->textLabelSub()->isHidden(), c.sub == nullptr);
        // A hidden sub label may have no string, so its text is read only when one is expected.
        if (c.sub) {
            EXPECT_EQ(inner->textLabelSub()->string()->string(), QString::fromLatin1(c.sub));
        }
    }
}
