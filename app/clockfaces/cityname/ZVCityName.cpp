/*
 * Draws a world clock's name and, for a clock on a dynamic zone, dims the half of the name that is
 * not in force. Updating the view first splits the zone names into a daylight and a standard one
 * and then stores the display name; refreshing the layer turns both into attributed text. The tick
 * handler only repeats the refresh when the date has moved far enough. The naming rule is static
 * and is also registered with the core's name provider while the program starts.
 */
#include "app/clockfaces/cityname/ZVCityName.h"

#include "app/core/cities/ZVLocalizedCities.h"
#include "app/core/cityname/ZVCityNameProvider.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"

#include <cmath>

ZVCityName::ZVCityName(QWidget* parent)
    : QXComplicationCommon(parent)
{
}

QString ZVCityName::cityNameForData(const std::optional<QVariantMap>& record)
{
    if (!record)
        return QString();
    const QString alias = WorldClockRecord::stringValue(*record, WorldClockRecord::cityAliasKey);
    if (!alias.isEmpty())
        return alias;
    // A reference that yields no localized name falls through to the stored city, so an unknown
    // one still shows something.
    const QVariant ref = record->value(QString::fromLatin1(WorldClockRecord::refKey));
    if (ref.isValid()) {
        const QString localized = ZVLocalizedCities::sharedObject().cityForRef(ref);
        if (!localized.isEmpty())
            return localized;
    }
    return WorldClockRecord::stringValue(*record, WorldClockRecord::cityKey);
}

void ZVCityName::installAsCityNameRule()
{
    ZVCityNameProvider::setRule(
        [](const std::optional<QVariantMap>& record) { return cityNameForData(record); });
}

namespace {
// The core asks for names before any view exists; the rule is in place as soon as the clock faces
// are linked in.
const bool ruleInstalled = [] {
    // Runs during static initialization, so the rule must not rely on other files' static objects
    // being ready; it only stores a function here.
    ZVCityName::installAsCityNameRule();
    return true;
}();
} // namespace

bool ZVCityName::isDynamic() const
{
    return WorldClockRecord::boolValue(
        modelData().value_or(QVariantMap()), WorldClockRecord::isTimeZoneDynamicKey);
}

void ZVCityName::checkIfDynamicCity()
{
    // Cleared before the check, so a view whose clock is no longer dynamic keeps no names from the
    // earlier one.
    m_nameWithDaylightSaving = QLatin1String("");
    m_nameWithoutDaylightSaving = QLatin1String("");
    if (!isDynamic())
        return;
    const QVariantMap names = WorldClockRecord::dictionaryValue(
        modelData().value_or(QVariantMap()), WorldClockRecord::timeZoneNamesKey);
    // The map's keys are the zone names and a true value marks the daylight one. If several keys
    // share a value, the last in key order is kept.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().toBool())
            m_nameWithDaylightSaving = it.key();
        else
            m_nameWithoutDaylightSaving = it.key();
    }
}

void ZVCityName::updateView()
{
    checkIfDynamicCity();
    setQxStringValue(cityNameForData(modelData()));
    setToolTip(qxStringValue());
}

QXTextAttributes ZVCityName::attributes() const
{
    auto& text = QXTextAttribute::sharedInstance();
    if (isMapPin())
        return text.complicationMediumAttributeIsHorizontalIsLeft(
            isComplicationForHorizontalView(), isComplicationOnLeftSide());
    return text.complicationStandardAttributeIsHorizontalIsLeft(
        isComplicationForHorizontalView(), isComplicationOnLeftSide());
}

QXAttributedString ZVCityName::attributedForRegularCity() const
{
    return QXAttributedString(qxStringValue(), attributes());
}

QXAttributedString ZVCityName::attributedForDynamicCity() const
{
    // Without a time object standard time is assumed, which dims the daylight name.
    bool daylight = false;
    if (auto object = timeZoneObject())
        daylight = object->unitClockTimeZone().isDaylightSavingTime(platform::Date(date()));
    const QString inactive = daylight ? m_nameWithoutDaylightSaving : m_nameWithDaylightSaving;
    QXTextAttributes dim = attributes();
    QColor colour = dim.foregroundColor.value_or(QColor(Qt::black));
    colour.setAlphaF(0.5);
    dim.foregroundColor = colour;
    QXAttributedString string = attributedForRegularCity();
    QStringList dimmed;
    // An empty name is left out of the search list, so that only the slash is dimmed when the
    // other name is unknown.
    if (!inactive.isEmpty())
        dimmed << inactive;
    dimmed << QStringLiteral("/");
    QXTextAttribute::modifyAttributesForForArrayWithAttributes(string, dimmed, dim);
    return string;
}

void ZVCityName::refreshLayer()
{
    if (!hasStringValue() || !textLabel())
        return;
    ++m_refreshCount;
    textLabel()->setString(isDynamic() ? attributedForDynamicCity() : attributedForRegularCity());
}

void ZVCityName::updateComplication()
{
    // The reference point is the start of a minute, so the wait can be shorter than 300 seconds: a
    // refresh at 1000 records 960, and the next comes at 1260. The absolute difference lets a jump
    // backwards count as well, here at any date below 661.
    if (!isDynamic())
        return;
    // The dimmed name changes only twice a year; a jump of five minutes is enough to look again.
    if (!m_lastDimmed || std::fabs(std::floor(date()) - *m_lastDimmed) >= 300) {
        refreshLayer();
        m_lastDimmed = std::floor(date() / 60.0) * 60.0;
    }
}

void ZVCityName::forceUpdateComplication()
{
    if (isRemoved())
        return;
    updateView();
}
