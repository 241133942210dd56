#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace platform {

// The sizes a widget can take on the desktop. Only small, medium and large are offered by the
// host; the others exist so that a widget can be asked for them and answer with nothing.
enum class WidgetFamily { Small, Medium, Large, ExtraLarge, AccessoryCircular, AccessoryRectangular };

struct WidgetMetrics {
    // The side of a small widget and the gap between widgets on the host's grid, in points.
    static constexpr double side = 158.0;
    static constexpr double gap = 16.0;
    // small S×S, medium (2S+g)×S, large (2S+g)×(2S+g); any other family has no size.
    static QSizeF size(WidgetFamily family);
    static bool isHosted(WidgetFamily family);
    static QString name(WidgetFamily family);
    // The family of a name written by name(); Small when unknown.
    static WidgetFamily familyNamed(const QString& name, bool* ok = nullptr);
    static QList<WidgetFamily> hostedFamilies()
    {
        return { WidgetFamily::Small, WidgetFamily::Medium, WidgetFamily::Large };
    }
};

} // namespace platform
