/*
 * Checks what single complications show: zone offsets, relative days, city names, times, sunrise
 * and the selection marker. Most tests build a view through make(), which gives it its side, date
 * and clock and then settles, and read back its text or icon. Settings and clock records sit in
 * shared models and are written before the view that should use them is made. Dates are UTC
 * instants, so the expected texts differ from them by the offset of the clock's zone.
 */
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/corner/ZVCornerComplications.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/sunrise/ZVComplicationSunset.h"
#include "app/core/cityname/ZVCityNameProvider.h"
#include "app/core/support/ZVTimeFormatOptions.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "platform/core/Clock.h"
#include "platform/ui/Layer.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"
#include <QGuiApplication>

#include <memory>

using Bits = ZVTimeFormatOptions; // the bits of the option words

class TextComplications : public ClockFacesFixture {
public:
    // The identifier comes last, so side and date are already in place when the view learns which
    // clock it shows. Tests that need another property set before that, such as the pin flag,
    // repeat these steps by hand.
    template <typename View> std::unique_ptr<View> make(const QString& id, double date, bool left = false)
    {
        auto view = std::make_unique<View>();
        view->setIsComplicationOnLeftSide(left);
        view->setDate(date);
        view->setBundleIdentifier(id);
        settle();
        return view;
    }
};

TEST_F(TextComplications, TimeZoneOffsetNamesTheReferenceZoneAndTheOffset)
{
    appearance()->setTimeZoneForRightComplication(6);
    appearance()->setTimeZoneForLeftComplication(8);
    // New York in January is at UTC-5 and Paris at UTC+1, so the right side shows -5 - 1 = -6,
    // while the left side, measured from UTC, shows -5. The abbreviation follows the date of the
    // view: CEST in July, CET in January.
    struct Case {
        const char* id;
        double date;
        bool left;
        const char* text;
    } cases[] = {
        { "paris", at(2024, 7, 14, 12), false, "CEST" }, // same offset: the abbreviation alone
        { "ny", at(2024, 1, 15, 12), false, "CET -6\u00a0h" }, // Paris is the reference
        { "ny", at(2024, 1, 15, 12), true, "UTC -5\u00a0h" }, // the left side has its own reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto view = make<ZVComplicationTimeZoneOffset>(c.id, c.date, c.left);
        // The no-break space takes two bytes in UTF-8, so the literal has to be decoded as UTF-8;
        // read as Latin-1 it would become two characters.
        EXPECT_EQ(view->qxStringValue(), QString::fromUtf8(c.text));
    }
}

TEST_F(TextComplications, RelativeDayComparesWholeDates)
{
    // Fixes the present moment for the whole test. The views get their own dates, and their texts
    // depend on how those compare with this clock.
    platform::ScopedFakeClock clock(platform::Date(at(2024, 5, 6, 20)));
    // Live at 20:00 on the 6th: Paris reads 22:00 the same day, then 01:00 the next.
    EXPECT_EQ(make<ZVComplicationTodayYesterday>("paris", at(2024, 5, 6, 20))->qxStringValue(),
        QXDateTimeFormatter::sharedInstance().localizedToday());
    EXPECT_EQ(make<ZVComplicationTodayYesterday>("paris", at(2024, 5, 6, 23))->qxStringValue(),
        QXDateTimeFormatter::sharedInstance().localizedTomorrow());
    // A planned date a month ahead on the same day of the month is not the live day.
    EXPECT_EQ(make<ZVComplicationTodayYesterday>("zero", at(2024, 6, 6, 20))->qxStringValue(),
        QXDateTimeFormatter::sharedInstance().localizedSameDay());
    EXPECT_EQ(make<ZVComplicationTodayYesterday>("mars", at(2024, 5, 6, 20))->qxStringValue(), QString());
}

TEST_F(TextComplications, FixedTimeFormatsIgnoreTheGlobalOne)
{
    // An evening time tells the two formats apart: 21:05 against 9:05 PM. In the morning the
    // digits could agree.
    const double evening = at(2024, 1, 15, 21, 5);
    auto ampm = make<QXComplicationAMPM>("zero", evening);
    auto hours = make<QXComplication24Hours>("zero", evening);
    // The character between the time and PM depends on the locale data and may be a narrow
    // no-break space, so the two parts are looked for separately.
    EXPECT_TRUE(ampm->qxStringValue().contains("9:05")) << ampm->qxStringValue().toStdString();
    EXPECT_TRUE(ampm->qxStringValue().contains("PM")) << ampm->qxStringValue().toStdString();
    EXPECT_EQ(hours->qxStringValue(), QStringLiteral("21:05"));
    EXPECT_FALSE(make<QXComplicationDate>("zero", evening)->qxStringValue().isEmpty());
    EXPECT_EQ(make<ZVComplicationMondayTuesday>("zero", evening)->qxStringValue(), QStringLiteral("Monday"));
    EXPECT_EQ(make<ZVComplicationCountry>("paris", evening)->qxStringValue(), QStringLiteral("France"));
}

TEST_F(TextComplications, CityNameRuleAndDynamicZoneDimming)
{
    EXPECT_EQ(
        ZVCityName::cityNameForData(QVariantMap { { "CityAlias", "Home" }, { "City", "Paris" } }), "Home");
    // An empty alias counts as no alias and falls back to the city. Without any data the name is
    // null.
    EXPECT_EQ(ZVCityName::cityNameForData(QVariantMap { { "CityAlias", "" }, { "City", "Paris" } }), "Paris");
    EXPECT_TRUE(ZVCityName::cityNameForData(std::nullopt).isNull());
    // The core follows the same rule.
    EXPECT_EQ(ZVCityNameProvider::cityNameForData(QVariantMap { { "CityAlias", "Home" } }), "Home");

    // A dynamic record names both abbreviations of its zone and marks the daylight one with true.
    // The view keeps both in the text and dims the one not in force at its date.
    QVariantMap record = zvtest::cityEntry("PST/PDT", "America/Los_Angeles",
        { { "isTimeZoneDynamic", 1 },
            { "TimeZoneNames", QVariantMap { { "PDT", true }, { "PST", false } } } });
    setRecord("dyn", record);
    for (bool summer : { true, false }) {
        auto view = make<ZVCityName>("dyn", summer ? at(2024, 7, 1, 12) : at(2024, 1, 1, 12));
        const QXAttributedString text = view->attributedForDynamicCity();
        // Positions in "PST/PDT": 0 is the start of PST, 3 the slash and 4 the start of PDT. An
        // alpha below 0.6 counts as dimmed, so in July PST is dim and PDT is not, and in January
        // the reverse. The slash is dim in both.
        const double pst = text.attributesAtIndex(0).foregroundColor->alphaF();
        const double slash = text.attributesAtIndex(3).foregroundColor->alphaF();
        const double pdt = text.attributesAtIndex(4).foregroundColor->alphaF();
        EXPECT_LT(slash, 0.6);
        EXPECT_EQ(pst < 0.6, summer) << "summer " << summer;
        EXPECT_EQ(pdt < 0.6, !summer) << "summer " << summer;
        EXPECT_EQ(view->toolTip(), view->qxStringValue());
    }
}

TEST_F(TextComplications, RowTimeFollowsItsOwnFormatPinsTheGlobalOne)
{
    QVariantMap record = ZVWorldClocksModel::sharedInstance().worldClocks().value("zero");
    // The override bit makes the row use this word instead of the global format, and the seconds
    // bit adds the :07.
    record.insert("customTimeFormat", Bits::ClockOverrideActive | Bits::ShowSecondsOverride | 0x10);
    setRecord("zero", record);
    const double t = at(2024, 1, 15, 21, 5, 7);
    auto row = make<ZVClockDigitalRegular>("zero", t);
    EXPECT_EQ(row->qxStringValue(), QStringLiteral("21:05:07"));
    // The pin shows the same clock at the same instant, yet gives 9:05: it passes over the
    // record's format and follows the global one, with twelve hours and no seconds.
    auto pin = std::make_unique<ZVClockDigitalRegular>();
    pin->setIsMapPin(true);
    pin->setDate(t);
    pin->setBundleIdentifier("zero");
    EXPECT_EQ(pin->qxStringValue(), QStringLiteral("9:05"));
}

TEST_F(TextComplications, ResizableTimeSwitchesToTheLargeLabelAboveTheCityLine)
{
    auto view = make<ZVClockDigitalResizable>("zero", at(2024, 1, 15, 9, 41));
    // The limit belongs to the small label: at exactly this height it stays active, and one unit
    // more brings in the large one.
    const float line = QXLayoutContraintsForTextAttribute::sharedInstance()
                           .heightConstraintForComplicationCityNameAttributes();
    auto resize = [&](double height) {
        view->setFrame(QRectF(0, 0, 120, height));
        view->setNeedsLayout(); // a window's root view is laid out again when marked
        view->layoutSubtreeIfNeeded();
    };
    resize(line);
    EXPECT_EQ(view->activeLayer(), view->textLabel());
    resize(line + 1);
    EXPECT_EQ(view->activeLayer(), view->textLabelBig());
    // Both labels stay in the view and only their alpha changes, so a switch has to set the two
    // together.
    EXPECT_EQ(view->textLabelBig()->alphaValue(), 1.0);
    EXPECT_EQ(view->textLabel()->alphaValue(), 0.0);
    // Has to be a fatal check, because the next line dereferences the string.
    ASSERT_TRUE(view->textLabelBig()->string());
    EXPECT_EQ(view->textLabelBig()->string()->string(), view->qxStringValue());
}

TEST_F(TextComplications, SunriseShowsTheNextEvent)
{
    // 0° 0° on UTC around the equinox: sunrise near 06:05, sunset near 18:10.
    struct Case {
        // At 5 the next event is the sunrise of that morning, at 10 the sunset. At 20 both have
        // passed, so the view goes on to the sunrise of the following day.
        int hour;
        bool isSunset;
        qint32 icon;
    } cases[] = { { 5, false, 1 }, { 10, true, 2 }, { 20, false, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        auto view = make<ZVComplicationSunset>("zero", at(2024, 3, 20, c.hour));
        EXPECT_EQ(view->isSunset(), c.isSunset);
        EXPECT_EQ(view->sunsetIconLayer()->isSunRising(), c.icon);
        // One prefix fits both events, since 18:10 reads 6:10 on a twelve-hour clock.
        EXPECT_TRUE(view->qxStringValue().startsWith("6:")) << view->qxStringValue().toStdString();
        if (c.hour == 20) {
            // The lower bound lies on 21 March, so the sunrise already past on the 20th would
            // fail.
            EXPECT_GT(view->localSunrise()->timeIntervalSince1970(), at(2024, 3, 21, 5));
        }
    }
    // At 78.2 degrees north the sun does not set on 21 June and does not rise on 21 December. With
    // no next event to time, the view shows a word and an icon of its own for each.
    QVariantMap north = zvtest::cityEntry("Longyearbyen", "UTC", { { "lat", "78.2" }, { "long", "15.6" } });
    setRecord("north", north);
    auto summer = make<ZVComplicationSunset>("north", at(2024, 6, 21, 12));
    EXPECT_EQ(summer->qxStringValue(), QStringLiteral("Day"));
    EXPECT_EQ(summer->sunsetIconLayer()->isSunRising(), 3);
    auto winter = make<ZVComplicationSunset>("north", at(2024, 12, 21, 12));
    EXPECT_EQ(winter->qxStringValue(), QStringLiteral("Night"));
    EXPECT_EQ(winter->sunsetIconLayer()->isSunRising(), 4);
}

TEST_F(TextComplications, SunriseRecomputesOnlyAfterFifteenMinutes)
{
    const double base = at(2024, 3, 20, 5);
    auto view = make<ZVComplicationSunset>("zero", base); // its first tick computed at 05:00:00
    // Building the view already computes, so the test counts from here and not from zero.
    const int start = view->calculationCount();
    for (double offset : { 60.0, 900.0 }) {
        view->setDate(base + offset);
        settle();
    }
    EXPECT_EQ(view->calculationCount(), start); // 900 s to the second is not more than 900 s
    view->setDate(base + 960);
    settle();
    // 960 s is past the limit and causes a single new computation.
    EXPECT_EQ(view->calculationCount(), start + 1);
}

TEST_F(TextComplications, SunriseIconPlacementFollowsSideAndDirection)
{
    // A left slot in a horizontal row has mode 2 in either direction. In the other combinations
    // the mode is 0 or 1, and a right-to-left layout swaps the two.
    struct Case {
        bool left;
        bool horizontal;
        bool rtl;
        int mode;
    } cases[] = { { true, true, false, 2 }, { true, true, true, 2 }, { true, false, false, 1 },
        { true, false, true, 0 }, { false, true, false, 1 }, { false, true, true, 0 },
        { false, false, false, 0 }, { false, false, true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.horizontal << c.rtl);
        // The direction belongs to the whole application, so it is set before the view is made and
        // put back after the loop.
        QGuiApplication::setLayoutDirection(c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto view = std::make_unique<ZVComplicationSunset>();
        view->setIsComplicationOnLeftSide(c.left);
        view->setIsComplicationForHorizontalView(c.horizontal);
        view->setFrame(QRectF(0, 0, 140, 20));
        view->setDate(at(2024, 3, 20, 5));
        view->setBundleIdentifier("zero");
        EXPECT_EQ(view->positionMode(), c.mode);
        if (c.mode == 0) {
            // In mode 0 the icon starts where 140 minus the label, the icon's 18 and a gap of 3
            // ends, rounded down. A label 50.4 wide gives 68.6, so x is 68.
            const double s = 18, labelWidth = view->textLabel()->minimumBoundingSize().width();
            EXPECT_EQ(
                view->targetSunsetIconRect().x(), std::floor(static_cast<float>(140 - labelWidth - s - 3)));
            EXPECT_NEAR(view->targetSunsetIconRect().width(), s, 1.0); // made integral outwards
        }
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(TextComplications, SelectionMarkerFollowsTheSelection)
{
    ZVComplicationSelection marker;
    marker.setBundleIdentifier("paris");
    EXPECT_EQ(marker.layer()->backgroundColor().alpha(), 0);
    // Nothing is called on the marker itself here, so it has to follow the model's selection on
    // its own.
    ZVWorldClocksModel::sharedInstance().selectWorldClockForBundleIdentifier("paris");
    EXPECT_EQ(marker.layer()->backgroundColor(), QXColor::tintColor());
    marker.setWindowColor(1); // a new window colour clears it until the next selection change
    EXPECT_EQ(marker.layer()->backgroundColor().alpha(), 0);
    ZVWorldClocksModel::sharedInstance().unSelectWorldClockForBundleIdentifier("paris");
    EXPECT_EQ(marker.layer()->backgroundColor().alpha(), 0);
}
