/*
 * Describes a clock widget's configuration to the host and supplies the cities to choose from. The
 * settings name the city parameter, and requests about any other parameter get an empty answer or
 * -1. City keys come from the shared database and serve as both identifier and shown text. Listing
 * the cities and matching a place to one use the same key order, so neither result depends on the
 * hash's iteration order.
 */
#include "widgets/clocks-common/ClockIntentHandler.h"

#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/ClockIntent.h"

#include <algorithm>

namespace clockwidgets {

using platform::EnumerationCase;
using platform::IntentObject;
using platform::IntentParameter;

// The parameter names are the keys ClockIntent::fromValues reads, so a name changed on one side
// only would make that setting read as 0.
QList<IntentParameter> ClockIntentHandler::parameters() const
{
    const QList<EnumerationCase> timeFormats { { 0, QStringLiteral("Unknown") },
        { 1, QStringLiteral("System") }, { 2, QStringLiteral("12 hours") },
        { 3, QStringLiteral("12 hours with AM/PM") }, { 4, QStringLiteral("24 hours") } };
    // The numbers are stored values, not positions, and 4, 6 and 7 are left out. They must agree
    // with ClockIntent::isComplicationbottom, which turns a number outside its set into 0.
    const QList<EnumerationCase> complications { { 0, QStringLiteral("Unknown") },
        { 1, QStringLiteral("None") }, { 2, QStringLiteral("Country") },
        { 3, QStringLiteral("Time difference") }, { 5, QStringLiteral("Day") },
        { 8, QStringLiteral("Weekday") }, { 9, QStringLiteral("Time (12 hours)") },
        { 10, QStringLiteral("Time (24 hours)") }, { 11, QStringLiteral("Offset from Los Angeles") },
        { 12, QStringLiteral("Offset from Chicago") }, { 13, QStringLiteral("Offset from New York") },
        { 14, QStringLiteral("Offset from Boise") }, { 15, QStringLiteral("Offset from London") },
        { 16, QStringLiteral("Offset from Madeira") }, { 17, QStringLiteral("Offset from UTC") },
        { 18, QStringLiteral("Offset from Paris") }, { 19, QStringLiteral("Offset from Moscow") },
        { 20, QStringLiteral("Date") } };
    const QList<EnumerationCase> lights { { 0, QStringLiteral("Unknown") }, { 1, QStringLiteral("Hide") },
        { 2, QStringLiteral("Show") } };
    const QList<EnumerationCase> themes {
        { int(ClockTheme::unknown), QStringLiteral("Unknown") },
        { int(ClockTheme::system), QStringLiteral("System") },
        { int(ClockTheme::white), QStringLiteral("White") },
        { int(ClockTheme::graphite), QStringLiteral("Graphite") },
        { int(ClockTheme::slate), QStringLiteral("Slate") },
        { int(ClockTheme::black), QStringLiteral("Black") },
        { int(ClockTheme::pink), QStringLiteral("Pink") },
        { int(ClockTheme::red), QStringLiteral("Red") },
        { int(ClockTheme::sand), QStringLiteral("Sand") },
        { int(ClockTheme::purple), QStringLiteral("Purple") },
        { int(ClockTheme::sky), QStringLiteral("Sky") },
    };

    QList<IntentParameter> list;
    list.append(
        { m_settings.cityParameter, QStringLiteral("Cities"), IntentParameter::Kind::ObjectList, {}, 0 });
    list.append({ QStringLiteral("timeoptionformat"), QStringLiteral("Time format"),
        IntentParameter::Kind::Enumeration, timeFormats, 1 });
    // A widget without lower complications does not offer these two settings; fromValues then
    // finds no value and reads them as 0.
    if (m_settings.lowerComplications) {
        list.append({ QStringLiteral("complicationleft"), QStringLiteral("Left detail"),
            IntentParameter::Kind::Enumeration, complications, 2 });
        list.append({ QStringLiteral("complicationright"), QStringLiteral("Right detail"),
            IntentParameter::Kind::Enumeration, complications, 3 });
    }
    list.append({ QStringLiteral("complicationbusinesshour"), QStringLiteral("Business hours light"),
        IntentParameter::Kind::Enumeration, lights, 2 });
    list.append(
        { QStringLiteral("theme"), QStringLiteral("Theme"), IntentParameter::Kind::Enumeration, themes, int(ClockTheme::system) });
    return list;
}

// The completion runs once, before this method returns, with an empty second argument.
void ClockIntentHandler::provideOptions(const QString& parameter, const platform::IntentValues&,
    const std::function<void(const QList<IntentObject>&, const QString&)>& completion) const
{
    completion(parameter == m_settings.cityParameter ? cityOptions() : QList<IntentObject>(), QString());
}

QList<IntentObject> ClockIntentHandler::defaultObjects(
    const QString& parameter, const platform::IntentValues&) const
{
    return parameter == m_settings.cityParameter ? defaultCities() : QList<IntentObject>();
}

// The sizes index maximumCities in the order small, medium, large. An unlisted family gives -1,
// the same number a size has when the settings leave it at its default.
int ClockIntentHandler::maximumCount(const QString& parameter, platform::WidgetFamily family) const
{
    if (parameter != m_settings.cityParameter)
        return -1;
    switch (family) {
    case platform::WidgetFamily::Small:
        return m_settings.maximumCities[0];
    case platform::WidgetFamily::Medium:
        return m_settings.maximumCities[1];
    case platform::WidgetFamily::Large:
        return m_settings.maximumCities[2];
    default:
        return -1;
    }
}

std::optional<IntentObject> ClockIntentHandler::objectForPlace(
    const QString& parameter, const platform::UserClockPlace& place) const
{
    if (parameter != m_settings.cityParameter)
        return std::nullopt;
    // With an empty database, or no city in the place's time zone, there is no key and the result
    // is nullopt.
    const std::optional<QString> key = cityKeyForPlace(CitiesDBModel::shared().dataBase(), place);
    return key ? std::optional<IntentObject>(IntentObject { *key, *key }) : std::nullopt;
}

// Scans all records and keeps the best score among those in the place's time zone. A matching name
// counts 2 and a matching country 1, so the name alone (2) beats the country alone (1), and both
// together give 3. A record matching neither still scores 0 and can win.
std::optional<QString> ClockIntentHandler::cityKeyForPlace(
    const QHash<QString, CityInfo>& dataBase, const platform::UserClockPlace& place)
{
    if (place.timeZone.isEmpty())
        return std::nullopt;
    std::optional<QString> best;
    int bestScore = -1;
    for (auto it = dataBase.cbegin(); it != dataBase.cend(); ++it) {
        // The zone is a hard condition and is compared exactly, unlike name and country, which
        // ignore case.
        if (it->TimeZone != place.timeZone)
            continue;
        const bool sameName = it->City.compare(place.city, Qt::CaseInsensitive) == 0;
        const bool sameCountry = it->CountryCode.compare(place.countryCode, Qt::CaseInsensitive) == 0;
        const int score = (sameName ? 2 : 0) + (sameCountry ? 1 : 0);
        // Starting at -1 lets the first candidate win even with score 0, and means best is set
        // before a tie can dereference it. Ties go to the smaller key, because QHash iterates in
        // no fixed order and the choice could otherwise change between runs.
        if (score > bestScore || (score == bestScore && codePointLess(it.key(), *best))) {
            best = it.key();
            bestScore = score;
        }
    }
    return best;
}

// Composing first makes "e" followed by U+0301 equal to the single U+00E9. Comparing UCS-4 rather
// than UTF-16 matters above U+FFFF: U+1F600 starts with the surrogate D83D and would sort before
// U+FF21 as UTF-16, but sorts after it here.
bool ClockIntentHandler::codePointLess(const QString& a, const QString& b)
{
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

QList<IntentObject> ClockIntentHandler::cityOptions()
{
    QList<IntentObject> options;
    const auto& dataBase = CitiesDBModel::shared().dataBase();
    for (auto it = dataBase.keyBegin(); it != dataBase.keyEnd(); ++it)
        options.append({ *it, *it });
    // The hash yields its keys in arbitrary order, so without the sort the list could change from
    // run to run.
    std::sort(options.begin(), options.end(), [](const IntentObject& a, const IntentObject& b) {
        return codePointLess(a.identifier, b.identifier);
    });
    return options;
}

QList<IntentObject> ClockIntentHandler::defaultCities()
{
    return { { QStringLiteral("OS Time"), QStringLiteral("OS Time") } };
}

} // namespace clockwidgets
