#pragma once

#include <cmath>

// Trigonometry in degrees, as the astronomical formulas are written.
namespace astronomy {
inline constexpr double kRadians = 0.017453292519943295;
inline constexpr double kDegrees = 57.29577951308232;

inline double sind(double x)
{
    return std::sin(x * kRadians);
}
inline double cosd(double x)
{
    return std::cos(x * kRadians);
}
} // namespace astronomy
