#pragma once

#include "widgets/clocks-common/ClockIntentHandler.h"

#include <QObject>

namespace miniclocksintent {

// The intents plug-in of the mini-clocks widget: answers the city options and the default city of
// its configuration.
class MiniIntentHandler final : public QObject, public clockwidgets::ClockIntentHandler {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_INTENTS_HANDLER_IID FILE "mini-clocks-intent.json")
    Q_INTERFACES(platform::IntentsHandler)

public:
    MiniIntentHandler();
    // Every intent is handled by the handler itself.
    MiniIntentHandler* handlerForIntent(const QString& intentName)
    {
        Q_UNUSED(intentName);
        return this;
    }
    void provideMiniclockOptionsCollectionForSelectMiniClocksWithCompletion(
        const platform::IntentValues& intent,
        const std::function<void(const QList<platform::IntentObject>&, const QString&)>& completion) const
    {
        provideOptions(QStringLiteral("miniclock"), intent, completion);
    }
    QList<platform::IntentObject> defaultMiniclockForSelectMiniClocks(
        const platform::IntentValues& intent) const
    {
        return defaultObjects(QStringLiteral("miniclock"), intent);
    }
};

} // namespace miniclocksintent
