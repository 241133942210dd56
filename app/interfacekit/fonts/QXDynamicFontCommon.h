#pragma once

#include <QFont>
#include <QString>
#include <QVariantList>
#include <optional>

// A text style: a row of point size, weight and bold weight (weights on the desktop scale where
// 0 is regular, 0.3 semibold, 0.4 bold and negative values are lighter).
using QXFontTextStyle = qint32;

struct QXFontStyleRow {
    float size;
    float weight;
    float boldWeight;
};

// The font source tables: the twelve content-size categories with their multipliers and the
// twenty-one text-style rows. Subclasses answer fonts for a style at a category.
class QXDynamicFontCommon {
public:
    virtual ~QXDynamicFontCommon() = default;

    static constexpr const char* categoryNames[12]
        = { "NSCTContentSizeCategoryXS", "NSCTContentSizeCategoryS", "NSCTContentSizeCategoryM",
              "NSCTContentSizeCategoryL", "NSCTContentSizeCategoryXL", "NSCTContentSizeCategoryXXL",
              "NSCTContentSizeCategoryXXXL", "NSCTContentSizeCategoryAccessibilityM",
              "NSCTContentSizeCategoryAccessibilityL", "NSCTContentSizeCategoryAccessibilityXL",
              "NSCTContentSizeCategoryAccessibilityXXL", "NSCTContentSizeCategoryAccessibilityXXXL" };
    static constexpr int defaultCategoryPosition = 3;

    // The multiplier of a category name; 1.0 for any other name or none.
    static float fontSizeMultiplierForDynmicTypeSize(const QString& category);
    // The slider position of a category name; -1 when the name is not one of the twelve.
    static int positionForCategory(const QString& category);
    // The row of a style; styles outside 0 to 20 (negative ones too) get the default row.
    static QXFontStyleRow rowForStyle(QXFontTextStyle style);
    static QVariantList fontSizeAndWeightForStyle(QXFontTextStyle style);
    static QXFontTextStyle estimatedFontStyleForSize(float size);
    static float capHeightCoeff() { return 1.0f; }

    virtual std::optional<QFont> preferredFontForStyleAndDynamicFontSize(QXFontTextStyle style,
        const QString& category, bool isBold, bool isMonoType, bool isSystemSizeUsed) const;
};
