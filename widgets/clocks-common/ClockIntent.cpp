/*
 * Turns the host's loosely typed value map into a ClockIntent. The city list is read under a name
 * the caller passes, and the other settings go through one helper that checks each number against
 * its own set. Bad input is never reported: it becomes 0, an unset list or an unset identifier.
 */
#include "widgets/clocks-common/ClockIntent.h"

namespace clockwidgets {

namespace {
// A missing or non-numeric value leaves ok false and gives 0, as does a number outside the set: 4
// for complicationleft, or 11 for theme, whose last case is 10.
int enumeration(const platform::IntentValues& values, const char* name, bool (*valid)(int))
{
    bool ok = false;
    const int value = values.value(QLatin1String(name)).toInt(&ok);
    return ok && valid(value) ? value : 0;
}
} // namespace

ClockIntent ClockIntent::fromValues(const platform::IntentValues& values, const QString& cityParameter)
{
    ClockIntent intent;
    const QVariant cities = values.value(cityParameter);
    if (cities.isValid() && cities.canConvert<QVariantList>()) {
        QList<CityCharacter> list;
        for (const auto& item : cities.toList()) {
            // An item that is no map reads as an empty map and is still appended, so later cities
            // keep their index.
            const QVariantMap map = item.toMap();
            CityCharacter city;
            if (map.contains(QStringLiteral("identifier")))
                city.identifier = map.value(QStringLiteral("identifier")).toString();
            city.displayString = map.value(QStringLiteral("displayString")).toString();
            list.append(city);
        }
        intent.clock = list;
    }
    intent.timeoptionformat = enumeration(values, "timeoptionformat", isTimeformat);
    intent.complicationleft = enumeration(values, "complicationleft", isComplicationbottom);
    intent.complicationright = enumeration(values, "complicationright", isComplicationbottom);
    intent.complicationbusinesshour = enumeration(values, "complicationbusinesshour", isComplicationled);
    intent.theme = enumeration(values, "theme", isTheme);
    return intent;
}

// Nullopt has two sources: an index outside the list, or a city stored without an identifier.
std::optional<QString> ClockIntent::clockIdentifierAt(qsizetype index) const
{
    if (!clock || index < 0 || index >= clock->size())
        return std::nullopt;
    return clock->at(index).identifier;
}

} // namespace clockwidgets
