/*
 * Builds a widget's starting values from the handler's parameters and brings given values within
 * the handler's limits. defaultValues passes its result through normalized, so the handler's own
 * defaults are cut and checked as well.
 */
#include "platform/widgetkit/IntentValuesRules.h"

#include <algorithm>

namespace platform {

IntentValues IntentValuesRules::defaultValues(const IntentsHandler& handler, WidgetFamily family)
{
    IntentValues values;
    for (const auto& parameter : handler.parameters()) {
        if (parameter.kind == IntentParameter::Kind::Enumeration) {
            values.insert(parameter.name, parameter.defaultValue);
            continue;
        }
        QVariantList objects;
        // The handler is given the values gathered so far, so default objects can depend on
        // parameters listed earlier, not on later ones.
        for (const auto& object : handler.defaultObjects(parameter.name, values))
            objects.append(object.toVariant());
        values.insert(parameter.name, objects);
    }
    return normalized(handler, values, family);
}

IntentValues IntentValuesRules::normalized(
    const IntentsHandler& handler, const IntentValues& values, WidgetFamily family)
{
    IntentValues result = values;
    for (const auto& parameter : handler.parameters()) {
        // A missing parameter stays missing, and entries the handler does not list remain in the
        // result unchanged.
        if (!values.contains(parameter.name))
            continue;
        if (parameter.kind == IntentParameter::Kind::ObjectList) {
            QVariantList objects = values.value(parameter.name).toList();
            const int maximum = handler.maximumCount(parameter.name, family);
            // A maximum of 0 empties the list, a negative one leaves it whole.
            if (maximum >= 0 && objects.size() > maximum)
                objects.resize(maximum);
            result.insert(parameter.name, objects);
            continue;
        }
        bool ok = false;
        const int value = values.value(parameter.name).toInt(&ok);
        // With cases 0, 1 and 2, a stored 7 or a text that is no number becomes the default.
        const bool known = ok
            && std::any_of(parameter.cases.begin(), parameter.cases.end(),
                [value](const EnumerationCase& c) { return c.value == value; });
        result.insert(parameter.name, known ? value : parameter.defaultValue);
    }
    return result;
}

} // namespace platform
