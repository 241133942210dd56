/*
 * Gives a widget family its size and its text name, and turns such a name back into a family.
 * isHosted() rests on size(), so a family is hosted exactly when it has a size there, and
 * familyNamed() searches by calling name(), which keeps the two directions in step.
 */
#include "platform/widgetkit/WidgetFamily.h"

namespace platform {

QSizeF WidgetMetrics::size(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return { side, side };
    case WidgetFamily::Medium:
        return { 2 * side + gap, side };
    case WidgetFamily::Large:
        // With a side of 158 and a gap of 16 this is 332 by 332: two small widgets and the gap
        // between them, each way.
        return { 2 * side + gap, 2 * side + gap };
    default:
        // A default QSizeF is invalid and counts as empty, which is what isHosted() and
        // WidgetFrame::render() test for.
        return {};
    }
}

bool WidgetMetrics::isHosted(WidgetFamily family)
{
    return !size(family).isEmpty();
}

QString WidgetMetrics::name(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return QStringLiteral("small");
    case WidgetFamily::Medium:
        return QStringLiteral("medium");
    case WidgetFamily::Large:
        return QStringLiteral("large");
    case WidgetFamily::ExtraLarge:
        return QStringLiteral("extraLarge");
    case WidgetFamily::AccessoryCircular:
        return QStringLiteral("accessoryCircular");
    case WidgetFamily::AccessoryRectangular:
        return QStringLiteral("accessoryRectangular");
    }
    return {};
}

WidgetFamily WidgetMetrics::familyNamed(const QString& name, bool* ok)
{
    // A new family has to be added to this list as well as to name(), or its name will not be
    // found here.
    for (auto family :
        { WidgetFamily::Small, WidgetFamily::Medium, WidgetFamily::Large, WidgetFamily::ExtraLarge,
            WidgetFamily::AccessoryCircular, WidgetFamily::AccessoryRectangular }) {
        if (WidgetMetrics::name(family) == name) {
            if (ok)
                *ok = true;
            return family;
        }
    }
    if (ok)
        *ok = false;
    return WidgetFamily::Small;
}

} // namespace platform
