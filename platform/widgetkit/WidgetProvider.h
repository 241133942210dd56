#pragma once

#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/WKView.h"

#include <QList>
#include <QString>
#include <QtPlugin>
#include <functional>

namespace platform {

// What the host shows of a widget in its gallery and how it finds the matching intents plug-in.
struct WidgetDescription {
    QString kind;
    QString displayName;
    QString description;
    QList<WidgetFamily> supportedFamilies;
    QString intentName; // the configuration intent, answered by the intents plug-in of that name
};

// A widget plug-in: answers timelines for a configuration and the view of one entry. Completions
// are called before the operation returns or later on the main thread, exactly once.
class WidgetProvider {
public:
    virtual ~WidgetProvider() = default;
    virtual WidgetDescription widgetDescription() const = 0;
    virtual TimelineEntry placeholder(const TimelineContext& context) const = 0;
    virtual void getSnapshot(const IntentValues& configuration, const TimelineContext& context,
        const std::function<void(const TimelineEntry&)>& completion) const = 0;
    virtual void getTimeline(const IntentValues& configuration, const TimelineContext& context,
        const std::function<void(const Timeline&)>& completion) const = 0;
    // The content of an entry in a family; the empty view for a family the widget does not draw.
    virtual WKView view(const TimelineEntry& entry, WidgetFamily family) const = 0;
    // The finest unit of time, in seconds, that the views show: entries within one such whole unit
    // of the shown one look as it does, and the host neither wakes for them nor draws them (a clock
    // showing minutes answers 60). 0, the default: every entry is drawn.
    virtual double shownTimeUnit() const { return 0; }
};

} // namespace platform

#define ZV_WIDGET_PROVIDER_IID "com.korvane.zonavia.WidgetProvider/1"
Q_DECLARE_INTERFACE(platform::WidgetProvider, ZV_WIDGET_PROVIDER_IID)
