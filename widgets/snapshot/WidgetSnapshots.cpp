/*
 * Renders the widgets to PNG files under a fixed locale, time zone and set of dates. The entry
 * function loads the plug-ins and goes through their providers, sending the calendar to its own
 * routine and giving the others a made-up configuration with a list of cities. Both paths build
 * one view per size and theme, then render it for each mix of colour scheme, layout direction and
 * scale. The file name carries all of these choices, so no picture overwrites another.
 */
#include "widgets/snapshot/WidgetSnapshots.h"

#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/WidgetFrame.h"
#include "platform/widgetkit/WidgetPlugins.h"

#include <QDir>

using namespace platform;

namespace {

// 2026-01-14 14:05 in Paris: business hours there, evening in Kolkata, night in New York.
const Date snapshotDate(1768395900);

// Gives the first count cities in the shape of a stored intent parameter, with the key serving as
// both identifier and display string. A count of zero gives an empty list, and one above eight
// stops at the eight keys.
QVariantList cities(int count)
{
    const QStringList keys { "Paris, France", "Kolkata, India", "New York, United States", "Tokyo, Japan",
        "Reykjavik, Iceland", "Sydney, Australia", "Lima, Peru", "Cairo, Egypt" };
    QVariantList list;
    for (int i = 0; i < count && i < keys.size(); ++i)
        list.append(QVariantMap { { "identifier", keys[i] }, { "displayString", keys[i] } });
    return list;
}

// Says how many cities to configure for a widget kind and size. Families other than small and
// medium use the last column, and a kind with neither ending uses the last row. The small classic
// widget gets 0, hence an empty city list.
int clocksShown(const QString& kind, WidgetFamily family)
{
    const int size = family == WidgetFamily::Small ? 0 : family == WidgetFamily::Medium ? 1 : 2;
    if (kind.endsWith(QLatin1String(".miniclocks")))
        return (int[]) { 2, 4, 8 }[size];
    if (kind.endsWith(QLatin1String(".classicclocks")))
        return (int[]) { 0, 2, 4 }[size];
    return (int[]) { 1, 2, 4 }[size];
}

// The calendar on 17 March 2026 (five week rows with Sunday first) and on 1 August 2026 (six rows:
// Saturday the 1st, Monday the 31st).
const QString calendarKind = QStringLiteral("com.korvane.zv.cal");

// Takes the calendar's pictures for two days, three themes and eight environments, which makes 48
// files for each supported size.
void snapshotCalendar(const WidgetProvider& provider, const QDir& dir)
{
    struct Day {
        const char* name;
        Date date; // noon UTC
    };
    // Noon UTC is 13:00 in Paris in March and 14:00 in August, so the local day is the one in the
    // name.
    const Day days[] = { { "2026-03-17", Date(1773748800) }, { "2026-08-01", Date(1785585600) } };
    for (const Day& day : days) {
        for (WidgetFamily family : provider.widgetDescription().supportedFamilies) {
            for (int theme : { 1, 5, 6 }) {
                const IntentValues configuration {
                    { QStringLiteral("monthoffset"),
                        QVariantList { QVariantMap { { "identifier", "0" }, { "displayString", "0" } } } },
                    { QStringLiteral("theme"), theme }
                };
                // The view is built once and rendered eight times; scheme and direction reach it
                // only through the environment, and the scale only through the renderer.
                const WKView view = provider.view({ day.date, configuration }, family);
                for (ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark }) {
                    for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                        for (double scale : { 1.0, 2.0 }) {
                            ViewEnvironment environment;
                            environment.colorScheme = scheme;
                            environment.layoutDirection = direction;
                            const QString file
                                = QStringLiteral("widget-cal-%1-%2-theme%3-%4-%5@%6x.png")
                                      .arg(WidgetMetrics::name(family), QLatin1String(day.name))
                                      .arg(theme)
                                      .arg(scheme == ColorScheme::Dark ? "dark" : "light",
                                          direction == Qt::RightToLeft ? "rtl" : "ltr")
                                      .arg(int(scale));
                            WidgetFrame::render(view, family, environment, scale).save(dir.filePath(file));
                        }
                    }
                }
            }
        }
    }
}

} // namespace

void zvSnapshotWidgets(const QString& outDir)
{
    // Comes before the plug-ins are loaded and lasts until the function returns, so that building
    // and rendering the views both happen under this locale and zone.
    const ScopedLocaleAndTimeZone scope(QStringLiteral("en_US"), QStringLiteral("Europe/Paris"));
    // Saving an image does not create directories, so the folder has to exist before the first
    // picture.
    QDir().mkpath(outDir);
    const QDir dir(outDir);
    const WidgetPlugins plugins;
    for (const auto* provider : plugins.providers()) {
        const WidgetDescription description = provider->widgetDescription();
        // The calendar takes a month offset instead of cities and is shown on its own two dates.
        if (description.kind == calendarKind) {
            snapshotCalendar(*provider, dir);
            continue;
        }
        // Cities are found only under the name the widget's own intent uses, and the mini widget's
        // differs from the others'.
        const QString cityParameter = description.kind.endsWith(QLatin1String(".miniclocks"))
            ? QStringLiteral("miniclock")
            : QStringLiteral("clock");
        // The last part of the dotted kind, such as "miniclocks", keeps the files of different
        // widgets apart.
        const QString name = description.kind.section(QLatin1Char('.'), -1);
        for (WidgetFamily family : description.supportedFamilies) {
            for (int theme : { 1, 5, 8 }) {
                // The city count follows the size, so the mini widget is shown full, with 2, 4 or
                // 8 tiles. The other options stay the same in each picture; only the theme varies.
                const IntentValues configuration { { cityParameter,
                                                       cities(clocksShown(description.kind, family)) },
                    { QStringLiteral("theme"), theme }, { QStringLiteral("timeoptionformat"), 3 },
                    { QStringLiteral("complicationleft"), 2 }, { QStringLiteral("complicationright"), 3 },
                    { QStringLiteral("complicationbusinesshour"), 2 } };
                const WKView view = provider->view({ snapshotDate, configuration }, family);
                for (ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark }) {
                    for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                        for (double scale : { 1.0, 2.0 }) {
                            ViewEnvironment environment;
                            environment.colorScheme = scheme;
                            environment.layoutDirection = direction;
                            const QString file = QStringLiteral("widget-%1-%2-theme%3-%4-%5@%6x.png")
                                                     .arg(name, WidgetMetrics::name(family))
                                                     .arg(theme)
                                                     .arg(scheme == ColorScheme::Dark ? "dark" : "light",
                                                         direction == Qt::RightToLeft ? "rtl" : "ltr")
                                                     .arg(int(scale));
                            WidgetFrame::render(view, family, environment, scale).save(dir.filePath(file));
                        }
                    }
                }
            }
        }
    }
}
