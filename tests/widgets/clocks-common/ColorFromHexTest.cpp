/*
 * Checks how hexadecimal colour text becomes a QColor, including stripped surroundings, shortened
 * forms and the fallback for other lengths.
 */
#include "widgets/clocks-common/ColorFromHex.h"

#include <gtest/gtest.h>

using clockwidgets::colorFromHex;

TEST(ColorFromHex, ReadsThreeSixAndEightDigitsAndFallsBackOtherwise)
{
    struct Case {
        const char16_t* text;
        int r, g, b, a;
    };
    // Eight digits put alpha first: 80FF0000 is alpha 0x80 = 128, then red 255. Three digits are
    // doubled, so abc gives AA, BB, CC. Other lengths give the fallback 1, 1, 0 with alpha 1.
    const Case cases[] = {
        { u"FFFFFF", 255, 255, 255, 255 },
        { u"#FFFFFF", 255, 255, 255, 255 },
        { u"FFF", 255, 255, 255, 255 },
        { u"#D12E2C", 0xD1, 0x2E, 0x2C, 255 },
        { u"7DCEF5", 0x7D, 0xCE, 0xF5, 255 },
        { u"80FF0000", 255, 0, 0, 128 },
        { u"12G456", 0, 0, 0x12, 255 }, // six characters, read only up to the G
        { u"  #abc\n", 0xAA, 0xBB, 0xCC, 255 },
        { u"12345", 1, 1, 0, 1 },
        { u"#-#", 1, 1, 0, 1 },
        { u"", 1, 1, 0, 1 },
    };
    for (const auto& c : cases) {
        const QColor color = colorFromHex(QString::fromUtf16(c.text));
        EXPECT_EQ(color, QColor::fromRgb(c.r, c.g, c.b, c.a)) << QString::fromUtf16(c.text).toStdString();
    }
}
