#pragma once

#include "app/interfacekit/fonts/QXDynamicFontCommon.h"

// The desktop's interface font at the sizes and weights of the style rows.
class QXDynamicSystemFont : public QXDynamicFontCommon {
public:
    // The point size of a style at a category: row size x multiplier in single precision,
    // rounded half away from zero.
    static float roundedSizeForStyle(QXFontTextStyle style, const QString& category);

    std::optional<QFont> preferredFontForStyleAndDynamicFontSize(QXFontTextStyle style,
        const QString& category, bool isBold, bool isMonoType, bool isSystemSizeUsed) const override;
};
