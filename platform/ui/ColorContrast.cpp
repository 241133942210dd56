/*
 * Weighs linearised colour channels into a luminance, then divides the lighter by the darker, so
 * argument order does not matter.
 */
#include "platform/ui/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
double relativeLuminance(const QColor& color)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}
} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // White against black gives 1.05 / 0.05 = 21; the added 0.05 also keeps the divisor above
    // zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace platform
