/*
 * Turns the user's appearance settings into the colours the interface draws with. The window
 * colour and transparency settings select a background; the luminance of that background decides
 * between white and black labels, and the label ladder only varies their alpha. Accent colours
 * come from the desktop palette instead and are adjusted for contrast through QXColorContrast,
 * which in turn calls back into isColorDark, so those two must not start to depend on each other's
 * accent results. The variants at the end work in HSV and return opaque colours.
 */
#include "app/interfacekit/palette/QXColor.h"

#include "app/interfacekit/palette/QColorExtras.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "platform/core/SystemAppearance.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/shell/QXOSVersion.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRandomGenerator>
#include <algorithm>

namespace {
// Takes 0 to 255 channels but an alpha from 0 to 1.
QColor rgb(int r, int g, int b, float alpha = 1.0f)
{
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, alpha);
}
QColor grey(int n, float alpha = 1.0f)
{
    return rgb(n, n, n, alpha);
}
// Replaces the alpha rather than multiplying it: black at 0.92 given 0.5 ends at 0.5, not 0.46.
// The colour is a copy, so the caller's stays as it was.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}
// The background tables keep transparent windows ten places above opaque ones: window colour 1
// stays 1 when opaque and becomes 11 when transparent.
qint64 backgroundIndex(qint64 windowColor)
{
    return QXColor::isWindowTransparent() ? windowColor + 10 : windowColor;
}
// The choice follows the window background from the settings, not the desktop's dark theme. A
// window colour outside the table gives an invalid background, which counts as dark and so gets
// white labels.
QColor label()
{
    return QXColor::isBackgroundDark() ? QXColor::whiteColor() : QXColor::blackColor();
}
QColor inverseLabel()
{
    return QXColor::isBackgroundDark() ? QXColor::blackColor() : QXColor::whiteColor();
}
} // namespace

// Without a settings model the window colour is 0, the dark grey one.
qint64 QXColor::currentWindowColor()
{
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    return model ? model->windowColor() : 0;
}

// Only the value 1 counts as transparent here; backgroundColorColoredNoTransparency tests for
// anything but 0.
bool QXColor::isWindowTransparent()
{
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    return model && model->windowTransparency() == 1;
}

bool QXColor::isWidgetHosted()
{
    ZVMainMenuModel* model = QXPreferencesModel::sharedInstance().menusModel();
    return model && model->isWidgetHosted();
}

// Any nonzero mode switches the lights to their second set of colours.
bool QXColor::isColorBlindModeActivated()
{
    RBPrefAccessibilityModel* model = QXPreferencesModel::sharedInstance().accessibilityModel();
    return model && model->colorBlindMode() != 0;
}

QColor QXColor::qxLabelColor()
{
    // The top rung keeps the colour's own alpha, so on a light background it is 0.92, barely above
    // the 0.9 of the second rung.
    return label();
}
QColor QXColor::qxSecondaryLabelColor()
{
    return withAlpha(label(), 0.9f);
}
QColor QXColor::qxTertiaryLabelColor()
{
    return withAlpha(label(), 0.8f);
}
QColor QXColor::qxQuaternaryLabelColor()
{
    return withAlpha(label(), 0.7f);
}
QColor QXColor::qxQuinaryLabelColor()
{
    return withAlpha(label(), 0.6f);
}
QColor QXColor::qxSenaryLabelColor()
{
    return withAlpha(label(), 0.5f);
}
QColor QXColor::qxSeptenaryLabelColor()
{
    return withAlpha(label(), 0.4f);
}
QColor QXColor::qxOctonaryLabelColor()
{
    return withAlpha(label(), 0.3f);
}
QColor QXColor::qxNonaryLabelColor()
{
    return withAlpha(label(), 0.2f);
}
QColor QXColor::qxDenaryLabelColor()
{
    return withAlpha(label(), 0.1f);
}
QColor QXColor::qxDenaryPlusLabelColor()
{
    return withAlpha(label(), 0.05f);
}
QColor QXColor::qxInvLabelColor()
{
    return inverseLabel();
}
QColor QXColor::qxInvSecondaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.9f);
}
QColor QXColor::qxInvTertiaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.8f);
}
QColor QXColor::qxInvQuaternaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.7f);
}
QColor QXColor::qxInvQuinaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.6f);
}
QColor QXColor::qxInvSenaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.5f);
}
QColor QXColor::qxInvSeptenaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.4f);
}
QColor QXColor::qxInvOctonaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.3f);
}
QColor QXColor::qxInvNonaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.2f);
}
QColor QXColor::qxInvDenaryLabelColor()
{
    return withAlpha(inverseLabel(), 0.1f);
}
QColor QXColor::qxInvDenaryPlusLabelColor()
{
    return withAlpha(inverseLabel(), 0.05f);
}

QColor QXColor::redColor()
{
    return QColor(255, 0, 0);
}
// Slightly translucent, so a plain black label lets a little of the background through. Code that
// needs opaque black must not take it from here.
QColor QXColor::blackColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.92f);
}
QColor QXColor::whiteColor()
{
    return QColor(255, 255, 255);
}
QColor QXColor::lightColor()
{
    return grey(252);
}
QColor QXColor::darkColor()
{
    return grey(38);
}
QColor QXColor::touchbarGrayColor()
{
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
}
QColor QXColor::darkTintColor()
{
    return rgb(255, 143, 10);
}
QColor QXColor::linkColor()
{
    return QGuiApplication::palette().color(QPalette::Link).toRgb();
}

QColor QXColor::tintColor()
{
    // No desktop here has a graphite tint or an increased-contrast switch, so the selection colour
    // is the tint; the focus colour would be the palette's highlight as well.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).toRgb();
}

namespace {
constexpr double accentTextRatio = 4.5;
} // namespace

QColor QXColor::accentTextColor()
{
    // The active group is read on purpose, so the answer does not change when the window loses
    // focus.
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText).toRgb();
    // A translucent text colour is refused because the contrast ratio is only defined for opaque
    // pairs; its real contrast would depend on what shows through.
    if (text.isValid() && text.alpha() == 255
        && QXColorContrast::contrastRatio(text, tintColor()) >= accentTextRatio)
        return text;
    return whiteColor();
}

// The text is chosen first and the fill is then fitted to it. When the palette's own pair already
// passed in accentTextColor, readableOn returns the tint unchanged; only the white fallback can
// cause the fill to be darkened.
QColor QXColor::accentFillColor(bool pressed)
{
    const QColor text = accentTextColor();
    const QColor fill = QXColorContrast::readableOn(tintColor(), text, accentTextRatio);
    if (!pressed)
        return fill;
    // A fifth of the way further from the text's side of the scale.
    const double target = isColorDark(text) ? 1.0 : 0.0;
    // Each channel covers 20 percent of its distance to the target. With light text the target is
    // 0 and 0.5 becomes 0.4; with dark text it is 1 and 0.5 becomes 0.6.
    const auto step = [target](double c) { return static_cast<float>(c + (target - c) * 0.2); };
    return QColor::fromRgbF(step(fill.redF()), step(fill.greenF()), step(fill.blueF()));
}

QColor QXColor::nonKeyWindowtintColor()
{
    return qxSeptenaryLabelColor().toRgb();
}
QColor QXColor::menubarHighlightColor()
{
    return QGuiApplication::palette().color(QPalette::Highlight).toRgb();
}
QColor QXColor::knobOverlayColor()
{
    return qxInvOctonaryLabelColor();
}

QColor QXColor::unitViewShadowColor()
{
    return currentWindowColor() == 1 ? withAlpha(whiteColor(), 0.5f) : withAlpha(blackColor(), 0.5f);
}

// The same grey is laid on more weakly, at 0.05 instead of 0.13, from system version 16 on.
QColor QXColor::grayColorTransparencyOverlay()
{
    return grey(160, QXOSVersion::OSVersion() < 16 ? 0.13f : 0.05f);
}

QColor QXColor::randomColor()
{
    auto component = [] { return static_cast<float>(QRandomGenerator::global()->generate() % 255) / 255.0f; };
    return QColor::fromRgbF(component(), component(), component(), 1.0f);
}

QColor QXColor::ledGreenColorRegular()
{
    return rgb(67, 197, 39);
}
QColor QXColor::ledAmberColorRegular()
{
    return rgb(253, 195, 45);
}
QColor QXColor::ledRedColorRegular()
{
    return rgb(246, 70, 52);
}
QColor QXColor::ledGreenColorDaltonien()
{
    return rgb(73, 53, 195);
}
// Amber is shared by both sets, so only green and red differ between them.
QColor QXColor::ledAmberColorDaltonien()
{
    return ledAmberColorRegular();
}
QColor QXColor::ledRedColorDaltonien()
{
    return rgb(227, 52, 34);
}
// The three lights choose their set in the same way on each call, so callers should use these and
// not the Regular or Daltonien versions directly.
QColor QXColor::ledGreenColor()
{
    return isColorBlindModeActivated() ? ledGreenColorDaltonien() : ledGreenColorRegular();
}
QColor QXColor::ledAmberColor()
{
    return isColorBlindModeActivated() ? ledAmberColorDaltonien() : ledAmberColorRegular();
}
QColor QXColor::ledRedColor()
{
    return isColorBlindModeActivated() ? ledRedColorDaltonien() : ledRedColorRegular();
}
QColor QXColor::qxSenaryledRedColor()
{
    return withAlpha(ledRedColor(), 0.5f);
}

// Looks up the opaque colour whatever the transparency setting says. It takes the plain window
// colour 0 to 3, not an index raised by ten.
QColor QXColor::backgroundColorWithoutTransparency(qint64 windowColor)
{
    switch (windowColor) {
    case 0:
        return grey(40);
    case 1:
        return QColor::fromRgbF(1, 1, 1, 1);
    case 2:
        return rgb(40, 45, 55);
    case 3:
        return QColor::fromRgbF(0, 0, 0, 1);
    // Outside the table there is no colour; callers see this through isValid().
    default:
        return QColor();
    }
}

// Opaque windows use the plain table, transparent ones get a colour with alpha 0.
QColor QXColor::backgroundColor(qint64 windowColor)
{
    const qint64 i = backgroundIndex(windowColor);
    if (i >= 0 && i <= 3)
        return backgroundColorWithoutTransparency(i);
    if (i == 10 || i == 12 || i == 13)
        return QColor::fromRgbF(0, 0, 0, 0);
    // Invisible like the other transparent entries, but its channels still matter: isColorDark
    // ignores alpha, so 250 makes the transparent white window count as light and gives it black
    // labels. With zeros here its labels would turn white.
    if (i == 11)
        return grey(250, 0.0f);
    return QColor();
}

QColor QXColor::backgroundColorColored()
{
    return backgroundColor(currentWindowColor());
}

// For callers that need a background they can compute with, such as
// QXColorContrast::controlOutline. With transparency on, the real background has alpha 0, so the
// overlay colour stands in for it; that one has alpha 0.95, not 1.
QColor QXColor::backgroundColorColoredNoTransparency()
{
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    if (model && model->windowTransparency() != 0)
        return darkerBackgroundOverlayNoTransparenctyForColor(currentWindowColor());
    return backgroundColorColored();
}

QColor QXColor::backgroundSegmentedColorColored()
{
    return backgroundColorWithoutTransparency(currentWindowColor());
}

QColor QXColor::darkerBackgroundOverlay()
{
    return darkerBackgroundOverlayForColor(currentWindowColor());
}

// A shade slightly off the window colour, on which panels stand out: window colour 0 is grey 40
// and its overlay grey 51. Hosted in a widget the overlay is thin, at 0.2, so that what lies
// behind shows.
QColor QXColor::darkerBackgroundOverlayForColor(qint64 windowColor)
{
    const float alpha = isWidgetHosted() ? 0.2f : 0.95f;
    switch (backgroundIndex(windowColor)) {
    case 0:
        return grey(51, alpha);
    case 1:
        return grey(246, alpha);
    case 2:
        return rgb(50, 55, 65, alpha);
    case 3:
        return grey(18, alpha);
    case 10:
    case 12:
    case 13:
        return grey(45, alpha);
    case 11:
        return grey(236, alpha);
    default:
        // A window colour outside the table still gets an overlay here, unlike backgroundColor,
        // which answers with an invalid colour.
        return grey(61, alpha);
    }
}

// Keeps alpha at 0.95 even in a widget. White shares one entry for both transparency states, while
// the transparent dark colours use a lighter grey, 61 instead of 45.
QColor QXColor::darkerBackgroundOverlayNoTransparenctyForColor(qint64 windowColor)
{
    switch (backgroundIndex(windowColor)) {
    case 1:
    case 11:
        return grey(246, 0.95f);
    case 2:
        return rgb(50, 55, 65, 0.95f);
    case 3:
        return grey(18, 0.95f);
    case 10:
    case 12:
    case 13:
        return grey(61, 0.95f);
    // Covers window colour 0 as well as values outside the table.
    default:
        return grey(51, 0.95f);
    }
}

// Weighs the channels by how bright they look, green most and blue least. Pure green has luminance
// 0.587 and counts as light, pure red with 0.299 as dark; exactly 0.5 is dark. Alpha plays no
// part.
bool QXColor::isColorDark(const QColor& color)
{
    const QColor rgbColor = extras::colorWithComponents(color);
    // These zeros are the answer for an invalid colour: it is treated as black and therefore dark.
    double r = 0, g = 0, b = 0;
    if (rgbColor.isValid()) {
        r = rgbColor.redF();
        g = rgbColor.greenF();
        b = rgbColor.blueF();
    }
    const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
    return 1.0 - luminance >= 0.5;
}

bool QXColor::isBackgroundDark()
{
    return isColorDark(backgroundColorColored());
}

bool QXColor::isSystemDarkTheme()
{
    return platform::SystemAppearance::isDark();
}

float QXColor::qxRedComponent(const QColor& color)
{
    return extras::extraredComponent(color);
}
float QXColor::qxGreenComponent(const QColor& color)
{
    return extras::extragreenComponent(color);
}
float QXColor::qxBlueComponent(const QColor& color)
{
    return extras::extrablueComponent(color);
}

// Entries past the fourth are ignored. Fewer than four give an invalid colour, so a caller can
// tell a malformed setting from black.
QColor QXColor::qxColorFromArrayColor(const QVariantList& hsba)
{
    if (hsba.size() < 4)
        return QColor();
    // Stored values are clamped because fromHsvF rejects components outside 0 to 1. An entry that
    // is not a number reads as 0.
    auto unit = [](const QVariant& v) { return std::clamp(v.toFloat(), 0.0f, 1.0f); };
    return QColor::fromHsvF(unit(hsba[0]), unit(hsba[1]), unit(hsba[2]), unit(hsba[3]));
}

int QXColor::currentRelease()
{
    return QXOSVersion::OSVersion();
}

namespace {
float max0(float v)
{
    return std::max(v, 0.0f);
}
float min1(float v)
{
    return std::min(v, 1.0f);
}
// Hue is passed on unclamped; the callers take it from extrahueComponent, which has already turned
// the -1 of a grey into 0. Alpha is set to 1, so the source colour's transparency is lost.
QColor hsb(float h, float s, float b)
{
    return QColor::fromHsvF(h, std::clamp(s, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), 1.0f);
}
} // namespace

// Scales brightness and leaves hue and saturation alone: brightness 0.5 with k 0.2 gives 0.6.
QColor QXColor::lighterColorForIntensity(const QColor& color, float k)
{
    const float b = extras::extrabrightnessComponent(color);
    return hsb(extras::extrahueComponent(color), extras::extrasaturationComponent(color),
        min1((k + 1) * (b == 0 ? 0.1f : b)));
}

// Takes saturation down by the share k and brightness to 70 percent. A grey starts from saturation
// 0.1, so with k 0.5 it ends at 0.05 and, its hue being 0, with a faint red cast.
QColor QXColor::lighterSaturColorForIntensity(const QColor& color, float k)
{
    const float s = extras::extrasaturationComponent(color);
    return hsb(extras::extrahueComponent(color), max0((1 - k) * (s == 0 ? 0.1f : s)),
        max0(extras::extrabrightnessComponent(color) * 0.7f));
}

// Brightness 0.8 with k 0.25 gives 0.6. A k above 1 would turn the factor negative and is held at
// black.
QColor QXColor::darkerColorForIntensity(const QColor& color, float k)
{
    return hsb(extras::extrahueComponent(color), extras::extrasaturationComponent(color),
        max0((1 - k) * extras::extrabrightnessComponent(color)));
}

// Brightens like lighterColorForIntensity and also fades saturation by the same share k; the last
// argument has no effect.
QColor QXColor::lighterColorForIntensityForSaturation(const QColor& color, float k, float /*saturation*/)
{
    const float b = extras::extrabrightnessComponent(color);
    return hsb(extras::extrahueComponent(color), max0((1 - k) * extras::extrasaturationComponent(color)),
        min1((k + 1) * (b == 0 ? 0.1f : b)));
}

// Lowers saturation and brightness together by the share k: 0.8 and 0.6 with k 0.5 become 0.4 and
// 0.3. The last argument has no effect.
QColor QXColor::darkerColorForIntensityForSaturation(const QColor& color, float k, float /*saturation*/)
{
    return hsb(extras::extrahueComponent(color), max0((1 - k) * extras::extrasaturationComponent(color)),
        max0((1 - k) * extras::extrabrightnessComponent(color)));
}

// Moves the colour towards the middle of the scale, so the variant is distinguishable from both
// very dark and very light originals.
QColor QXColor::lighterDarkerColorForIntensity(const QColor& color, float k)
{
    return isColorDark(color) ? lighterColorForIntensity(color, k) : darkerColorForIntensity(color, k);
}
