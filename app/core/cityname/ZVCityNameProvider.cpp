/*
 * Names a world-clock record through one rule held for the whole process. While that rule is
 * empty, requests fall through to the default lookup, which tries three sources in turn and takes
 * the first usable text.
 */
#include "app/core/cityname/ZVCityNameProvider.h"

#include "app/core/cities/ZVLocalizedCities.h"

namespace {

constexpr auto kCityAlias = "CityAlias";
constexpr auto kRef = "ref";
constexpr auto kCity = "City";

ZVCityNameProvider::Rule& installedRule()
{
    // Starts empty, which stands for the default rule. Nothing locks it, so setRule() must not run
    // while another thread asks for a name.
    static ZVCityNameProvider::Rule rule;
    return rule;
}

// A stored text, or null when the value is absent or of another type (a damaged backup).
QString textValue(const QVariantMap& record, const char* key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QString ZVCityNameProvider::cityNameForData(const std::optional<QVariantMap>& record)
{
    const Rule& rule = installedRule();
    return rule ? rule(record) : defaultCityNameForData(record);
}

void ZVCityNameProvider::setRule(Rule rule)
{
    installedRule() = std::move(rule);
}

QString ZVCityNameProvider::defaultCityNameForData(
    const std::optional<QVariantMap>& record, const ZVLocalizedCities* names)
{
    if (!record)
        return QString();
    const QString alias = textValue(*record, kCityAlias);
    if (!alias.isEmpty())
        return alias;
    const QVariant ref = record->value(QString::fromLatin1(kRef));
    if (ref.isValid()) {
        const ZVLocalizedCities& cities = names ? *names : ZVLocalizedCities::sharedObject();
        const QString localized = cities.cityForRef(ref);
        // A number without a localized name falls through to the stored city text.
        if (!localized.isEmpty())
            return localized;
    }
    return textValue(*record, kCity);
}
