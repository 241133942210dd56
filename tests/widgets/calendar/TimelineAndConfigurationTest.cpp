/*
 * Checks how the calendar widget gets its timeline and how its stored settings become a month
 * offset and colours. The provider takes the present from the clock and the day's limits from the
 * zone in force, lays hourly entries from the start of the day and asks for a reload when the next
 * day starts. The entries carry the configuration as a loose map, which
 * SimpleEntryIntent::fromEntry() turns into a typed theme and offset, and CalendarTheme maps the
 * theme to colours. The last test reaches the handler and the provider through the plugin registry
 * and checks options, defaults and the repair of stored values.
 */
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/IntentValuesRules.h"
#include "platform/widgetkit/WidgetPlugins.h"
#include "widgets/calendar/CalendarTheme.h"
#include "widgets/calendar/ProviderWithIntent.h"
#include "widgets/calendar/SelectCalendarOffsetIntent.h"

#include <gtest/gtest.h>

using namespace calendarwidget;
using platform::Calendar;
using platform::Date;

namespace {

Date localAt(int year, int month, int day, int hour, int minute = 0)
{
    platform::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    return *Calendar::current().dateFromComponents(c);
}

QString wall(Date date)
{
    const auto c = Calendar::current().components(platform::CalendarUnitMonth | platform::CalendarUnitDay
            | platform::CalendarUnitHour | platform::CalendarUnitMinute,
        date);
    return QString::asprintf("%02d-%02d %02d:%02d", *c.month, *c.day, *c.hour, *c.minute);
}

platform::IntentValues offsetConfiguration(const QVariant& offset)
{
    // Theme 5 is the raw value of Theme::black, which the configuration cases below expect back.
    // The offset is a QVariant so that both a list and a bare object can be stored.
    return { { "monthoffset", offset }, { "theme", 5 } };
}

QVariantMap offsetObject(const QString& identifier)
{
    // The offset is read from the identifier, not from the display text: a case below that has
    // only displayString "4" yields 0.
    return { { "identifier", identifier }, { "displayString", identifier } };
}

} // namespace

TEST(CalendarTimeline, HourlyEntriesFromLocalMidnightAndReloadAtTheNextOne)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    // At 15:20 the hours already gone must still be listed. The second moment is midnight itself,
    // which belongs to the day it begins: its reload lies a full day ahead, not at once.
    for (const Date now : { localAt(2026, 3, 17, 15, 20), localAt(2026, 3, 17, 0, 0) }) {
        const platform::ScopedFakeClock clock(now);
        const auto configuration = offsetConfiguration(QVariantList { offsetObject("2") });
        const platform::Timeline timeline = ProviderWithIntent::timeline(configuration);
        // The loop below indexes 24 entries, so a shorter list has to end the test here.
        ASSERT_EQ(timeline.entries.size(), 24);
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(wall(timeline.entries[i].date), QString::asprintf("03-17 %02d:00", i));
            EXPECT_EQ(timeline.entries[i].configuration, configuration);
        }
        EXPECT_EQ(timeline.policy.kind, platform::ReloadPolicy::Kind::After);
        EXPECT_EQ(wall(timeline.policy.date), "03-18 00:00");
    }
}

// Days whose midnight a clock change skips or repeats: 24 hourly entries from the day's first
// moment, and the reload at the next day's first moment (not an hour past it).
TEST(CalendarTimeline, ClockChangeDays)
{
    struct Case {
        const char* zone;
        int month, day;
        const char* first;
        const char* last;
        const char* reload;
        double hoursToReload;
    };
    // The entries are 24 steps of 3600 seconds, so the last one lies 23 elapsed hours after the
    // first. On 6 September in Santiago, 01:00 plus 23 hours is 00:00 on the 7th, the very moment
    // of the reload. On 4 April 23:00 comes twice: the last entry is the first of the two, and the
    // reload follows two hours later, 25 hours after the first entry.
    const Case cases[] = {
        { "America/Santiago", 9, 6, "09-06 01:00", "09-07 00:00", "09-07 00:00", 23 },
        { "America/Santiago", 9, 5, "09-05 00:00", "09-05 23:00", "09-06 01:00", 24 },
        { "America/Santiago", 4, 4, "04-04 00:00", "04-04 23:00", "04-05 00:00", 25 },
        { "Asia/Beirut", 3, 29, "03-29 01:00", "03-30 00:00", "03-30 00:00", 23 },
        { "Europe/Paris", 3, 29, "03-29 00:00", "03-30 00:00", "03-30 00:00", 23 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "-" + std::to_string(c.day));
        const platform::ScopedLocaleAndTimeZone scope("en_US", c.zone);
        // The scope above must be in force before this line, as localAt() reads the current zone:
        // the clock is to show 15:00 in c.zone, not in the zone of the machine.
        const platform::ScopedFakeClock clock(localAt(2026, c.month, c.day, 15));
        const platform::Timeline timeline = ProviderWithIntent::timeline({});
        ASSERT_EQ(timeline.entries.size(), 24);
        EXPECT_EQ(wall(timeline.entries.first().date), c.first);
        EXPECT_EQ(wall(timeline.entries.last().date), c.last);
        for (int i = 1; i < 24; ++i)
            EXPECT_EQ(timeline.entries[i].date - timeline.entries[i - 1].date, 3600.0);
        EXPECT_EQ(wall(timeline.policy.date), c.reload);
        // Wall-clock text hides how long a day was; the difference between the two moments shows
        // its 23, 24 or 25 hours.
        EXPECT_EQ(timeline.policy.date - timeline.entries.first().date, c.hoursToReload * 3600);
    }
}

TEST(CalendarTimeline, FollowsTheZoneOfTheMomentItIsAskedIn)
{
    // At this one moment it is 21:00 in Tokyo and 05:00 in Los Angeles, so the local day began
    // 75600 seconds ago in the first and 18000 in the second. A zone or calendar kept from the
    // first call would give Tokyo's midnight again in the second block.
    const platform::ScopedFakeClock clock(Date(1773748800)); // 2026-03-17 12:00 UTC
    {
        const platform::ScopedLocaleAndTimeZone scope("en_US", "Asia/Tokyo");
        const auto timeline = ProviderWithIntent::timeline({});
        EXPECT_EQ(timeline.entries.first().date, Date(1773673200)); // 03-17 00:00 +09
        EXPECT_EQ(timeline.policy.date, Date(1773759600));
    }
    {
        const platform::ScopedLocaleAndTimeZone scope("en_US", "America/Los_Angeles");
        const auto timeline = ProviderWithIntent::timeline({});
        EXPECT_EQ(timeline.entries.first().date, Date(1773730800)); // 03-17 00:00 -07
        EXPECT_EQ(timeline.policy.date, Date(1773817200));
    }
}

TEST(CalendarTimeline, PlaceholderHasNoConfigurationAndSnapshotTheGivenOne)
{
    const platform::ScopedFakeClock clock(Date(1773748800));
    const auto placeholder = ProviderWithIntent::placeholder();
    EXPECT_EQ(placeholder.date, Date(1773748800));
    EXPECT_FALSE(placeholder.configuration);
    // An entry without a configuration falls back to offset 0, the month of its own date.
    EXPECT_EQ(SimpleEntryIntent::fromEntry(placeholder).monthOffset(), 0);
    const auto configuration = offsetConfiguration(QVariantList { offsetObject("-3") });
    EXPECT_EQ(ProviderWithIntent::snapshot(configuration).configuration, configuration);
}

TEST(CalendarConfiguration, MonthOffsetText)
{
    struct Case {
        const char* text;
        qint64 offset;
    };
    // The accepted form is one optional sign followed by ASCII digits. Whatever breaks it, a
    // blank, a letter or a second sign, gives 0 and not the digits read so far: "3a" is 0, not 3.
    // Both limits of qint64 parse, while one step beyond either gives 0 instead of wrapping round
    // or stopping at the limit.
    const Case cases[] = { { "0", 0 }, { "12", 12 }, { "-12", -12 }, { "+3", 3 }, { "", 0 }, { "-", 0 },
        { "+", 0 }, { " 3", 0 }, { "3 ", 0 }, { "3a", 0 }, { "--3", 0 }, { "+-3", 0 }, { "٣", 0 },
        { "9223372036854775807", 9223372036854775807LL }, { "9223372036854775808", 0 },
        { "-9223372036854775808", std::numeric_limits<qint64>::min() }, { "-9223372036854775809", 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(SimpleEntryIntent::parseMonthOffset(QString::fromUtf8(c.text)), c.offset) << c.text;
}

TEST(CalendarConfiguration, OffsetAndThemeFromTheStoredValues)
{
    const Date date(1773748800);
    struct Case {
        platform::IntentValues values;
        qint64 offset;
        std::optional<Theme> theme;
    };
    // The offset may be stored as a list of objects or as one bare object; an empty list or a
    // missing identifier means 0. The theme is read independently of it: 11 and -1 name no theme
    // and leave it empty, but the entry keeps its configuration.
    const Case cases[] = {
        { offsetConfiguration(QVariantList { offsetObject("-3") }), -3, Theme::black },
        { offsetConfiguration(offsetObject("+7")), 7, Theme::black },
        { offsetConfiguration(QVariantList {}), 0, Theme::black },
        { offsetConfiguration(QVariantList { QVariantMap { { "displayString", "4" } } }), 0, Theme::black },
        { { { "theme", 10 } }, 0, Theme::sky },
        { { { "theme", 11 } }, 0, std::nullopt },
        { { { "theme", -1 } }, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto entry = SimpleEntryIntent::fromEntry({ date, c.values });
        ASSERT_TRUE(entry.configuration);
        EXPECT_EQ(entry.monthOffset(), c.offset);
        EXPECT_EQ(entry.configuration->theme, c.theme);
    }
}

TEST(CalendarConfiguration, ThemeColours)
{
    using platform::ColorScheme;
    struct Case {
        std::optional<Theme> theme;
        // Empty for a theme that paints no background of its own.
        std::optional<QColor> background;
        QColor text; // in the light scheme
        // The colour of today's number, which is drawn on the highlight.
        QColor today;
        QColor highlight;
    };
    const QColor primaryLight = platform::ViewColor::primaryLabel().resolve(ColorScheme::Light);
    const QColor blue(0x13, 0x63, 0xE1);
    // The rows fall into three groups. Without a theme, or with unknown or system, there is no
    // background and the text has the system's label colour. White and graphite paint a background
    // but keep the white number on blue. From slate on, the highlight takes the text colour and
    // today's number takes the background colour, so the number looks cut out of its plate.
    const Case cases[] = {
        { std::nullopt, std::nullopt, primaryLight, Qt::white, blue },
        { Theme::unknown, std::nullopt, primaryLight, Qt::white, blue },
        { Theme::system, std::nullopt, primaryLight, Qt::white, blue },
        { Theme::white, QColor(Qt::white), Qt::black, Qt::white, blue },
        { Theme::graphite, QColor(51, 51, 51), Qt::white, Qt::white, blue },
        { Theme::slate, QColor(50, 55, 65), Qt::white, QColor(50, 55, 65), Qt::white },
        { Theme::black, QColor(18, 18, 18), Qt::white, QColor(18, 18, 18), Qt::white },
        { Theme::pink, QColor(0xF4, 0x48, 0x9C), Qt::black, QColor(0xF4, 0x48, 0x9C), Qt::black },
        { Theme::red, QColor(0xD1, 0x2E, 0x2C), Qt::white, QColor(0xD1, 0x2E, 0x2C), Qt::white },
        { Theme::sand, QColor(225, 204, 190), Qt::white, QColor(225, 204, 190), Qt::white },
        { Theme::purple, QColor(0x87, 0x68, 0xA5), Qt::white, QColor(0x87, 0x68, 0xA5), Qt::white },
        { Theme::sky, QColor(0x7D, 0xCE, 0xF5), Qt::white, QColor(0x7D, 0xCE, 0xF5), Qt::white },
    };
    for (const Case& c : cases) {
        // In the trace, -1 stands for the row without a theme.
        SCOPED_TRACE(c.theme ? int(*c.theme) : -1);
        const auto background = CalendarTheme::backgroundColor(c.theme);
        // The block below reads c.background after testing only background, so the two must agree
        // before it is entered.
        ASSERT_EQ(background.has_value(), c.background.has_value());
        if (background) {
            EXPECT_EQ(background->resolve(ColorScheme::Light), *c.background);
        }
        EXPECT_EQ(CalendarTheme::themeTextColor(c.theme).resolve(ColorScheme::Light), c.text);
        EXPECT_EQ(CalendarTheme::themeCurrentDayColor(c.theme).resolve(ColorScheme::Light), c.today);
        EXPECT_EQ(CalendarTheme::themeHighlightColor(c.theme).resolve(ColorScheme::Light), c.highlight);
    }
    // The system-coloured themes follow the appearance.
    EXPECT_EQ(CalendarTheme::themeTextColor(std::nullopt).resolve(ColorScheme::Dark), QColor(Qt::white));
    EXPECT_FALSE(CalendarTheme::fromRawValue(11));
    EXPECT_FALSE(CalendarTheme::fromRawValue(-1));
    // Zero is a valid raw value with a case of its own, unlike 11 or -1, which give no theme at
    // all; in the table above both lead to the same colours.
    EXPECT_EQ(CalendarTheme::fromRawValue(0), Theme::unknown);
    EXPECT_EQ(CalendarTheme::fromRawValue(10), Theme::sky);
}

TEST(CalendarIntents, OffsetOptionsDefaultAndSchema)
{
    const platform::WidgetPlugins plugins;
    const auto* handler = plugins.intentsHandler("SelectCalendarOffsetIntent");
    ASSERT_TRUE(handler) << plugins.errors().join('\n').toStdString();
    const auto* provider = plugins.provider("com.korvane.zv.cal");
    ASSERT_TRUE(provider);
    // The intent name is the link between the two plugins: the widget's description must give the
    // name the handler reports, or its settings would not lead to these options.
    EXPECT_EQ(provider->widgetDescription().intentName, handler->intentName());

    int calls = 0;
    QList<platform::IntentObject> options;
    // The callback writes to local variables by reference and they are read right after the call,
    // so it has to run before provideOptions() returns, and exactly once.
    handler->provideOptions(
        "monthoffset", {}, [&](const QList<platform::IntentObject>& list, const QString& error) {
            ++calls;
            options = list;
            EXPECT_TRUE(error.isEmpty());
        });
    EXPECT_EQ(calls, 1);
    // The offsets run from -12 to 12 in rising order, so offset n stands at index n + 12: the
    // current month is at 12 and the month before it at 11.
    ASSERT_EQ(options.size(), 25);
    EXPECT_EQ(options.first().identifier, "-12");
    EXPECT_EQ(options[11].identifier, "-1");
    EXPECT_EQ(options[12].identifier, "0");
    EXPECT_EQ(options.last().identifier, "12");
    for (const auto& option : options)
        EXPECT_EQ(option.identifier, option.displayString);

    const auto defaults = handler->defaultObjects("monthoffset", {});
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.first(), options[12]);

    // A new widget starts on the current month in the system's colours, and keeps one offset.
    const auto values = platform::IntentValuesRules::defaultValues(*handler, platform::WidgetFamily::Large);
    EXPECT_EQ(values.value("theme").toInt(), 1);
    EXPECT_EQ(SimpleEntryIntent::fromEntry({ Date(0), values }).monthOffset(), 0);
    // Normalizing repairs values that do not fit the schema: two offsets are cut down to one, and
    // 42, which names no theme, is replaced by the default theme 1.
    const auto normalized = platform::IntentValuesRules::normalized(*handler,
        { { "monthoffset", QVariantList { offsetObject("3"), offsetObject("4") } }, { "theme", 42 } },
        platform::WidgetFamily::Small);
    EXPECT_EQ(normalized.value("monthoffset").toList().size(), 1);
    EXPECT_EQ(normalized.value("theme").toInt(), 1);
}
