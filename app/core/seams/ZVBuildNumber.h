#pragma once

#include <QtGlobal>

// The program's build number (the bundle's "CFBundleVersion"): major * 10000 + minor * 100 +
// patch of the project version, raised with every release so that release tracking sees a newer
// version.
inline constexpr qint64 ZVBuildNumber = 100; // 0.1.0
