#pragma once

#include <QFont>

// Fonts of the desktop's interface family at a weight and size. Sizes are in points of the
// program's geometry (one point is one device-independent pixel), so fonts carry pixel sizes.
//
// Monospaced digits: Qt 6.4 cannot switch on the OpenType 'tnum' feature, so a monospaced-digit
// font is the interface font marked with the Monospace style hint; the text drawing of the kit
// (QXAttributedString) draws the digits of such a font in the desktop's fixed-width font at the
// same size and weight, and every other character in the interface font.
class QXFont {
public:
    QXFont() = delete;

    static QFont fontForTextWithWeightForSizeIsBold(float weight, float size, bool isBold);
    // The isMonoSpace argument is not consulted: the answer always has monospaced digits.
    static QFont fontForDigitWithWeightForSizeIsMonoSpaceIsBold(
        float weight, float size, bool isMonoSpace, bool isBold);

    // The desktop weight scale (-1 thinnest .. 0 regular .. 0.62 heaviest) as a Qt weight. Values
    // beyond the scale (the menu-bar clock's bold weight of 10) give the heaviest, Black.
    static QFont::Weight qtWeightForWeight(float weight);
    static bool hasMonospacedDigits(const QFont& font);
    // The fixed-width font the digits of a monospaced-digit font are drawn in.
    static QFont digitFontFor(const QFont& font);
    static QString interfaceFamily();
    static QString fixedFamily();
    // The point size of a font of the kit (its pixel size, or its point size when it has none).
    static float pointSize(const QFont& font);
};
