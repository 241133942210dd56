#pragma once

#include "widgets/clocks-common/ClockIntentHandler.h"

#include <QObject>

namespace clocksintent {

// The intents plug-in of the clocks widget: answers the city options and the default city of
// its configuration.
class IntentHandler final : public QObject, public clockwidgets::ClockIntentHandler {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_INTENTS_HANDLER_IID FILE "clocks-intent.json")
    Q_INTERFACES(platform::IntentsHandler)

public:
    IntentHandler();
    // Every intent is handled by the handler itself.
    IntentHandler* handlerForIntent(const QString& intentName)
    {
        Q_UNUSED(intentName);
        return this;
    }
    void provideClockOptionsCollectionForSelectClocksWithCompletion(const platform::IntentValues& intent,
        const std::function<void(const QList<platform::IntentObject>&, const QString&)>& completion) const
    {
        provideOptions(QStringLiteral("clock"), intent, completion);
    }
    QList<platform::IntentObject> defaultClockForSelectClocks(const platform::IntentValues& intent) const
    {
        return defaultObjects(QStringLiteral("clock"), intent);
    }
};

} // namespace clocksintent
