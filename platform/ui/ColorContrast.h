#pragma once

#include <QColor>

namespace platform {

// The contrast ratio of two opaque colours (1 to 21), from their relative luminance, as the
// accessibility guidelines (WCAG 2.1) define it.
double contrastRatio(const QColor& first, const QColor& second);

} // namespace platform
