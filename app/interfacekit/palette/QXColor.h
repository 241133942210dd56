#pragma once

#include <QColor>
#include <QVariantList>

// The program's palette. Every answer reads the settings anew (window colour and transparency,
// colour-blind mode, widget hosting), so a change shows at the next drawing pass; nothing is
// cached. An invalid QColor stands for "no colour" (a window colour outside the table).
class QXColor {
public:
    QXColor() = delete;

    // Label ladder: white on dark backgrounds, blackColor on light ones, the rung's alpha replacing
    // the colour's own.
    static QColor qxLabelColor();
    static QColor qxSecondaryLabelColor();
    static QColor qxTertiaryLabelColor();
    static QColor qxQuaternaryLabelColor();
    static QColor qxQuinaryLabelColor();
    static QColor qxSenaryLabelColor();
    static QColor qxSeptenaryLabelColor();
    static QColor qxOctonaryLabelColor();
    static QColor qxNonaryLabelColor();
    static QColor qxDenaryLabelColor();
    static QColor qxDenaryPlusLabelColor();
    static QColor qxInvLabelColor();
    static QColor qxInvSecondaryLabelColor();
    static QColor qxInvTertiaryLabelColor();
    static QColor qxInvQuaternaryLabelColor();
    static QColor qxInvQuinaryLabelColor();
    static QColor qxInvSenaryLabelColor();
    static QColor qxInvSeptenaryLabelColor();
    static QColor qxInvOctonaryLabelColor();
    static QColor qxInvNonaryLabelColor();
    static QColor qxInvDenaryLabelColor();
    static QColor qxInvDenaryPlusLabelColor();

    // Plain colours.
    static QColor redColor();
    static QColor blackColor();
    static QColor whiteColor();
    static QColor lightColor();
    static QColor darkColor();
    static QColor touchbarGrayColor();
    static QColor darkTintColor();
    static QColor linkColor();
    static QColor tintColor();
    // An accent-filled (default) button: the desktop's highlighted-text colour on its highlight
    // when that pair reads at 4.5:1, else white on the highlight darkened until white reads.
    // Pressed, the fill moves a step further from its text, so a press never costs contrast.
    static QColor accentTextColor();
    static QColor accentFillColor(bool pressed = false);
    static QColor nonKeyWindowtintColor();
    static QColor menubarHighlightColor();
    static QColor knobOverlayColor();
    static QColor unitViewShadowColor();
    static QColor grayColorTransparencyOverlay();
    static QColor randomColor();

    // Business-hours lights.
    static QColor ledGreenColor();
    static QColor ledAmberColor();
    static QColor ledRedColor();
    static QColor ledGreenColorRegular();
    static QColor ledAmberColorRegular();
    static QColor ledRedColorRegular();
    static QColor ledGreenColorDaltonien();
    static QColor ledAmberColorDaltonien();
    static QColor ledRedColorDaltonien();
    static QColor qxSenaryledRedColor();
    static bool isColorBlindModeActivated();

    // Window backgrounds and overlays, by window colour (0 dark grey, 1 white, 2 blue-grey, 3 black).
    static QColor backgroundColorWithoutTransparency(qint64 windowColor);
    static QColor backgroundColor(qint64 windowColor);
    static QColor backgroundColorColored();
    static QColor backgroundColorColoredNoTransparency();
    static QColor backgroundSegmentedColorColored();
    static QColor darkerBackgroundOverlay();
    static QColor darkerBackgroundOverlayForColor(qint64 windowColor);
    static QColor darkerBackgroundOverlayNoTransparenctyForColor(qint64 windowColor);

    // Tests and components.
    static bool isColorDark(const QColor& color);
    static bool isBackgroundDark();
    static bool isSystemDarkTheme();
    static bool isSystemWindowDarkTheme() { return isSystemDarkTheme(); }
    // Whether the menu bar shows in its dark appearance.
    static bool menuBarDarkTheme() { return isSystemDarkTheme(); }
    static float qxRedComponent(const QColor& color);
    static float qxGreenComponent(const QColor& color);
    static float qxBlueComponent(const QColor& color);
    // An HSBColorArray (hue, saturation, brightness, alpha) as a colour; invalid when malformed.
    static QColor qxColorFromArrayColor(const QVariantList& hsba);
    static int currentRelease();

    // Lighter and darker variants (alpha 1).
    static QColor lighterColorForIntensity(const QColor& color, float intensity);
    static QColor lighterSaturColorForIntensity(const QColor& color, float intensity);
    static QColor darkerColorForIntensity(const QColor& color, float intensity);
    static QColor lighterColorForIntensityForSaturation(
        const QColor& color, float intensity, float saturation);
    static QColor darkerColorForIntensityForSaturation(
        const QColor& color, float intensity, float saturation);
    static QColor lighterDarkerColorForIntensity(const QColor& color, float intensity);

    // The settings the palette reads, as it reads them.
    static qint64 currentWindowColor();
    static bool isWindowTransparent();
    static bool isWidgetHosted();
};
