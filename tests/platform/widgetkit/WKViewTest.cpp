/*
 * Builds small view trees and checks them in two ways: by the size they answer for an offered
 * size, and by the pixels of the image they draw. Positions are given in points and turned into
 * pixels through the image's own ratio, so one probe holds at scale 1 and at scale 2. Views in
 * plain red, blue and green on a transparent image let a pixel tell which view painted it, or that
 * none did. The tests share no state of their own; the one on text sizes changes the application's
 * font, which is process-wide, and puts it back.
 */
#include "platform/widgetkit/WKView.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/WidgetFrame.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Cutting down to int picks the device pixel that holds the point: at scale 2 (0.2, 0.2) is pixel
// (0, 0) and (59.8, 0.2) is pixel (119, 0). The point must lie inside the image, since pixelColor
// answers an invalid colour outside it.
QColor pixel(const QImage& image, double x, double y)
{
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

// Alpha counts like the other channels, so a half transparent red does not pass for red. The
// tolerance leaves room for the rounding that blending and premultiplied storage bring.
bool isColor(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Whether any pixel of a rectangle (in points) differs from transparent.
bool hasInk(const QImage& image, QRectF rect)
{
    // The bounds are cut down to whole pixels and the right and bottom ones are left out: at scale
    // 1 a height of 9.5 from the top covers rows 0 to 8. A probe ending half a point before a
    // shape therefore never touches its edge.
    const double r = image.devicePixelRatio();
    for (int y = int(rect.top() * r); y < int(rect.bottom() * r); ++y)
        for (int x = int(rect.left() * r); x < int(rect.right() * r); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0);

} // namespace

TEST(WidgetFamilies, SizesFollowTheGrid)
{
    // A medium widget covers two small ones and the gap between them, and a large one covers that
    // in both directions. Families without a place on the grid answer an empty size, or a null
    // image when rendered, rather than some default size.
    const double s = WidgetMetrics::side, g = WidgetMetrics::gap;
    EXPECT_EQ(WidgetMetrics::size(WidgetFamily::Small), QSizeF(s, s));
    EXPECT_EQ(WidgetMetrics::size(WidgetFamily::Medium), QSizeF(2 * s + g, s));
    EXPECT_EQ(WidgetMetrics::size(WidgetFamily::Large), QSizeF(2 * s + g, 2 * s + g));
    EXPECT_TRUE(WidgetMetrics::size(WidgetFamily::ExtraLarge).isEmpty());
    EXPECT_TRUE(WidgetFrame::render(WKView::rectangle(red), WidgetFamily::AccessoryCircular, {}).isNull());
}

TEST(WKView, StacksGiveFixedViewsTheirSizeAndSpacersTheRest)
{
    // [red 20 | spacer | blue 30] across 100 points, spacing 0.
    const WKView row = WKView::hstack(
        { WKView::rectangle(red).frame(20, 10), WKView::spacer(), WKView::rectangle(blue).frame(30, 10) },
        VerticalAlignment::Top, 0);
    // The fixed views take 20 and 30, which leaves 50 for the spacer, so the row fills the width
    // offered. Its height is that of the tallest view, 10, and not the 50 offered.
    EXPECT_EQ(row.sizeThatFits({ 100, 50 }), QSizeF(100, 10));
    const QImage image = row.render({ 100, 50 });
    EXPECT_TRUE(isColor(pixel(image, 10, 5), red));
    // The spacer lies from 20 to 70; the probe runs from 21 to 69 to keep off the edges of both
    // rectangles.
    EXPECT_FALSE(hasInk(image, { 21, 0, 48, 10 }));
    EXPECT_TRUE(isColor(pixel(image, 85, 5), blue));
    EXPECT_FALSE(hasInk(image, { 0, 11, 100, 39 })); // top-aligned

    // Right to left mirrors the row.
    ViewEnvironment rtl;
    rtl.layoutDirection = Qt::RightToLeft;
    const QImage mirrored = row.render({ 100, 50 }, rtl);
    // Mirrored, red lies from 80 to 100 and blue from 0 to 30. Both probes would fail on the
    // unmirrored row, where x 90 is blue and x 15 is red.
    EXPECT_TRUE(isColor(pixel(mirrored, 90, 5), red));
    EXPECT_TRUE(isColor(pixel(mirrored, 15, 5), blue));

    // Default spacing goes between views, not next to a spacer.
    const WKView column = WKView::vstack(
        { WKView::rectangle(red).frame(10, 10), WKView::spacer(30), WKView::rectangle(blue).frame(10, 10) });
    // With no limit on the height there is no rest to share out, so the spacer falls back to its
    // minimum of 30. A default spacing on either side of it would make the column taller than 50.
    EXPECT_EQ(column.sizeThatFits({ WKView::infinity, WKView::infinity }), QSizeF(10, 10 + 30 + 10));
    const WKView spaced
        = WKView::vstack({ WKView::rectangle(red).frame(10, 10), WKView::rectangle(blue).frame(10, 10) });
    EXPECT_EQ(spaced.sizeThatFits({ 100, 100 }), QSizeF(10, 10 + WKView::defaultSpacing + 10));
}

TEST(WKView, FramesPaddingOffsetHiddenAndOpacity)
{
    // Padding puts 5 above and 10 before the red square, and the offset moves it 5 further down,
    // so it covers (10, 10) to (30, 30). The hidden blue square would lie in the top left corner,
    // inside both empty strips probed below, so these strips also show that it is not drawn.
    const WKView view
        = WKView::zstack({ WKView::rectangle(red).frame(20, 20).padding({ 5, 10, 0, 0 }).offset(0, 5),
                             WKView::rectangle(blue).frame(10, 10).hidden() },
            WKAlignment::topLeading());
    const QImage image = view.render({ 60, 60 });
    EXPECT_FALSE(hasInk(image, { 0, 0, 60, 9.5 }));
    EXPECT_TRUE(isColor(pixel(image, 12, 12), red));
    EXPECT_FALSE(hasInk(image, { 0, 0, 9.5, 60 }));

    // Half of 255 is 127.5, which may round either way.
    const QImage faded = WKView::rectangle(green).opacity(0.5).render({ 10, 10 });
    EXPECT_NEAR(pixel(faded, 5, 5).alpha(), 128, 2);
}

TEST(WKView, RoundedClipIsSoftAndKeepsTheMiddle)
{
    const WKView view = WKView::rectangle(red).clipRoundedRectangle(12);
    for (double scale : { 1.0, 2.0 }) {
        const QImage image = view.render({ 60, 40 }, {}, scale);
        EXPECT_EQ(image.size(), QSize(int(60 * scale), int(40 * scale)));
        // The corner's arc has its centre at (12, 12). Even the inner corner of the first pixel at
        // scale 1, (1, 1), is 15.6 away from it, beyond the radius of 12, so no trace of colour
        // may remain.
        EXPECT_EQ(pixel(image, 0.2, 0.2).alpha(), 0);
        EXPECT_TRUE(isColor(pixel(image, 30, 20), red));
        EXPECT_TRUE(isColor(pixel(image, 30, 0.5), red));
        // Along the corner's bend some pixels are partly covered.
        bool partial = false;
        // Two points below the top the arc is 12 - sqrt(144 - 100), about 5.4 points in from the
        // left, so steps up to 5.5 are sure to cross it. A clip without antialiasing would give
        // just 0 and 255 here.
        for (double d = 0; d < 6; d += 0.5) {
            const int alpha = pixel(image, d, 2).alpha();
            partial = partial || (alpha > 0 && alpha < 255);
        }
        EXPECT_TRUE(partial) << "scale " << scale;

        // A tall shape: every corner is rounded, the long edges kept whole.
        const QImage tall = view.render({ 60, 240 }, {}, scale);
        // The corners at the far end are probed as well as the near ones, so a clip that is right
        // for a low shape but misplaced on a tall one shows.
        for (QPointF corner :
            { QPointF(0.2, 0.2), QPointF(59.8, 0.2), QPointF(0.2, 239.8), QPointF(59.8, 239.8) })
            EXPECT_EQ(pixel(tall, corner.x(), corner.y()).alpha(), 0) << corner.x() << "," << corner.y();
        for (double y : { 20.0, 60.0, 120.0, 200.0, 220.0 }) {
            EXPECT_TRUE(isColor(pixel(tall, 0.5, y), red)) << y;
            EXPECT_TRUE(isColor(pixel(tall, 59.5, y), red)) << y;
        }
        // Between pixels, the four straight edges are cut alike.
        const QImage between = view.padding(0.5).render({ 61, 241 }, {}, 1);
        // Padding by half a point puts the shape from 0.5 to 60.5 across and from 0.5 to 240.5
        // down, so the outermost pixels are half covered on each side. The exact alpha is left
        // open; what counts is that the other edges match the top one.
        const int top = between.pixelColor(30, 0).alpha();
        EXPECT_GT(top, 0);
        EXPECT_LT(top, 255);
        for (QPoint edge :
            { QPoint(30, 240), QPoint(0, 120), QPoint(60, 120), QPoint(0, 40), QPoint(60, 200) })
            EXPECT_EQ(between.pixelColor(edge).alpha(), top) << edge.x() << "," << edge.y();
    }
    // Shapes of one size and place but of another radius are each cut by their own corners.
    for (int round = 0; round < 2; ++round) {
        // The second round draws both shapes after each has been drawn once, so anything kept from
        // one radius and used again for the other would show. Pixel (3, 3) tells them apart: it
        // lies well within the arc of radius 4, but its nearest point to the centre (16, 16) is
        // still 17 away, outside radius 16. Pixel (56, 236) is its mirror image in the opposite
        // corner.
        const QImage tight = WKView::rectangle(red).clipRoundedRectangle(4).render({ 60, 240 }, {}, 1);
        const QImage wide = WKView::rectangle(red).clipRoundedRectangle(16).render({ 60, 240 }, {}, 1);
        EXPECT_EQ(pixel(tight, 3, 3).alpha(), 255);
        EXPECT_LT(pixel(wide, 3, 3).alpha(), 16);
        EXPECT_EQ(pixel(tight, 56, 236).alpha(), 255);
        EXPECT_LT(pixel(wide, 56, 236).alpha(), 16);
    }
}

// Over a picture in memory the clipped content is drawn straight onto what lies below and its
// outside put back; elsewhere it is drawn apart and laid over. Both must give one picture: the
// content overflowing the shape, partly transparent, over a background, on and between pixels.
TEST(WKView, RoundedClipDrawnInPlaceMatchesOneDrawnApart)
{
    // With an inset of 10 the shape covers (10, 10) to (80, 60), while the offset puts the red
    // from (-15, 30) to (55, 80), so it spills over the left and the bottom edge. The circle sits
    // in the top left corner, where the rounding cuts it. Alpha 160 makes a background that was
    // wrongly restored or blended twice visible.
    const WKView content = WKView::zstack({ WKView::rectangle(QColor(255, 0, 0, 160)).offset(-25, 20),
        WKView::circle(green).frame(30, 30, { HorizontalAlignment::Leading, VerticalAlignment::Top }) });
    for (double inset : { 10.0, 10.5 })
        for (double scale : { 1.0, 2.0 }) {
            const WKView view = WKView::zstack(
                { WKView::rectangle(blue), content.clipRoundedRectangle(14).padding(inset) });
            const QSizeF size(90, 70);
            const QImage inPlace = view.render(size, {}, scale).convertToFormat(QImage::Format_ARGB32);
            // The second picture is drawn through draw() onto an image made here. Size, resolution
            // and ratio are taken over from the first, so that both lay out in the same points: at
            // scale 2 the 90 by 70 points are 180 by 140 pixels.
            QImage apart((size * scale).toSize(), QImage::Format_ARGB32);
            apart.fill(Qt::transparent);
            apart.setDotsPerMeterX(inPlace.dotsPerMeterX());
            apart.setDotsPerMeterY(inPlace.dotsPerMeterY());
            apart.setDevicePixelRatio(scale);
            {
                // A new painter has antialiasing off, and without it the edges could not match
                // those of render(). The painter's scope ends before the pixels are read, which
                // ends painting on the image.
                QPainter painter(&apart);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                view.draw(painter, QRectF(QPointF(0, 0), size), {});
            }
            ASSERT_EQ(inPlace.size(), apart.size());
            // The largest difference in a single channel of a single pixel decides, so a fault
            // confined to one corner cannot vanish in an average. A difference of 2 is left for
            // rounding between the two ways of blending.
            int worst = 0;
            for (int y = 0; y < apart.height(); ++y)
                for (int x = 0; x < apart.width(); ++x) {
                    const QColor a = inPlace.pixelColor(x, y);
                    const QColor b = apart.pixelColor(x, y);
                    worst = std::max({ worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                        std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha()) });
                }
            EXPECT_LE(worst, 2) << "inset " << inset << ", scale " << scale;
            // The overflow stays inside the shape; its corners show the background.
            EXPECT_TRUE(isColor(pixel(inPlace, 5, 35), blue)) << inset << " " << scale;
            EXPECT_TRUE(isColor(pixel(inPlace, 45, 65), blue)) << inset << " " << scale;
            // This point is 0.6 inside the corner of the shape's box but outside the arc of radius
            // 14, so the background must show. The two points before it lie left of and below the
            // box, where the red would spill without the clip.
            EXPECT_TRUE(isColor(pixel(inPlace, 90 - inset - 0.6, 70 - inset - 0.6), blue))
                << inset << " " << scale;
            EXPECT_FALSE(isColor(pixel(inPlace, 30, 50), blue)) << inset << " " << scale;
        }
}

TEST(WKView, TextShrinksToFitOrIsCutToItsLineLimit)
{
    const WKFont big { 50, FontWeight::Light };
    const QString text = QStringLiteral("12:45");
    const QSizeF ideal = WKView::text(text, big).sizeThatFits({ WKView::infinity, WKView::infinity });
    // The checks below offer 60 points; a text that already fitted there would neither shrink nor
    // be cut, and they would prove nothing.
    ASSERT_GT(ideal.width(), 60);

    // A factor of 0.01 lets the font shrink almost as far as needed, and a smaller font is lower
    // as well as narrower. Without a factor, as in the next case, the font stays: the height is
    // the ideal one and the text takes the whole 60 offered.
    const QSizeF shrunk = WKView::text(text, big).minimumScaleFactor(0.01).sizeThatFits({ 60, 100 });
    EXPECT_LE(shrunk.width(), 60);
    EXPECT_LT(shrunk.height(), ideal.height());

    const QSizeF cut = WKView::text(text, big).lineLimit(1).sizeThatFits({ 60, 100 });
    EXPECT_EQ(cut.width(), 60);
    EXPECT_EQ(cut.height(), ideal.height());

    const WKView words
        = WKView::text(QStringLiteral("one two three four five six"), { 12, FontWeight::Regular });
    const double oneLine = words.lineLimit(1).sizeThatFits({ 50, 500 }).height();
    EXPECT_GT(words.sizeThatFits({ 50, 500 }).height(), 2 * oneLine);
    // Exactly two thirds means that the text needs at least three lines at this width and that
    // each line adds the same height.
    EXPECT_EQ(words.lineLimit(2).sizeThatFits({ 50, 500 }).height(),
        words.lineLimit(3).sizeThatFits({ 50, 500 }).height() * 2 / 3);

    // Measures are kept across views of the same text, until the desktop's font is another.
    const QFont desktop = QGuiApplication::font();
    QFont other = desktop;
    // Ten times the letter i is narrow in a proportional font and wide in a fixed pitch one, so
    // taking the font of the other kind makes the two widths sure to differ.
    other.setFamily(
        QFontInfo(desktop).fixedPitch() ? QStringLiteral("DejaVu Sans") : QStringLiteral("DejaVu Sans Mono"));
    // QFontInfo names the font really found, not the one asked for, so a missing second font is
    // noticed here. Stopping at this point leaves the application's font untouched, as it has not
    // been set yet.
    ASSERT_NE(QFontInfo(other).family(), QFontInfo(desktop).family()) << "a second font to measure with";
    const QString wide = QStringLiteral("iiiiiiiiii");
    const QSizeF before = WKView::text(wide, big).sizeThatFits({ WKView::infinity, WKView::infinity });
    QGuiApplication::setFont(other);
    const QSizeF after = WKView::text(wide, big).sizeThatFits({ WKView::infinity, WKView::infinity });
    // The font is put back before anything is compared, so later tests measure with the desktop's
    // font whatever the outcome. The last measure must equal the first again: one kept under the
    // other font may not leak into it.
    QGuiApplication::setFont(desktop);
    EXPECT_NE(after.width(), before.width());
    EXPECT_EQ(WKView::text(wide, big).sizeThatFits({ WKView::infinity, WKView::infinity }), before);

    // Sizes that Qt gives the same font share their measures; each next size here is measured
    // after its neighbour, so a measure kept for a size of another font shows.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre, rounded to the whole number Qt
    // takes.
    device.setDotsPerMeterX(2835); // 72 dpi: a point is a pixel
    device.setDotsPerMeterY(2835);
    // The sizes crowd around halves and hundredths, such as 31.49, 31.495 and 31.5, where rounding
    // decides which font a size gets.
    for (double size :
        { 31.0, 31.49, 31.495, 31.5, 32.0, 32.49, 32.5, 12.49, 12.4951, 12.99, 12.995, 13.0 }) {
        QFont font;
        font.setPointSizeF(size);
        font.setWeight(QFont::Light);
        const QFontMetricsF metrics(font, &device);
        const QSizeF measured = WKView::text(text, { size, FontWeight::Light })
                                    .sizeThatFits({ WKView::infinity, WKView::infinity });
        // The view's width is the text's advance rounded up to a whole point, while its height is
        // the font's own, not rounded. Both are compared exactly, so even a small mix-up between
        // neighbouring sizes fails.
        EXPECT_EQ(measured, QSizeF(std::ceil(metrics.horizontalAdvance(text)), metrics.height())) << size;
    }
}

TEST(WKView, TextTakesTheEnvironmentsColorScheme)
{
    // Solid blocks fill whole pixels, so the text's colour is reached in full; thin letters might
    // show nothing but blended edges.
    const WKView text = WKView::text(QStringLiteral("■■■■"), { 30, FontWeight::Bold });
    auto darkest = [](const QImage& image) {
        int best = 255 * 3;
        QColor found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels at a glyph's edge are partly transparent and their colour is less exact,
                // so those with an alpha of 200 or less do not count.
                if (c.alpha() > 200 && c.red() + c.green() + c.blue() < best) {
                    best = c.red() + c.green() + c.blue();
                    found = c;
                }
            }
        return found;
    };
    auto lightest = [](const QImage& image) {
        // The result stays -1 when no pixel is opaque enough, so an image without text cannot pass
        // for a light one.
        int best = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200)
                    best = std::max(best, c.red() + c.green() + c.blue());
            }
        return best;
    };
    // The default environment gives nearly black text and the dark scheme nearly white, above 720
    // of a possible 765 for the three channels together. A foreground colour set on the view takes
    // the place of the scheme's.
    EXPECT_LT(darkest(text.render({ 200, 50 })).red(), 20);
    EXPECT_GT(lightest(text.colorScheme(ColorScheme::Dark).render({ 200, 50 })), 3 * 240);
    EXPECT_GT(darkest(text.foregroundColor(red).render({ 200, 50 })).red(), 240);
}

TEST(WKView, GeometryReaderBuildsForTheOfferedSize)
{
    // The builder writes to this variable by reference, so it has to outlive the reader and the
    // rendering.
    QSizeF seen;
    const WKView reader = WKView::geometryReader([&seen](QSizeF size) {
        seen = size;
        return WKView::rectangle(blue).frame(size.width() / 2, size.height());
    });
    const QImage image = reader.padding(10).render({ 100, 60 });
    // Padding takes 10 from each side of 100 by 60, and the builder is offered the 80 by 40 that
    // remain. Its view is 40 wide and starts at the leading edge, covering x 10 to 50; centred, it
    // would cover 30 to 70 and the empty probe from 51 on would find ink.
    EXPECT_EQ(seen, QSizeF(80, 40));
    EXPECT_TRUE(isColor(pixel(image, 12, 30), blue));
    EXPECT_FALSE(hasInk(image, { 51, 10, 40, 40 }));
}

TEST(WKView, SpacersYieldToViews)
{
    // A long text beside a spacer takes what it needs, not half the row.
    const WKView label
        = WKView::text(QStringLiteral("A rather long line of text"), { 12, FontWeight::Regular })
              .lineLimit(1);
    const double ideal = label.sizeThatFits({ WKView::infinity, WKView::infinity }).width();
    const WKView row = WKView::hstack({ label, WKView::spacer(10) }, VerticalAlignment::Center, 0);
    // The row has 20 points more than the text needs. Split evenly, a text of 140 would get 80 and
    // be cut; ink in the last fifth of its ideal width shows that it was drawn to its end.
    const QImage image = row.render({ ideal + 20, 20 });
    EXPECT_EQ(row.sizeThatFits({ ideal + 20, 20 }).width(), ideal + 20);
    EXPECT_TRUE(hasInk(image, { ideal * 0.8, 0, ideal * 0.2, 20 }));
    // A big number between two spacers keeps its size while the spacers share the rest.
    const WKView time
        = WKView::text(QStringLiteral("12:45"), { 50, FontWeight::Light }).minimumScaleFactor(0.01);
    const double height = time.sizeThatFits({ WKView::infinity, WKView::infinity }).height();
    const WKView column
        = WKView::vstack({ WKView::spacer(), time, WKView::spacer() }, HorizontalAlignment::Center, 0);
    // With twice the text's height on offer, one height is left over and each spacer gets half of
    // it, so the text lies from 0.5 to 1.5 heights. As the text is allowed to shrink, a layout
    // that served the spacers first would make it smaller without any other sign.
    EXPECT_FALSE(hasInk(column.render({ 200, height * 2 }), { 0, 0, 200, height / 2 - 1 }));
    EXPECT_TRUE(hasInk(column.render({ 200, height * 2 }), { 0, height / 2, 200, height }));
}

// Under a right-to-left interface a text keeps the reading order of its own script and moves to
// the leading (right) edge: the words of "1 hour ahead" come in the same order, only elsewhere.
TEST(WKView, TextKeepsItsOwnDirectionAndTakesTheLayoutsPlace)
{
    // The widths of the inked runs from left to right; blanks of 4 pixels or more part them.
    auto words = [](const QImage& image) {
        std::vector<int> widths;
        int start = -1, blank = 0;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = image.pixelColor(x, y).alpha() > 0;
            if (ink) {
                // A run is closed when the next ink comes after a wide enough blank, so the narrow
                // gaps between letters stay inside a word. With ink in columns 0 to 9 and again at
                // 15, blank is 5 and the width is 15 - 5 - 0 = 10.
                if (start < 0 || blank >= 4) {
                    if (start >= 0)
                        widths.push_back(x - blank - start);
                    start = x;
                }
                blank = 0;
            } else if (start >= 0) {
                // Blanks before the first ink are not counted, so the place of the text in the
                // image has no effect on the widths.
                ++blank;
            }
        }
        // No ink follows the last run, so it is closed here, less the blank columns after it. An
        // image without ink gives an empty list.
        if (start >= 0)
            widths.push_back(image.width() - blank - start);
        return widths;
    };
    const QString texts[] = { QStringLiteral("1 hour ahead"), QStringLiteral("4h 30m behind"),
        QStringLiteral("שעה אחת קדימה 1") };
    for (const QString& text : texts) {
        // The frame is far wider than the texts, so the leading edge of either direction leaves
        // the opposite 30 points empty.
        const WKView view = WKView::text(text, { 14, FontWeight::Regular })
                                .frame(220, 30, { HorizontalAlignment::Leading, VerticalAlignment::Center });
        ViewEnvironment rtl;
        rtl.layoutDirection = Qt::RightToLeft;
        const QImage left = view.render({ 220, 30 });
        const QImage right = view.render({ 220, 30 }, rtl);
        EXPECT_TRUE(hasInk(left, { 0, 0, 30, 30 }) && !hasInk(left, { 190, 0, 30, 30 }))
            << text.toStdString();
        EXPECT_TRUE(hasInk(right, { 190, 0, 30, 30 }) && !hasInk(right, { 0, 0, 30, 30 }))
            << text.toStdString();
        const std::vector<int> l = words(left), r = words(right);
        // A single word has no order to check, and the lists must be equally long before they are
        // compared by index.
        ASSERT_GE(l.size(), 2u) << text.toStdString();
        ASSERT_EQ(l.size(), r.size()) << text.toStdString();
        // Words in reversed order would pair unlike widths, such as that of "1" with that of
        // "ahead". Two pixels are allowed because a glyph moved by part of a pixel may touch one
        // more column.
        for (size_t k = 0; k < l.size(); ++k)
            EXPECT_NEAR(l[k], r[k], 2) << text.toStdString() << " word " << k;
    }
}

// What a screen reader reads of a view: its texts in reading order, a background's and an
// overlay's in their places, hidden ones left out, a geometry reader's built for the size.
TEST(WKView, TextsAreReadInOrderAndHiddenOnesLeftOut)
{
    const WKFont font { 12, FontWeight::Regular };
    auto text = [&](const char* t) { return WKView::text(QString::fromLatin1(t), font); };
    const WKView view = WKView::vstack({
        text("Paris").background(text("behind")),
        WKView::hstack({ text("10:45"), text("secret").hidden(), WKView::spacer() }),
        WKView::geometryReader([&](QSizeF size) { return text(size.width() > 100 ? "wide" : "narrow"); }),
    }).overlay(text("over"));
    // The background's text comes before "Paris" although it is attached to it, and the overlay of
    // the whole stack comes last. The width offered, 158, is above 100, so the geometry reader
    // builds "wide"; the spacer adds nothing.
    EXPECT_EQ(view.texts({ 158, 158 }), (QStringList { "behind", "Paris", "10:45", "wide", "over" }));
    EXPECT_TRUE(WKView::rectangle(blue).texts({ 10, 10 }).isEmpty());
}
