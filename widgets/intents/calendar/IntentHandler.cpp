/*
 * Describes the calendar widget's two settings, a month offset and a theme, and supplies the
 * offset's choices. The theme's cases travel inside the schema, so the later queries single out
 * the offset and answer other names with an empty list or -1. No state is kept between calls.
 */
#include "widgets/intents/calendar/IntentHandler.h"

namespace calendarintent {

using platform::EnumerationCase;
using platform::IntentObject;
using platform::IntentParameter;

namespace {
// The header's completion wrapper spells this key out itself, so both must change together.
const QString monthoffset = QStringLiteral("monthoffset");
} // namespace

QList<IntentParameter> IntentHandler::parameters() const
{
    // The same names as the clock widgets' themes: the colours are the same.
    const QList<EnumerationCase> themes { { 0, QStringLiteral("Unknown") }, { 1, QStringLiteral("System") },
        { 2, QStringLiteral("White") }, { 3, QStringLiteral("Graphite") }, { 4, QStringLiteral("Slate") },
        { 5, QStringLiteral("Black") }, { 6, QStringLiteral("Pink") }, { 7, QStringLiteral("Red") },
        { 8, QStringLiteral("Sand") }, { 9, QStringLiteral("Purple") }, { 10, QStringLiteral("Sky") } };
    return { { monthoffset, QStringLiteral("First month (months from now)"),
                 IntentParameter::Kind::ObjectList, {}, 0 },
        { QStringLiteral("theme"), QStringLiteral("Theme"), IntentParameter::Kind::Enumeration, themes, 1 } };
}

void IntentHandler::provideOptions(const QString& parameter, const platform::IntentValues&,
    const std::function<void(const QList<IntentObject>&, const QString&)>& completion) const
{
    // Completion runs once, before this returns, even for an unknown name.
    completion(parameter == monthoffset ? offsetOptions() : QList<IntentObject>(), QString());
}

QList<IntentObject> IntentHandler::defaultObjects(
    const QString& parameter, const platform::IntentValues&) const
{
    return parameter == monthoffset ? QList<IntentObject> { defaultOffset() } : QList<IntentObject>();
}

int IntentHandler::maximumCount(const QString& parameter, platform::WidgetFamily) const
{
    return parameter == monthoffset ? 1 : -1;
}

QList<IntentObject> IntentHandler::offsetOptions()
{
    QList<IntentObject> options;
    // Both ends are included: -12 to 12 gives 25 options, in ascending order.
    for (int k = minimumOffset; k <= maximumOffset; ++k)
        options.append({ QString::number(k), QString::number(k) });
    return options;
}

IntentObject IntentHandler::defaultOffset()
{
    // Matches the strings offsetOptions() builds for k = 0, so the default is among the options
    // offered.
    return { QStringLiteral("0"), QStringLiteral("0") };
}

} // namespace calendarintent
