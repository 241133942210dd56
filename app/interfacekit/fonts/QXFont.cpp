/*
 * Creates the kit's fonts from a weight on the desktop scale and a size, and answers questions
 * about them. Both factories go through fontOf, which sets the size in pixels. Digit fonts carry a
 * Monospace style hint as their mark, which hasMonospacedDigits reads back.
 */
#include "app/interfacekit/fonts/QXFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>

namespace {
constexpr float boldStep = 0.4f;

QFont fontOf(const QString& family, float weight, float size)
{
    QFont font(family);
    // Qt needs a pixel size above 0, so sizes are rounded and held to at least 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(QXFont::qtWeightForWeight(weight));
    font.setKerning(true);
    return font;
}
} // namespace

QString QXFont::interfaceFamily()
{
    // Looked up once; later calls return the family found first.
    static const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

QString QXFont::fixedFamily()
{
    static const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

QFont::Weight QXFont::qtWeightForWeight(float weight)
{
    // The tests run upwards and each relies on the earlier ones failing: -0.7 gives ExtraLight, 0
    // Normal, 0.3 DemiBold, 0.4 Bold and 10 Black.
    if (weight <= -0.8f)
        return QFont::Thin;
    if (weight <= -0.6f)
        return QFont::ExtraLight;
    if (weight <= -0.3f)
        return QFont::Light;
    if (weight < 0.2f)
        return QFont::Normal;
    if (weight < 0.3f)
        return QFont::Medium;
    if (weight < 0.4f)
        return QFont::DemiBold;
    if (weight < 0.56f)
        return QFont::Bold;
    if (weight < 0.62f)
        return QFont::ExtraBold;
    return QFont::Black;
}

QFont QXFont::fontForTextWithWeightForSizeIsBold(float weight, float size, bool isBold)
{
    return fontOf(interfaceFamily(), isBold ? weight + boldStep : weight, size);
}

QFont QXFont::fontForDigitWithWeightForSizeIsMonoSpaceIsBold(float weight, float size, bool, bool isBold)
{
    QFont font = fontOf(interfaceFamily(), isBold ? weight + boldStep : weight, size);
    // The family stays the interface one; digitFontFor is what switches to the fixed family.
    font.setStyleHint(QFont::Monospace);
    return font;
}

bool QXFont::hasMonospacedDigits(const QFont& font)
{
    return font.styleHint() == QFont::Monospace;
}

QFont QXFont::digitFontFor(const QFont& font)
{
    QFont digits(fixedFamily());
    if (font.pixelSize() > 0)
        digits.setPixelSize(font.pixelSize());
    else
        digits.setPointSizeF(font.pointSizeF());
    digits.setWeight(font.weight());
    return digits;
}

float QXFont::pointSize(const QFont& font)
{
    // A pixel size is returned as it stands, without conversion to points.
    return font.pixelSize() > 0 ? static_cast<float>(font.pixelSize())
                                : static_cast<float>(font.pointSizeF());
}
