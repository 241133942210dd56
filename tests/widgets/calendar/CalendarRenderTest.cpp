#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/WidgetFrame.h"
#include "widgets/calendar/CalendarWidgetContent.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace calendarwidget;
using platform::ColorScheme;
using platform::Date;
using platform::WidgetFamily;

namespace {

const Date march17(1773748800); // Tuesday 2026-03-17 12:00 UTC, 13:00 in Paris
const QColor blue(0x13, 0x63, 0xE1);

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The bounding box, in points, of the pixels of a colour (empty when there are none).
QRectF boxOf(const QImage& image, const QColor& color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), color))
                box |= QRect(x, y, 1, 1);
    const double scale = image.devicePixelRatio();
    return QRectF(box.x() / scale, box.y() / scale, box.width() / scale, box.height() / scale);
}

QImage render(WidgetFamily family, int theme, int offset, ColorScheme scheme = ColorScheme::Light,
    Qt::LayoutDirection direction = Qt::LeftToRight, double scale = 1)
{
    const platform::IntentValues configuration { { "theme", theme },
        { "monthoffset",
            QVariantList { QVariantMap { { "identifier", QString::number(offset) },
                { "displayString", QString::number(offset) } } } } };
    platform::ViewEnvironment environment;
    environment.colorScheme = scheme;
    environment.layoutDirection = direction;
    return platform::WidgetFrame::render(
        CalendarWidgetContent::view({ march17, configuration }, family), family, environment, scale);
}

bool hasInk(const QImage& image, const QRectF& points, const QColor& ink)
{
    const double s = image.devicePixelRatio();
    for (int y = int(points.top() * s); y < int(points.bottom() * s); ++y)
        for (int x = int(points.left() * s); x < int(points.right() * s); ++x)
            if (near(image.pixelColor(x, y), ink, 40))
                return true;
    return false;
}

class CalendarRender : public ::testing::Test {
protected:
    const platform::ScopedLocaleAndTimeZone scope { "en_US", "Europe/Paris" };
    const platform::ScopedFakeClock clock { march17 };
};

} // namespace

// Today's highlight: one rounded blue plate, two points narrower than its column and ten taller
// than its row, with the number white on it; at both scales and in both appearances.
TEST_F(CalendarRender, SmallMarksTodayInEachScheme)
{
    for (ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark }) {
        for (double scale : { 1.0, 2.0 }) {
            SCOPED_TRACE(scale);
            const QImage image = render(WidgetFamily::Small, 1, 0, scheme, Qt::LeftToRight, scale);
            ASSERT_EQ(image.size(), QSize(158, 158) * scale);
            const QColor plate = platform::WidgetFrame::hostBackground(scheme);
            EXPECT_TRUE(near(image.pixelColor(int(79 * scale), int(150 * scale)), plate));
            const QRectF mark = boxOf(image, blue);
            ASSERT_FALSE(mark.isEmpty());
            // Seven columns across 142 points: today (Tuesday, third column) is 20.3 wide less 2.
            EXPECT_NEAR(mark.width(), 142.0 / 7 - 2, 1.5);
            EXPECT_NEAR(mark.center().x(), 8 + 142.0 / 7 * 2.5, 1.5);
            EXPECT_GT(mark.height(), mark.width());
            EXPECT_TRUE(hasInk(image, mark.adjusted(4, 6, -4, -6), Qt::white));
            // The other numbers take the text colour of the appearance.
            const QColor text = scheme == ColorScheme::Dark ? QColor(Qt::white) : QColor(0, 0, 0);
            EXPECT_TRUE(hasInk(image, mark.translated(142.0 / 7, 0), text));
        }
    }
}

TEST_F(CalendarRender, RightToLeftMirrorsTheColumns)
{
    const QRectF mark = boxOf(render(WidgetFamily::Small, 1, 0, ColorScheme::Light, Qt::RightToLeft), blue);
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_NEAR(mark.center().x(), 158 - (8 + 142.0 / 7 * 2.5), 1.5);
}

// Which month each position shows: today lies in the cell of the month of the entry, wherever
// that is for the offset, and nowhere when no cell shows it.
TEST_F(CalendarRender, MonthsOfEachSizeFollowTheOffset)
{
    struct Case {
        WidgetFamily family;
        int offset;
        std::optional<QRectF> markArea; // where the marked month's cell lies
    };
    const Case cases[] = {
        { WidgetFamily::Small, 0, QRectF(0, 0, 158, 158) },
        { WidgetFamily::Small, 1, std::nullopt },
        { WidgetFamily::Small, -12, std::nullopt },
        { WidgetFamily::Medium, 0, QRectF(0, 0, 166, 158) },
        { WidgetFamily::Medium, -1, QRectF(166, 0, 166, 158) },
        { WidgetFamily::Medium, -2, std::nullopt },
        { WidgetFamily::Large, 0, QRectF(166, 0, 166, 166) },
        { WidgetFamily::Large, -1, QRectF(0, 166, 166, 166) },
        { WidgetFamily::Large, -2, QRectF(166, 166, 166, 166) },
        { WidgetFamily::Large, 12, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WidgetMetrics::name(c.family).toStdString() + " " + std::to_string(c.offset));
        const QRectF mark = boxOf(render(c.family, 1, c.offset), blue);
        EXPECT_EQ(!mark.isEmpty(), c.markArea.has_value());
        if (c.markArea) {
            EXPECT_TRUE(c.markArea->contains(mark));
        }
    }
}

// A dark theme paints its background and marks today white, the number in the background colour.
TEST_F(CalendarRender, ThemedLargeWidgetWithTheDateTexts)
{
    const QColor background(18, 18, 18);
    for (ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark }) {
        const QImage image = render(WidgetFamily::Large, 5, 0, scheme);
        ASSERT_EQ(image.size(), QSize(332, 332));
        EXPECT_TRUE(near(image.pixelColor(166, 4), background));
        EXPECT_TRUE(boxOf(image, blue).isEmpty());
        // The weekday and day number fill the top-left quarter in white.
        const QRectF texts = boxOf(image.copy(0, 0, 166, 166), Qt::white);
        EXPECT_GT(texts.height(), 100);
        EXPECT_GT(texts.width(), 80);
        EXPECT_NEAR(texts.center().x(), 83, 10);
    }
}

TEST_F(CalendarRender, PinkThemeAndPlaceholder)
{
    const QColor pink(0xF4, 0x48, 0x9C);
    const QImage image = render(WidgetFamily::Medium, 6, 0);
    EXPECT_TRUE(near(image.pixelColor(166, 4), pink));
    // Black highlight with the number in pink on it.
    const QImage left = image.copy(0, 0, 166, 158);
    const QRectF mark = boxOf(left, Qt::black);
    EXPECT_TRUE(hasInk(left, mark, pink));
    // The placeholder has no configuration: no background of its own, today white on blue.
    const auto placeholder
        = CalendarWidgetContent::view({ march17, std::nullopt }, WidgetFamily::Small).render({ 158, 158 });
    EXPECT_EQ(placeholder.pixelColor(79, 154).alpha(), 0);
    EXPECT_FALSE(boxOf(placeholder, blue).isEmpty());
}

// Offsets that no option offers still draw a month, the present one when the calendar has none.
TEST_F(CalendarRender, OffsetsBeyondTheOptionsStillDraw)
{
    for (const char* offset : { "9223372036854775807", "-9223372036854775808", "2147483647", "abc" }) {
        const platform::IntentValues configuration { { "theme", 5 },
            { "monthoffset", QVariantList { QVariantMap { { "identifier", offset } } } } };
        const QImage image = platform::WidgetFrame::render(
            CalendarWidgetContent::view({ march17, configuration }, WidgetFamily::Medium),
            WidgetFamily::Medium, {});
        EXPECT_FALSE(boxOf(image, Qt::white).isEmpty()) << offset;
    }
}

TEST_F(CalendarRender, OtherFamiliesDrawNothing)
{
    for (WidgetFamily family : { WidgetFamily::ExtraLarge, WidgetFamily::AccessoryCircular })
        EXPECT_TRUE(CalendarWidgetContent::view({ march17, std::nullopt }, family).isEmpty());
}
