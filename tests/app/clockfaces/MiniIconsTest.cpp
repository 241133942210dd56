#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"

#include <memory>

class MiniIcons : public ClockFacesFixture {
public:
    std::unique_ptr<QXMiniComplicationContainerView> make(
        const QString& id, double date, bool onlyDaylight = false)
    {
        auto strip = std::make_unique<QXMiniComplicationContainerView>();
        strip->setFrame(QRectF(0, 0, 80, 12));
        strip->setIsOnlyDaylightDisplayed(onlyDaylight);
        strip->setBundleIdentifier(id);
        strip->setDate(date);
        settle();
        zvtest::waitUntil([] { return false; }, 300); // lets the fade animations end
        return strip;
    }
};

TEST_F(MiniIcons, DaylightStateAroundTheAutumnChange)
{
    // Paris leaves summer time on 27 October 2024 at 01:00 UTC.
    const double change = at(2024, 10, 27, 1);
    struct Case {
        double date;
        qint64 state;
        bool winter;
    } cases[] = { { change - 30 * 3600, 1, true }, { change + 40 * 3600, 2, true },
        { change + 50 * 3600, 0, false }, { at(2024, 7, 1, 12), 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date - change);
        auto strip = make("paris", c.date);
        EXPECT_EQ(strip->daylightIconState(), c.state);
        EXPECT_EQ(strip->miniDaylight() != nullptr, c.state != 0);
        if (strip->miniDaylight()) {
            EXPECT_EQ(strip->isWinterTime(), c.winter);
            EXPECT_EQ(strip->miniDaylight()->iconPath(), 0); // the winter-time icon
            EXPECT_EQ(strip->miniDaylight()->daylightDate, change);
        }
    }
    EXPECT_EQ(make("zero", change)->daylightIconState(), 0); // no daylight saving at all
}

TEST_F(MiniIcons, ChangeDayIsTheClocksOwnDay)
{
    // A user in Los Angeles, a clock in Paris: Paris's 31 March 2024 has 23 hours, whatever the
    // user's day is at that moment (still 30 March in Los Angeles at 02:00 UTC).
    platform::ScopedLocaleAndTimeZone user(QStringLiteral("en_US"), QStringLiteral("America/Los_Angeles"));
    resetModels();
    ClockFacesFixture::SetUp();
    for (double date : { at(2024, 3, 31, 2), at(2024, 3, 31, 20) }) {
        auto strip = make("paris", date);
        EXPECT_EQ(strip->numberOfHoursAtDate(date), 23);
        ASSERT_TRUE(strip->miniDaylight());
        EXPECT_TRUE(strip->miniDaylight()->isIconHighlighted());
    }
    auto before = make("paris", at(2024, 3, 30, 12));
    EXPECT_EQ(before->numberOfHoursAtDate(at(2024, 3, 30, 12)), 24);
    ASSERT_TRUE(before->miniDaylight());
    EXPECT_FALSE(before->miniDaylight()->isIconHighlighted());
}

TEST_F(MiniIcons, RecordIconsLineUpAfterTheDaylightIcon)
{
    QVariantMap record = ZVWorldClocksModel::sharedInstance().worldClocks().value("paris");
    record.insert("ShowDaysOff", true);
    record.insert("notes", QByteArray("not an archive"));
    setRecord("paris", record);
    auto strip = make("paris", at(2024, 10, 26, 12));
    ASSERT_TRUE(strip->miniCalendar() && strip->miniNotes() && strip->miniDaylight());
    EXPECT_FALSE(strip->miniHome());
    EXPECT_EQ(strip->miniNotes()->note(), QString()); // unreadable notes: no text, no failure
    const double step = 1.25 * 12;
    EXPECT_EQ(strip->positionOf(strip->miniDaylight()), 0);
    EXPECT_EQ(strip->positionOf(strip->miniCalendar()), step);
    EXPECT_EQ(strip->positionOf(strip->miniNotes()), 2 * step);

    record.insert("ShowInMenuBar", true);
    setRecord("paris", record);
    strip->clockDidChange(ZVShownClock::forIdentifier("paris")); // as the row hands it on
    settle();
    ASSERT_TRUE(strip->miniHome());
    EXPECT_EQ(strip->positionOf(strip->miniHome()), step);
    EXPECT_EQ(strip->positionOf(strip->miniCalendar()), 2 * step);
    EXPECT_EQ(strip->positionOf(strip->miniNotes()), 3 * step);

    auto compact = make("paris", at(2024, 10, 26, 12), true);
    EXPECT_FALSE(compact->miniHome() || compact->miniCalendar() || compact->miniNotes());
    EXPECT_TRUE(compact->miniDaylight());
}

// A row hands the strip its date before its clock: the first look at the clock's daylight saving
// comes with the clock, not a quarter of an hour of ticks later.
TEST_F(MiniIcons, DaylightStateIsLookedAtAsSoonAsTheClockArrives)
{
    const double dayBefore = at(2024, 10, 27, 1) - 30 * 3600; // Paris changes tomorrow
    auto strip = std::make_unique<QXMiniComplicationContainerView>();
    strip->setFrame(QRectF(0, 0, 80, 12));
    strip->setDate(dayBefore);
    strip->setBundleIdentifier("paris");
    strip->setDate(dayBefore + 60);
    settle();
    EXPECT_EQ(strip->daylightIconState(), 1);
    EXPECT_NE(strip->miniDaylight(), nullptr);
}
