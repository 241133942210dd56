#pragma once

#include "platform/widgetkit/Timeline.h"

#include <QList>
#include <QString>
#include <optional>

namespace clockwidgets {

// A city picked in a clock widget's configuration: a key of the cities database, or "OS Time".
struct CityCharacter {
    std::optional<QString> identifier;
    QString displayString;
};

// The colour themes of a configuration by their stored number; the first two leave the colours to
// the host.
enum class ClockTheme { unknown = 0, system, white, graphite, slate, black, pink, red, sand, purple, sky };

// The configuration intent of a clock widget, read from the host's intent values. The three
// widgets' intents differ only in the name of their city list ("clock" or "miniclock").
struct ClockIntent {
    std::optional<QList<CityCharacter>> clock;
    int timeoptionformat = 0;
    int complicationleft = 0;
    int complicationright = 0;
    int complicationbusinesshour = 0;
    int theme = 0;

    // Enumeration values outside their sets read as 0, as an intent cannot hold them.
    static ClockIntent fromValues(const platform::IntentValues& values, const QString& cityParameter);
    static bool isTimeformat(int value) { return value >= 0 && value <= 4; }
    static bool isComplicationbottom(int value)
    {
        return value == 0 || value == 1 || value == 2 || value == 3 || value == 5
            || (value >= 8 && value <= 20);
    }
    static bool isComplicationled(int value) { return value >= 0 && value <= 2; }
    static bool isTheme(int value) { return value >= int(ClockTheme::unknown) && value <= int(ClockTheme::sky); }

    qsizetype numberOfClocks() const { return clock ? clock->size() : 0; }
    std::optional<QString> clockIdentifierAt(qsizetype index) const;
};

} // namespace clockwidgets
