#pragma once

#include "platform/core/Date.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace platform {

// The values of a widget's configuration intent: parameter name → value. A list of identified
// objects is a QVariantList of maps {"identifier", "displayString"}; an enumeration is an int.
using IntentValues = QVariantMap;

// One moment of a widget's timeline; the configuration is absent in a placeholder.
struct TimelineEntry {
    Date date;
    std::optional<IntentValues> configuration;
};

// When the host asks for the next timeline.
struct ReloadPolicy {
    enum class Kind { AtEnd, After, Never };
    Kind kind = Kind::AtEnd;
    Date date; // for After

    static ReloadPolicy atEnd() { return {}; }
    static ReloadPolicy after(Date date) { return { Kind::After, date }; }
    static ReloadPolicy never() { return { Kind::Never, {} }; }
};

struct Timeline {
    QList<TimelineEntry> entries;
    ReloadPolicy policy;
};

// What the host tells a provider about the request.
struct TimelineContext {
    WidgetFamily family = WidgetFamily::Small;
    QSizeF displaySize;
    bool isPreview = false;
};

} // namespace platform
