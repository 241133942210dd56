/*
 * Builds the font for a style by scaling its table row by the category's multiplier, then handing
 * weight and rounded size to QXFont.
 */
#include "app/interfacekit/fonts/QXDynamicSystemFont.h"

#include "app/interfacekit/fonts/QXFont.h"

#include <cmath>

float QXDynamicSystemFont::roundedSizeForStyle(QXFontTextStyle style, const QString& category)
{
    // Style 1 at position 1 gives 12 * 0.875 = 10.5, which rounds to 11.
    const float scaled = rowForStyle(style).size * fontSizeMultiplierForDynmicTypeSize(category);
    return std::round(scaled);
}

std::optional<QFont> QXDynamicSystemFont::preferredFontForStyleAndDynamicFontSize(
    QXFontTextStyle style, const QString& category, bool isBold, bool isMonoType, bool) const
{
    const QXFontStyleRow row = rowForStyle(style);
    // Bold picks the row's own bold weight; it is not the regular weight plus a step.
    const float weight = isBold ? row.boldWeight : row.weight;
    const float size = roundedSizeForStyle(style, category);
    // Bold is already in the weight; passing true would add QXFont's bold step again, taking 0.4
    // to 0.8.
    if (isMonoType)
        return QXFont::fontForDigitWithWeightForSizeIsMonoSpaceIsBold(weight, size, true, false);
    return QXFont::fontForTextWithWeightForSizeIsBold(weight, size, false);
}
