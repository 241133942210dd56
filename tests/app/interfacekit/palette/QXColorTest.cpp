/*
 * Checks the palette's colours against a table and its rules one by one. Each table row names a
 * state of the settings, a colour to ask for and the expected components; the parameterised test
 * applies the settings first and then makes the call. The tests after it cover the colour-blind
 * mode, the dark or light decision, the lighter and darker variants, and the conversions from
 * arrays and to components. Since the palette answers according to the current settings, a test
 * whose result depends on them calls setSettings before it asks.
 */
#include "app/interfacekit/palette/QXColor.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "app/interfacekit/palette/QColorExtras.h"

#include <functional>

namespace {

// One expected answer of the palette. Some calls name a colour index themselves while others take
// it from the settings, so windowColor does not matter in every row. Indexes outside the table
// differ by function: backgroundColor(4) gives no colour, while the overlay functions still answer
// with one, such as 61, 61, 61 for index 9.
struct PaletteRow {
    // Serves as the label in failure messages and takes no part in the comparison.
    const char* operation;
    qint64 windowColor;
    qint64 transparency;
    bool widgetHosted;
    // A callable rather than a finished colour: the table is built before any test runs, and the
    // answer has to be taken after the row's settings are in force.
    std::function<QColor()> colour;
    // Channels from 0 to 255, whereas alpha runs from 0 to 1.
    int r, g, b;
    // Zero is an ordinary value here: backgroundColor(0) with transparency on is a valid colour
    // that is fully transparent, which differs from no colour.
    double alpha; // < 0: no colour at all
};

// Keeps alpha as a fraction instead of rounding it to 8 bits. As a byte, 0.05 would become 13 /
// 255 = 0.051, which is further off than the 1e-4 the table test allows.
QColor rgba(int r, int g, int b, double a)
{
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, static_cast<float>(a));
}

// The palette's tables, one row per cell: the background, the two overlays, the label ladder and
// the plain colours that depend on the settings.
const PaletteRow paletteRows[] = {
    { "backgroundColor", 0, 0, false, [] { return QXColor::backgroundColor(0); }, 40, 40, 40, 1 },
    { "backgroundColor", 1, 0, false, [] { return QXColor::backgroundColor(1); }, 255, 255, 255, 1 },
    { "backgroundColor", 2, 0, false, [] { return QXColor::backgroundColor(2); }, 40, 45, 55, 1 },
    { "backgroundColor", 3, 0, false, [] { return QXColor::backgroundColor(3); }, 0, 0, 0, 1 },
    { "backgroundColor", 0, 1, false, [] { return QXColor::backgroundColor(0); }, 0, 0, 0, 0 },
    { "backgroundColor", 1, 1, false, [] { return QXColor::backgroundColor(1); }, 250, 250, 250, 0 },
    { "backgroundColor", 2, 1, false, [] { return QXColor::backgroundColor(2); }, 0, 0, 0, 0 },
    { "backgroundColor", 3, 1, false, [] { return QXColor::backgroundColor(3); }, 0, 0, 0, 0 },
    { "backgroundColor out of range", 0, 0, false, [] { return QXColor::backgroundColor(4); }, 0, 0, 0, -1 },
    { "backgroundColor negative", 0, 0, false, [] { return QXColor::backgroundColor(-1); }, 0, 0, 0, -1 },
    { "backgroundColor 4 transparent", 0, 1, false, [] { return QXColor::backgroundColor(4); }, 0, 0, 0, -1 },
    { "withoutTransparency ignores it", 0, 1, false,
        [] { return QXColor::backgroundColorWithoutTransparency(2); }, 40, 45, 55, 1 },
    { "withoutTransparency 7", 0, 0, false, [] { return QXColor::backgroundColorWithoutTransparency(7); }, 0,
        0, 0, -1 },
    { "overlay", 0, 0, false, [] { return QXColor::darkerBackgroundOverlayForColor(0); }, 51, 51, 51, 0.95 },
    { "overlay", 1, 0, false, [] { return QXColor::darkerBackgroundOverlayForColor(1); }, 246, 246, 246,
        0.95 },
    { "overlay", 2, 0, false, [] { return QXColor::darkerBackgroundOverlayForColor(2); }, 50, 55, 65, 0.95 },
    { "overlay", 3, 0, false, [] { return QXColor::darkerBackgroundOverlayForColor(3); }, 18, 18, 18, 0.95 },
    { "overlay", 0, 1, false, [] { return QXColor::darkerBackgroundOverlayForColor(0); }, 45, 45, 45, 0.95 },
    { "overlay", 1, 1, false, [] { return QXColor::darkerBackgroundOverlayForColor(1); }, 236, 236, 236,
        0.95 },
    { "overlay", 3, 1, false, [] { return QXColor::darkerBackgroundOverlayForColor(3); }, 45, 45, 45, 0.95 },
    { "overlay last row", 0, 0, false, [] { return QXColor::darkerBackgroundOverlayForColor(9); }, 61, 61, 61,
        0.95 },
    { "overlay in a widget host", 2, 0, true, [] { return QXColor::darkerBackgroundOverlayForColor(2); }, 50,
        55, 65, 0.2 },
    { "overlay no transparency", 0, 0, false,
        [] { return QXColor::darkerBackgroundOverlayNoTransparenctyForColor(0); }, 51, 51, 51, 0.95 },
    { "overlay no transparency", 1, 1, false,
        [] { return QXColor::darkerBackgroundOverlayNoTransparenctyForColor(1); }, 246, 246, 246, 0.95 },
    { "overlay no transparency", 2, 0, true,
        [] { return QXColor::darkerBackgroundOverlayNoTransparenctyForColor(2); }, 50, 55, 65, 0.95 },
    { "overlay no transparency", 0, 1, false,
        [] { return QXColor::darkerBackgroundOverlayNoTransparenctyForColor(0); }, 61, 61, 61, 0.95 },
    { "overlay no transparency last row", 0, 0, false,
        [] { return QXColor::darkerBackgroundOverlayNoTransparenctyForColor(8); }, 51, 51, 51, 0.95 },
    { "coloured no transparency", 3, 1, false, [] { return QXColor::backgroundColorColoredNoTransparency(); },
        61, 61, 61, 0.95 },
    { "coloured no transparency", 2, 0, false, [] { return QXColor::backgroundColorColoredNoTransparency(); },
        40, 45, 55, 1 },
    { "label on white", 1, 0, false, [] { return QXColor::qxLabelColor(); }, 0, 0, 0, 0.92 },
    { "secondary on white replaces the alpha", 1, 0, false, [] { return QXColor::qxSecondaryLabelColor(); },
        0, 0, 0, 0.9 },
    { "denary plus on white", 1, 0, false, [] { return QXColor::qxDenaryPlusLabelColor(); }, 0, 0, 0, 0.05 },
    { "label on dark grey", 0, 0, false, [] { return QXColor::qxLabelColor(); }, 255, 255, 255, 1 },
    { "senary on blue-grey", 2, 0, false, [] { return QXColor::qxSenaryLabelColor(); }, 255, 255, 255, 0.5 },
    { "label on transparent dark grey", 0, 1, false, [] { return QXColor::qxLabelColor(); }, 255, 255, 255,
        1 },
    { "label on transparent white", 1, 1, false, [] { return QXColor::qxLabelColor(); }, 0, 0, 0, 0.92 },
    { "inverse label on dark", 3, 0, false, [] { return QXColor::qxInvLabelColor(); }, 0, 0, 0, 0.92 },
    { "inverse tertiary on white", 1, 0, false, [] { return QXColor::qxInvTertiaryLabelColor(); }, 255, 255,
        255, 0.8 },
    { "knob overlay on dark", 0, 0, false, [] { return QXColor::knobOverlayColor(); }, 0, 0, 0, 0.3 },
    { "unit shadow on white", 1, 0, false, [] { return QXColor::unitViewShadowColor(); }, 255, 255, 255,
        0.5 },
    { "unit shadow on black", 3, 0, false, [] { return QXColor::unitViewShadowColor(); }, 0, 0, 0, 0.5 },
    { "segmented", 2, 1, false, [] { return QXColor::backgroundSegmentedColorColored(); }, 40, 45, 55, 1 },
    { "grey overlay on current systems", 0, 0, false, [] { return QXColor::grayColorTransparencyOverlay(); },
        160, 160, 160, 0.05 },
    { "dark tint", 0, 0, false, [] { return QXColor::darkTintColor(); }, 255, 143, 10, 1 },
    { "light", 0, 0, false, [] { return QXColor::lightColor(); }, 252, 252, 252, 1 },
    { "dark", 0, 0, false, [] { return QXColor::darkColor(); }, 38, 38, 38, 1 },
};

// Joins the fixture, which supplies setSettings, with the parameter interface that hands each test
// its row.
class PaletteTable : public InterfaceKitFixture, public ::testing::WithParamInterface<PaletteRow> { };

// The expected alphas also pin down how they come about. The secondary label on white has 0.9, so
// its alpha replaces the 0.92 of the base colour; multiplying the two would give 0.828.
TEST_P(PaletteTable, AnswersTheTableColour)
{
    const PaletteRow& row = GetParam();
    // Must come before row.colour(), which reads these settings. The third argument is the
    // colour-blind mode, kept off for the whole table.
    setSettings(row.windowColor, row.transparency, 0, row.widgetHosted);
    const QColor colour = row.colour();
    if (row.alpha < 0) {
        EXPECT_FALSE(colour.isValid()) << row.operation;
        // Without a colour there are no components worth comparing.
        return;
    }
    // An invalid QColor reads as opaque black, so without this check it would pass a row such as
    // backgroundColor(3), which expects 0, 0, 0 at alpha 1.
    ASSERT_TRUE(colour.isValid()) << row.operation;
    const QColor expected = rgba(row.r, row.g, row.b, row.alpha);
    EXPECT_NEAR(colour.redF(), expected.redF(), 1e-4) << row.operation << " " << row.windowColor;
    EXPECT_NEAR(colour.greenF(), expected.greenF(), 1e-4) << row.operation << " " << row.windowColor;
    EXPECT_NEAR(colour.blueF(), expected.blueF(), 1e-4) << row.operation << " " << row.windowColor;
    EXPECT_NEAR(colour.alphaF(), expected.alphaF(), 1e-4) << row.operation << " " << row.windowColor;
}

// Every row becomes a test of its own, named by its position in the table, so a failing row does
// not stop the others.
INSTANTIATE_TEST_SUITE_P(Palette, PaletteTable, ::testing::ValuesIn(paletteRows));

using PaletteRules = InterfaceKitFixture;

// The third setting switches the lights to another set of colours. Green turns to 73, 53, 195, a
// blue, so that it no longer differs from red by a red-green contrast alone.
TEST_F(PaletteRules, BusinessHoursLightsFollowColourBlindMode)
{
    setSettings(0, 0, 0);
    EXPECT_EQ(QXColor::ledGreenColor(), rgba(67, 197, 39, 1));
    EXPECT_EQ(QXColor::ledRedColor(), rgba(246, 70, 52, 1));
    EXPECT_FALSE(QXColor::isColorBlindModeActivated());
    setSettings(0, 0, 2); // any value other than 0 is on
    EXPECT_TRUE(QXColor::isColorBlindModeActivated());
    EXPECT_EQ(QXColor::ledGreenColor(), rgba(73, 53, 195, 1));
    EXPECT_EQ(QXColor::ledRedColor(), rgba(227, 52, 34, 1));
    EXPECT_EQ(QXColor::ledAmberColor(), rgba(253, 195, 45, 1));
    // The fainter red follows the mode too: the same 227, 52, 34 as the full light, at half the
    // alpha.
    EXPECT_EQ(QXColor::qxSenaryledRedColor(), rgba(227, 52, 34, 0.5));
}

TEST_F(PaletteRules, DarknessByLuminance)
{
    // Alpha plays no part in the decision: black at alpha 0 is still dark and 250 at alpha 0 still
    // light. The limit falls between 127 and 128, since 1 - 127 / 255 = 0.502 is above one half
    // and 1 - 128 / 255 = 0.498 is below it.
    struct Case {
        QColor colour;
        bool dark;
    } cases[] = {
        { QColor(0, 0, 0), true }, { QColor(40, 40, 40), true }, { rgba(40, 45, 55, 1), true },
        { QColor::fromRgbF(0, 0, 0, 0), true }, { QColor(255, 255, 255), false },
        { QColor(250, 250, 250, 0), false }, { QColor(128, 128, 128), false }, // 1 - 0.502 < 0.5
        { QColor(127, 127, 127), true }, { QColor(), true }, // no colour: no components, luminance 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXColor::isColorDark(c.colour), c.dark) << c.colour.name(QColor::HexArgb).toStdString();

    setSettings(7); // outside the table: no background, counted as dark
    EXPECT_TRUE(QXColor::isBackgroundDark());
    // With the background counted as dark, the label is plain white at full alpha, as in the
    // table's dark rows.
    EXPECT_EQ(QXColor::qxLabelColor(), QColor(255, 255, 255));
}

TEST_F(PaletteRules, LighterAndDarkerVariants)
{
    const QColor black(0, 0, 0);
    // Black has brightness 0, and scaling that by any factor leaves 0, so the function has to lift
    // it in some other way; at intensity 0.5 it arrives at 0.15.
    EXPECT_NEAR(extras::extrabrightnessComponent(QXColor::lighterColorForIntensity(black, 0.5f)), 0.15, 1e-3);
    // White is at the upper end already and must stay at 1.
    EXPECT_NEAR(
        extras::extrabrightnessComponent(QXColor::lighterColorForIntensity(Qt::white, 0.3f)), 1.0, 1e-4);
    // Starts from saturation 0.8, brightness 0.5 and alpha 0.4, so a change to any of the three
    // can be told apart.
    const QColor red = QColor::fromHsvF(0.0f, 0.8f, 0.5f, 0.4f);
    const QColor darker = QXColor::darkerColorForIntensity(red, 0.5f);
    // Brightness falls from 0.5 to 0.25 and saturation stays at 0.8. The alpha of 0.4 is not
    // carried over: the result is opaque.
    EXPECT_NEAR(darker.valueF(), 0.25, 1e-3);
    EXPECT_NEAR(darker.hsvSaturationF(), 0.8, 1e-3);
    EXPECT_EQ(darker.alphaF(), 1.0f);
    // Starting from white, this variant adds a little saturation, 0 to 0.05, and lowers the
    // brightness from 1 to 0.7 in spite of its name.
    const QColor satur = QXColor::lighterSaturColorForIntensity(QColor::fromHsvF(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_NEAR(satur.hsvSaturationF(), 0.05, 1e-3);
    EXPECT_NEAR(satur.valueF(), 0.7, 1e-3);
    // The saturation argument does not enter the result.
    EXPECT_EQ(QXColor::darkerColorForIntensityForSaturation(red, 0.5f, 0.1f),
        QXColor::darkerColorForIntensityForSaturation(red, 0.5f, 0.9f));
    // Saturation halves from 0.8 to 0.4, although 0 is passed as the saturation argument.
    EXPECT_NEAR(QXColor::lighterColorForIntensityForSaturation(red, 0.5f, 0).hsvSaturationF(), 0.4, 1e-3);
    // One function goes both ways, depending on its input: black must get brighter and white
    // darker.
    EXPECT_GT(QXColor::lighterDarkerColorForIntensity(black, 0.5f).valueF(), 0.0f);
    EXPECT_LT(QXColor::lighterDarkerColorForIntensity(Qt::white, 0.5f).valueF(), 1.0f);
}

TEST_F(PaletteRules, ComponentsArraysAndRowColours)
{
    // The entries are read as hue, saturation, brightness and alpha, not as red, green and blue:
    // 0.5 in front comes back as the hue and 0.25 at the end as the alpha.
    const QColor fromArray = QXColor::qxColorFromArrayColor({ 0.5, 1.0, 0.5, 0.25 });
    EXPECT_NEAR(fromArray.hsvHueF(), 0.5, 1e-3);
    EXPECT_NEAR(fromArray.alphaF(), 0.25, 1e-3);
    // A list that is too short, or one that starts with text, gives no colour instead of a partly
    // filled one.
    EXPECT_FALSE(QXColor::qxColorFromArrayColor({ 0.5, 1.0 }).isValid());
    EXPECT_FALSE(QXColor::qxColorFromArrayColor({ QStringLiteral("x"), 1, 1 }).isValid());
    EXPECT_NEAR(QXColor::qxRedComponent(QColor(255, 0, 0)), 1.0, 1e-6);
    // Asking a missing colour for a component gives 0 and does not fail.
    EXPECT_EQ(QXColor::qxGreenComponent(QColor()), 0.0f);
    // Qt itself reports -1 as the hue of a grey; the helper has to turn that into 0.
    EXPECT_EQ(extras::extrahueComponent(QColor(128, 128, 128)), 0.0f);
    const QList<QColor> rows = extras::controlAlternatingRowBackgroundColors();
    // Ends the test on a wrong count, because both entries are indexed below.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QXColor::grayColorTransparencyOverlay());
    // The second row colour is fully transparent, so in a list every other row shows the plain
    // background.
    EXPECT_EQ(rows[1].alpha(), 0);
    // Black here is the label colour on white, with alpha 0.92, and not an opaque black.
    EXPECT_EQ(QXColor::blackColor(), QColor::fromRgbF(0, 0, 0, 0.92f));
}

} // namespace
