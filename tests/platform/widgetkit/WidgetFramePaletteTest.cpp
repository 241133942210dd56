/*
 * Measures how well the texts of the widget host's palette stand out, using the contrast ratio of
 * WCAG: each colour is turned into a relative luminance, and two luminances into a ratio. Pairs of
 * text and background, active and disabled, go through it for both colour schemes.
 */
#include "platform/widgetkit/WidgetFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double luminance(const QColor& c)
{
    // The sRGB curve is undone first, because the weights below hold for linear light; near black
    // the curve is a straight line.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, equal colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Menus and dialogs of the widget host read at 4.5:1 in both schemes, dimmed items included, and
// the dark scheme is dark.
TEST(WidgetFramePaletteTest, EveryTextReadsOnItsBackgroundInBothSchemes)
{
    using platform::ColorScheme;
    for (const ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark }) {
        SCOPED_TRACE(scheme == ColorScheme::Dark ? "dark" : "light");
        const QPalette p = platform::WidgetFrame::hostPalette(scheme);
        const struct {
            QPalette::ColorGroup group;
            QPalette::ColorRole text, background;
        } pairs[] = {
            { QPalette::Active, QPalette::WindowText, QPalette::Window },
            { QPalette::Active, QPalette::Text, QPalette::Base },
            { QPalette::Active, QPalette::Text, QPalette::Window },
            { QPalette::Active, QPalette::ButtonText, QPalette::Button },
            { QPalette::Active, QPalette::HighlightedText, QPalette::Highlight },
            { QPalette::Disabled, QPalette::Text, QPalette::Window },
            { QPalette::Disabled, QPalette::ButtonText, QPalette::Button },
        };
        for (const auto& pair : pairs)
            EXPECT_GE(contrast(p.color(pair.group, pair.text), p.color(pair.group, pair.background)), 4.5)
                << pair.text << " on " << pair.background << " in group " << pair.group;
        // Comparing both truth values also requires the light scheme's window to be light.
        EXPECT_EQ(p.color(QPalette::Window).lightness() < 128, scheme == ColorScheme::Dark);
    }
}

} // namespace
