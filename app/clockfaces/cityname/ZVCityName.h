#pragma once

#include "app/clockfaces/base/QXComplicationCommon.h"

#include <optional>

// The name of a world clock. For a clock on a dynamic zone, whose name holds both zone names, the
// name not in force at the shown date is dimmed together with the first "/".
class ZVCityName : public QXComplicationCommon {
    Q_OBJECT
public:
    explicit ZVCityName(QWidget* parent = nullptr);

    // The one rule by which a clock record becomes a display name: a non-empty "CityAlias", else
    // the localized name of "ref", else "City" (null when none).
    static QString cityNameForData(const std::optional<QVariantMap>& record);
    // Makes the rule above the one the core model's name provider follows.
    static void installAsCityNameRule();

    QString nameWithDaylightSaving() const { return m_nameWithDaylightSaving; }
    QString nameWithoutDaylightSaving() const { return m_nameWithoutDaylightSaving; }
    QXTextAttributes attributes() const;
    QXAttributedString attributedForRegularCity() const;
    QXAttributedString attributedForDynamicCity() const;
    void checkIfDynamicCity();

    void updateView() override;
    void refreshLayer() override;
    void updateComplication() override;
    void forceUpdateComplication() override;
    int refreshCount() const { return m_refreshCount; }

private:
    bool isDynamic() const;

    QString m_nameWithDaylightSaving;
    QString m_nameWithoutDaylightSaving;
    std::optional<double> m_lastDimmed;
    int m_refreshCount = 0;
};
