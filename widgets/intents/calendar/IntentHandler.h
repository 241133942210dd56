#pragma once

#include "platform/widgetkit/IntentsHandler.h"

#include <QObject>

namespace calendarintent {

// The intents plug-in of the calendar widget: the month-offset options (-12 to 12) and their
// default, and the theme's schema.
class IntentHandler final : public QObject, public platform::IntentsHandler {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_INTENTS_HANDLER_IID FILE "calendar-intent.json")
    Q_INTERFACES(platform::IntentsHandler)

public:
    static constexpr int minimumOffset = -12;
    static constexpr int maximumOffset = 12;

    // Every intent is handled by the handler itself.
    IntentHandler* handlerForIntent(const QString& intentName)
    {
        Q_UNUSED(intentName);
        return this;
    }
    void provideMonthoffsetOptionsCollectionForSelectCalendarOffsetWithCompletion(
        const platform::IntentValues& intent,
        const std::function<void(const QList<platform::IntentObject>&, const QString&)>& completion) const
    {
        provideOptions(QStringLiteral("monthoffset"), intent, completion);
    }
    platform::IntentObject defaultMonthoffsetForSelectCalendarOffset(
        const platform::IntentValues& intent) const
    {
        Q_UNUSED(intent);
        return defaultOffset();
    }

    QString intentName() const override { return QStringLiteral("SelectCalendarOffsetIntent"); }
    QList<platform::IntentParameter> parameters() const override;
    void provideOptions(const QString& parameter, const platform::IntentValues& intent,
        const std::function<void(const QList<platform::IntentObject>&, const QString&)>& completion)
        const override;
    QList<platform::IntentObject> defaultObjects(
        const QString& parameter, const platform::IntentValues& intent) const override;
    // One offset: the host keeps object parameters as lists.
    int maximumCount(const QString& parameter, platform::WidgetFamily family) const override;

    static QList<platform::IntentObject> offsetOptions();
    static platform::IntentObject defaultOffset();
};

} // namespace calendarintent
