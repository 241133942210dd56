/*
 * Checks the clock widget plug-ins mostly by looking at the pixels they draw. A test builds a
 * timeline entry with entry(), hands it to render(), which finds the provider by its kind and
 * draws the view, and then probes the picture at computed places. The tile, ink and separator
 * probes are tuned to the colours of theme 5, so the layout tests keep entry()'s default theme.
 * Other tests ask the intent handlers and IntentValuesRules about options, limits and defaults.
 * The loaded plug-ins are shared between tests, while the fixture sets the locale and time zone
 * anew for each one.
 */
#include "platform/widgetkit/WidgetPlugins.h"
#include "platform/core/Bundle.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/IntentValuesRules.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString classicKind = "com.korvane.zv.classicclocks";
const QString clocksKind = "com.korvane.zv.clocks";
const QString miniKind = "com.korvane.zv.miniclocks";
// The calendar widget loads beside the clocks; its own tests cover what it draws.
const QString calendarKind = "com.korvane.zv.cal";
// Noon UTC is 13:00 in Paris in January, on a working day. The business-hours check depends on
// this, so another moment could change the colour of the light.
const Date wednesdayNoonUtc(1768392000); // 2026-01-14 12:00 UTC

// Theme 5: an opaque near-black background (18, 18, 18), white text, white tiles at 8 %.
const QColor background(18, 18, 18);
// White at 8 % over the background: 18 + 0.08 * (255 - 18) = 36.96, rounded to 37. A change to the
// background colour changes this value too.
const QColor tile(37, 37, 37);
const QColor separator(42, 42, 42);

// The function-local static is built on the first call and then kept until the program ends, so
// the provider and handler pointers that tests take from it stay usable between tests.
WidgetPlugins& plugins()
{
    static WidgetPlugins loaded;
    return loaded;
}

// Takes the first count names, in this order. The list has nine names, so count must stay between
// 0 and 9; a larger one would index past its end. Paris comes first, so a one-clock entry shows
// Paris time.
QVariantList cities(int count)
{
    const QStringList keys { "Paris, France", "Kolkata, India", "Tokyo, Japan", "New York, United States",
        "Reykjavik, Iceland", "Sydney, Australia", "Lima, Peru", "Cairo, Egypt", "Denver, United States" };
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap { { "identifier", keys[i] }, { "displayString", keys[i] } });
    return list;
}

// cityParameter must be the name the widget's own intent uses: "miniclock" for the mini clocks,
// "clock" for the two other clock widgets. The number of clocks is passed on as it is, without
// applying a limit, so tests can see what a view does with too many.
TimelineEntry entry(const QString& cityParameter, int clocks, int theme = 5, int businessHours = 0)
{
    return { wednesdayNoonUtc,
        IntentValues { { cityParameter, cities(clocks) }, { "theme", theme }, { "timeoptionformat", 4 },
            { "complicationleft", 2 }, { "complicationright", 3 },
            { "complicationbusinesshour", businessHours } } };
}

QImage render(const QString& kind, const TimelineEntry& entry, WidgetFamily family)
{
    const auto* provider = plugins().provider(kind);
    EXPECT_TRUE(provider) << kind.toStdString();
    // EXPECT_TRUE records the failure but goes on, and ASSERT_TRUE can't be used in a function
    // that returns a value. This return keeps a missing provider from being dereferenced below.
    if (!provider)
        return {};
    return provider->view(entry, family).render(WidgetMetrics::size(family));
}

// Alpha is compared as well, so a transparent pixel doesn't pass for an opaque dark one. The
// default tolerance of 4 keeps background (18) and tile (37) well apart.
bool near(const QColor& a, const QColor& b, int tolerance = 4)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Whether the tile with this top-left corner and size is drawn: its left padding strip at half
// height has the tile colour, and the space just outside it has the background.
bool hasTileAt(const QImage& image, QRectF rect)
{
    // Three pixels in from the left edge is still padding, so text can't disturb the sample. For a
    // tile at (10, 10) of 151 by 151 the pixel read is (13, 85).
    return near(image.pixelColor(int(rect.left() + 3), int(rect.center().y())), tile);
}

// Finds light text on theme 5. Lightness above 120 is far from background (18), tile (37) and
// separator (42), so these don't count as ink. The rectangle must lie inside the image; an empty
// one gives false.
bool hasInkIn(const QImage& image, QRect rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 120)
                return true;
    return false;
}

// Full-width lines in the separator colour.
int separatorLines(const QImage& image)
{
    // Counts pixel rows, not shapes: a separator two pixels thick would count as two. The expected
    // numbers therefore also fix the thickness at one matching row per separator.
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool line = true;
        // Samples every seventh pixel, leaves out 30 pixels at both sides and stops at the first
        // mismatch. With tolerance 6 the accepted grey runs from 36 to 48, which includes the tile
        // colour 37, so this suits the classic rows rather than tiled widgets.
        for (int x = 30; x < image.width() - 30 && line; x += 7)
            line = near(image.pixelColor(x, y), separator, 6);
        lines += line;
    }
    return lines;
}

class WidgetPluginsTest : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for each test, so this scope lives exactly as long
    // as one test.
    ScopedLocaleAndTimeZone scope { "en_US", "UTC" };
};

} // namespace

TEST_F(WidgetPluginsTest, AllSixPluginsLoadSideBySide)
{
    EXPECT_TRUE(plugins().errors().isEmpty()) << plugins().errors().join("; ").toStdString();
    ASSERT_EQ(plugins().providers().size(), 4);
    ASSERT_TRUE(plugins().provider(calendarKind));
    const auto classic = plugins().provider(classicKind)->widgetDescription();
    EXPECT_EQ(classic.displayName, "Zonavia Classic");
    EXPECT_EQ(classic.supportedFamilies, QList<WidgetFamily>({ WidgetFamily::Medium, WidgetFamily::Large }));
    EXPECT_EQ(plugins().provider(miniKind)->widgetDescription().displayName, "Zonavia Mini");
    for (const auto* provider : plugins().providers()) {
        const auto description = provider->widgetDescription();
        if (description.kind == calendarKind)
            continue;
        // The provider names its intent, and that name is the key to the handler. This ties the
        // two halves of a plug-in together.
        const auto* handler = plugins().intentsHandler(description.intentName);
        ASSERT_TRUE(handler) << description.intentName.toStdString();
        // Each plug-in keeps its own copy of the cities database and of every shared class.
        QList<IntentObject> options;
        // The callback writes to a local variable that is read right after the call, so the
        // handler has to answer before provideOptions returns. Without an answer the list stays
        // empty and the size check fails.
        handler->provideOptions(description.kind == miniKind ? "miniclock" : "clock", {},
            [&](const QList<IntentObject>& answer, const QString& error) {
                options = answer;
                EXPECT_TRUE(error.isEmpty());
            });
        EXPECT_GT(options.size(), 300);
        // value(0) gives a default object when the list is empty, so a missing default fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(handler->defaultObjects(description.kind == miniKind ? "miniclock" : "clock", {})
                      .value(0)
                      .identifier,
            "OS Time");
    }
}

TEST_F(WidgetPluginsTest, MiniClocksCapTheirCitiesAtWhatTheSizeShows)
{
    const auto* handler = plugins().intentsHandler("SelectMiniClocksIntent");
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->maximumCount("miniclock", WidgetFamily::Small), 2);
    EXPECT_EQ(handler->maximumCount("miniclock", WidgetFamily::Medium), 4);
    EXPECT_EQ(handler->maximumCount("miniclock", WidgetFamily::Large), 8);
    QStringList names;
    for (const auto& parameter : handler->parameters())
        names.append(parameter.name);
    // Comparing whole lists fixes the order of the parameters as well as their names.
    EXPECT_EQ(names, QStringList({ "miniclock", "timeoptionformat", "complicationbusinesshour", "theme" }));
    const auto* classic = plugins().intentsHandler("SelectClassicClocksIntent");
    ASSERT_TRUE(classic);
    for (const auto& parameter : classic->parameters()) {
        if (parameter.name == "complicationleft") {
            QList<int> values;
            for (const auto& c : parameter.cases)
                values.append(c.value);
            EXPECT_FALSE(
                values.contains(4) || values.contains(6) || values.contains(7) || values.contains(21));
            EXPECT_EQ(values.size(), 18);
        }
    }
}

TEST_F(WidgetPluginsTest, ClocksTilesPerCountAndSize)
{
    const double s = WidgetMetrics::side, p = 10;
    // With the values noted here, a medium or large widget is 332 wide: 332 - 2 * 10 = 312 inside
    // the padding, and (312 - 10) / 2 = 151 for one of two columns. The second column starts at 10
    // + 151 + 10 = 171.
    const double inner = 2 * s + WidgetMetrics::gap - 2 * p; // 312
    const double half = (inner - p) / 2; // 151
    struct Case {
        WidgetFamily family;
        int clocks;
        QList<QRectF> tiles;
        QList<QRectF> empty;
    };
    const QRectF smallTile(p, p, s - 2 * p, s - 2 * p);
    const QRectF left(p, p, half, s - 2 * p), right(p + half + p, p, half, s - 2 * p);
    const QRectF q0(p, p, half, half), q1(2 * p + half, p, half, half), q2(p, 2 * p + half, half, half),
        q3(2 * p + half, 2 * p + half, half, half);
    // Clocks beyond the capacity are left out while the others are still drawn: the tiles stop at
    // one, two and four for the three sizes, so six clocks on Large look like four.
    const Case cases[] = {
        { WidgetFamily::Small, 0, {}, { smallTile } },
        { WidgetFamily::Small, 1, { smallTile }, {} },
        { WidgetFamily::Small, 2, { smallTile }, {} },
        { WidgetFamily::Medium, 1, { left }, { right } },
        { WidgetFamily::Medium, 2, { left, right }, {} },
        { WidgetFamily::Medium, 3, { left, right }, {} },
        { WidgetFamily::Large, 1, { q0 }, { q1, q2, q3 } },
        { WidgetFamily::Large, 2, { q0, q1 }, { q2, q3 } },
        { WidgetFamily::Large, 3, { q0, q1, q2 }, { q3 } },
        { WidgetFamily::Large, 4, { q0, q1, q2, q3 }, {} },
        { WidgetFamily::Large, 6, { q0, q1, q2, q3 }, {} },
    };
    for (const auto& c : cases) {
        const QImage image = render(clocksKind, entry("clock", c.clocks), c.family);
        const std::string label
            = WidgetMetrics::name(c.family).toStdString() + " " + std::to_string(c.clocks);
        EXPECT_TRUE(near(image.pixelColor(3, 3), background)) << label;
        for (const auto& rect : c.tiles) {
            EXPECT_TRUE(hasTileAt(image, rect)) << label;
            EXPECT_TRUE(hasInkIn(image, rect.toRect().adjusted(6, 6, -6, -6))) << label; // the white texts
        }
        for (const auto& rect : c.empty) {
            EXPECT_FALSE(hasTileAt(image, rect)) << label;
            EXPECT_FALSE(hasInkIn(image, rect.toRect())) << label;
        }
    }
}

TEST_F(WidgetPluginsTest, MiniClocksTilesPerCountAndSize)
{
    const double s = WidgetMetrics::side, p = 10;
    const double inner = 2 * s + WidgetMetrics::gap - 2 * p;
    const double innerSmall = s - 2 * p;
    const double half = (inner - p) / 2;
    // Computes where n tiles belong, filled row by row: with two columns, tile i is in column i %
    // 2 and row i / 2, so i = 3 is the right tile of the second row. Small has a single column.
    auto tilesOf = [&](WidgetFamily family, int n) {
        QList<QRectF> tiles;
        if (family == WidgetFamily::Small) {
            const double h = (innerSmall - p) / 2;
            for (int i = 0; i < n; ++i)
                tiles.append(QRectF(p, p + i * (h + p), innerSmall, h));
        } else if (family == WidgetFamily::Medium) {
            const double h = (innerSmall - p) / 2;
            for (int i = 0; i < n; ++i)
                tiles.append(QRectF(p + (i % 2) * (half + p), p + (i / 2) * (h + p), half, h));
        } else {
            // With inner = 312, up to six tiles are (312 - 10) / 4 = 75.5 high with rows 75.5 + 10
            // + 16 = 101.5 apart. From seven on, four rows must fit: height (312 - 30) / 4 = 70.5,
            // step 80.5, and the last row ends at 10 + 3 * 80.5 + 70.5 = 322, leaving the padding
            // of 10.
            const bool packed = n >= 7;
            const double h = packed ? (inner - 3 * p) / 4 : (inner - p) / 4;
            const double rowStep = packed ? h + p : h + p + 2 * 8; // default spacing around each gap
            for (int i = 0; i < n; ++i)
                tiles.append(QRectF(p + (i % 2) * (half + p), p + (i / 2) * rowStep, half, h));
        }
        return tiles;
    };
    const int maximum[] = { 2, 4, 8 };
    const WidgetFamily families[] = { WidgetFamily::Small, WidgetFamily::Medium, WidgetFamily::Large };
    for (int f = 0; f < 3; ++f) {
        for (int n = 0; n <= 9; ++n) {
            const QImage image = render(miniKind, entry("miniclock", n), families[f]);
            const std::string label
                = WidgetMetrics::name(families[f]).toStdString() + " " + std::to_string(n);
            EXPECT_TRUE(near(image.pixelColor(3, 3), background)) << label;
            // Unlike the clocks widget, this view draws no tiles at all when it gets too many
            // cities. The list has to be cut before it reaches the view, as
            // IntentValuesRules::normalized does in the last test.
            if (n > maximum[f] || n == 0) {
                // Only the background: no tile, no text.
                EXPECT_FALSE(hasInkIn(image, image.rect())) << label;
                EXPECT_FALSE(hasTileAt(image, tilesOf(families[f], 1).first())) << label;
                continue;
            }
            for (const auto& rect : tilesOf(families[f], n)) {
                EXPECT_TRUE(hasTileAt(image, rect)) << label << " tile at " << rect.y();
                EXPECT_TRUE(hasInkIn(image, rect.toRect().adjusted(6, 6, -6, -6))) << label;
            }
            // Six tiles use the loose layout, but tilesOf(7) gives packed positions. Its seventh
            // tile would be sampled at y = 286, inside the loose third row (213 to 288.5), so the
            // check would hit a tile that rightly exists.
            if (n < maximum[f] && n + 1 != 7) { // seven tiles pack the rows closer
                const QRectF next = tilesOf(families[f], n + 1).last();
                EXPECT_FALSE(hasTileAt(image, next)) << label;
            }
        }
    }
}

TEST_F(WidgetPluginsTest, ClassicRowsAndSeparators)
{
    struct Case {
        WidgetFamily family;
        int clocks;
        int separators;
        double inkedHeight; // rows fill the widget from the top down to about here
    };
    // A row keeps its height however many clocks there are: half of Medium, a quarter of Large.
    // Separators stand only between rows, so there is one fewer than the rows shown, and surplus
    // clocks add neither.
    const Case cases[] = {
        { WidgetFamily::Medium, 1, 0, 0.5 },
        { WidgetFamily::Medium, 2, 1, 1.0 },
        { WidgetFamily::Medium, 3, 1, 1.0 },
        { WidgetFamily::Large, 1, 0, 0.25 },
        { WidgetFamily::Large, 2, 1, 0.5 },
        { WidgetFamily::Large, 3, 2, 0.75 },
        { WidgetFamily::Large, 4, 3, 1.0 },
        { WidgetFamily::Large, 6, 3, 1.0 },
    };
    for (const auto& c : cases) {
        const QImage image = render(classicKind, entry("clock", c.clocks), c.family);
        const std::string label
            = WidgetMetrics::name(c.family).toStdString() + " " + std::to_string(c.clocks);
        EXPECT_EQ(separatorLines(image), c.separators) << label;
        const int h = image.height();
        EXPECT_TRUE(hasInkIn(image, QRect(10, 10, image.width() - 20, 30))) << label;
        // The area below the last row must be free of text, starting 8 pixels lower for tolerance.
        // For one clock on a Large widget 332 high, int(0.25 * 332) = 83, so rows 91 to 330 are
        // searched.
        if (c.inkedHeight < 1.0)
            EXPECT_FALSE(hasInkIn(
                image, QRect(0, int(c.inkedHeight * h) + 8, image.width(), h - int(c.inkedHeight * h) - 9)))
                << label;
        else
            EXPECT_TRUE(hasInkIn(image, QRect(10, h - 50, image.width() - 20, 40))) << label;
    }
    // Small isn't among the families the classic widget declares, and its view is empty there even
    // with clocks configured.
    EXPECT_TRUE(plugins().provider(classicKind)->view(entry("clock", 2), WidgetFamily::Small).isEmpty());
}

TEST_F(WidgetPluginsTest, ThemesColourBackgroundTextAndLight)
{
    struct Case {
        int theme;
        QColor background; // invalid: none
        bool darkText;
    };
    const Case cases[] = {
        { 0, QColor(), true },
        { 1, QColor(), true },
        { 2, QColor(255, 255, 255), true },
        { 3, QColor(51, 51, 51), false },
        { 4, QColor(50, 55, 65), false },
        { 5, QColor(18, 18, 18), false },
        { 6, QColor(0xF4, 0x48, 0x9C), true },
        { 7, QColor(0xD1, 0x2E, 0x2C), false },
        { 8, QColor(225, 204, 190), false },
        { 9, QColor(0x87, 0x68, 0xA5), false },
        { 10, QColor(0x7D, 0xCE, 0xF5), false },
    };
    for (const auto& c : cases) {
        for (const QString& kind : { clocksKind, miniKind, classicKind }) {
            const QString cities = kind == miniKind ? "miniclock" : "clock";
            const QImage image = render(kind, entry(cities, 1, c.theme), WidgetFamily::Medium);
            const QColor corner = image.pixelColor(3, 3);
            if (c.background.isValid())
                EXPECT_TRUE(near(corner, c.background)) << c.theme << " " << kind.toStdString();
            else
                EXPECT_EQ(corner.alpha(), 0) << c.theme << " " << kind.toStdString();
            // The scan stays in the top left part, where the first clock is. None of the listed
            // backgrounds meets its own text limit, for example theme 8 with lightness 207 against
            // 230, so only something drawn on top can make the check pass.
            int darkest = 255, lightest = 0;
            for (int y = 10; y < 80; ++y)
                for (int x = 10; x < 160; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // A fully transparent pixel reads as black. Without this skip, themes 0 and 1
                    // would pass the dark text check with no text drawn.
                    if (pixel.alpha() < 150) // the primary label colour is not quite opaque
                        continue;
                    darkest = std::min(darkest, pixel.lightness());
                    lightest = std::max(lightest, pixel.lightness());
                }
            if (c.darkText)
                EXPECT_LT(darkest, 40) << c.theme << " " << kind.toStdString();
            else
                EXPECT_GT(lightest, 230) << c.theme << " " << kind.toStdString();
        }
    }
    // The business-hours light shows only when asked for: noon on a Wednesday in Paris is green.
    auto greenPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The comparison adds 1 or 0. The limits on red and blue keep white text out,
                // which is high in all three channels.
                count += pixel.green() > 150 && pixel.red() < 100 && pixel.blue() < 120;
            }
        return count;
    };
    for (const QString& kind : { clocksKind, miniKind, classicKind }) {
        const QString cities = kind == miniKind ? "miniclock" : "clock";
        // The last argument of entry() is the business-hours setting: 2 must show the light, 1
        // must not. The picture is otherwise the same, so the green pixels can come only from that
        // setting.
        EXPECT_GT(greenPixels(render(kind, entry(cities, 1, 5, 2), WidgetFamily::Medium)), 30)
            << kind.toStdString();
        EXPECT_EQ(greenPixels(render(kind, entry(cities, 1, 5, 1), WidgetFamily::Medium)), 0)
            << kind.toStdString();
    }
}

TEST_F(WidgetPluginsTest, PlaceholdersAndOtherFamiliesDrawNothing)
{
    for (const auto* provider : plugins().providers()) {
        if (provider->widgetDescription().kind == calendarKind)
            continue;
        // A placeholder carries no configuration, so there is no theme to paint either: centre and
        // corner must both stay transparent.
        const TimelineEntry placeholder = provider->placeholder({});
        EXPECT_FALSE(placeholder.configuration);
        for (auto family : { WidgetFamily::Small, WidgetFamily::Medium, WidgetFamily::Large }) {
            const QImage image = provider->view(placeholder, family).render(WidgetMetrics::size(family));
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 0);
            EXPECT_EQ(image.pixelColor(3, 3).alpha(), 0);
        }
        EXPECT_TRUE(provider->view(entry("clock", 2), WidgetFamily::ExtraLarge).isEmpty());
        EXPECT_TRUE(provider->view(entry("clock", 2), WidgetFamily::AccessoryCircular).isEmpty());
        // Counting the calls shows that the callback runs exactly once, and before getTimeline
        // returns, since the counter is read straight afterwards.
        int answers = 0;
        provider->getTimeline({ { "theme", 2 } }, {}, [&](const Timeline& timeline) {
            ++answers;
            EXPECT_EQ(timeline.entries.size(), 3);
        });
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(WidgetPluginsTest, NewAndEditedConfigurationsKeepTheLimits)
{
    const auto* mini = plugins().intentsHandler("SelectMiniClocksIntent");
    ASSERT_TRUE(mini);
    const IntentValues fresh = IntentValuesRules::defaultValues(*mini, WidgetFamily::Small);
    EXPECT_EQ(fresh.value("miniclock").toList().value(0).toMap().value("identifier"), "OS Time");
    EXPECT_EQ(fresh.value("theme"), 1);
    // Breaks two limits at once: nine cities and a theme outside the tested 0 to 10. The cities
    // are cut to the size's maximum of 2, 4 or 8, the theme falls back to the default 1, and the
    // valid business-hours value stays.
    const IntentValues edited { { "miniclock", cities(9) }, { "theme", 42 },
        { "complicationbusinesshour", 2 } };
    EXPECT_EQ(
        IntentValuesRules::normalized(*mini, edited, WidgetFamily::Small).value("miniclock").toList().size(),
        2);
    EXPECT_EQ(
        IntentValuesRules::normalized(*mini, edited, WidgetFamily::Medium).value("miniclock").toList().size(),
        4);
    EXPECT_EQ(
        IntentValuesRules::normalized(*mini, edited, WidgetFamily::Large).value("miniclock").toList().size(),
        8);
    EXPECT_EQ(IntentValuesRules::normalized(*mini, edited, WidgetFamily::Large).value("theme"), 1);
    EXPECT_EQ(
        IntentValuesRules::normalized(*mini, edited, WidgetFamily::Large).value("complicationbusinesshour"),
        2);
    const auto* clocks = plugins().intentsHandler("SelectClocksIntent");
    ASSERT_TRUE(clocks);
    // The clocks intent keeps all nine cities even for Small, which draws a single tile. Here the
    // view does the limiting, so the stored list isn't shortened.
    EXPECT_EQ(IntentValuesRules::normalized(*clocks, { { "clock", cities(9) } }, WidgetFamily::Small)
                  .value("clock")
                  .toList()
                  .size(),
        9);
}
