/*
 * Holds the lookup tables that turn a text style into a size and weights, and a category name into
 * a size multiplier. Unknown input falls back to a default instead of failing. The lookups are
 * static and keep no state; the virtual method is where subclasses supply real fonts.
 */
#include "app/interfacekit/fonts/QXDynamicFontCommon.h"

#include <array>

namespace {

// Indexed by the position in categoryNames, so both must keep the same order and length;
// defaultCategoryPosition has to point at the 1.0. Positions 6 and 7 share 1.1875, so that step
// changes no size.
constexpr std::array<float, 12> multipliers
    = { 0.8125f, 0.875f, 0.9375f, 1.0f, 1.0625f, 1.125f, 1.1875f, 1.1875f, 1.25f, 1.3125f, 1.375f, 1.4375f };

// The style number is the index, so inserting or moving a row renumbers the styles after it.
constexpr std::array<QXFontStyleRow, 21> rows = { {
    { 13, 0, 0.4f }, // 0
    { 12, 0, 0.4f }, // 1
    { 10, 0, 0.4f }, // 2
    { 9, 0, 0.4f }, // 3
    { 8, 0, 0.4f }, // 4
    { 11, 0, 0.4f }, // 5
    { 13, 0.3f, 0.4f }, // 6
    { 26, 0, 0.4f }, // 7
    { 21, 0, 0.4f }, // 8
    { 17, 0, 0.4f }, // 9
    { 15, 0, 0.4f }, // 10
    { 31, -0.7f, 0 }, // 11
    { 36, -0.7f, 0 }, // 12
    { 24, -0.7f, 0 }, // 13
    { 21, -0.5f, 0.2f }, // 14
    { 17, -0.5f, 0.2f }, // 15
    { 15, -0.5f, 0.2f }, // 16
    { 31, 0, 0.2f }, // 17
    { 31, -0.5f, 0.2f }, // 18
    { 14, 0, 10 }, // 19: the menu-bar clock's bold weight is deliberately off the scale
    { 13, 0, 10 }, // 20
} };

constexpr QXFontStyleRow defaultRow { 13, 0, 0.4f };

} // namespace

int QXDynamicFontCommon::positionForCategory(const QString& category)
{
    for (int i = 0; i < 12; ++i) {
        if (category == QLatin1String(categoryNames[i]))
            return i;
    }
    return -1;
}

float QXDynamicFontCommon::fontSizeMultiplierForDynmicTypeSize(const QString& category)
{
    const int position = positionForCategory(category);
    return position < 0 ? 1.0f : multipliers[static_cast<size_t>(position)];
}

QXFontStyleRow QXDynamicFontCommon::rowForStyle(QXFontTextStyle style)
{
    // The unsigned cast turns -1 into 4294967295, so one comparison catches negative styles as
    // well as those past the table.
    const auto index = static_cast<quint32>(style);
    return index < rows.size() ? rows[index] : defaultRow;
}

QVariantList QXDynamicFontCommon::fontSizeAndWeightForStyle(QXFontTextStyle style)
{
    const QXFontStyleRow row = rowForStyle(style);
    return { row.size, row.weight, row.boldWeight };
}

QXFontTextStyle QXDynamicFontCommon::estimatedFontStyleForSize(float size)
{
    // Tested in this order, so a size shared by several rows gives the first one listed.
    static constexpr std::pair<float, QXFontTextStyle> order[] = { { 13, 0 }, { 12, 1 }, { 11, 5 }, { 10, 2 },
        { 9, 3 }, { 8, 4 }, { 26, 7 }, { 21, 8 }, { 17, 9 }, { 15, 10 }, { 31, 11 }, { 36, 12 } };
    for (const auto& [rowSize, style] : order) {
        // The match is exact: 21 gives style 8 and never 14, while 13.5 or the unlisted 24 falls
        // through to 0.
        if (size == rowSize)
            return style;
    }
    return 0;
}

std::optional<QFont> QXDynamicFontCommon::preferredFontForStyleAndDynamicFontSize(
    QXFontTextStyle, const QString&, bool, bool, bool) const
{
    // The base class has no font source, so callers must be ready for an empty answer.
    return std::nullopt;
}
