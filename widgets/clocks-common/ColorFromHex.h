#pragma once

#include <QColor>
#include <QString>

namespace clockwidgets {

// A theme colour written as hexadecimal text: "RGB", "RRGGBB" or "AARRGGBB", with or without a
// leading "#". Any other length gives an almost transparent, almost black colour.
QColor colorFromHex(const QString& text);

} // namespace clockwidgets
