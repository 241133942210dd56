#pragma once

#include "platform/widgetkit/Timeline.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>
#include <functional>
#include <optional>

namespace platform {

// An object the user picks from an option list; stored in an intent as a map with these keys.
struct IntentObject {
    QString identifier;
    QString displayString;

    QVariantMap toVariant() const
    {
        return { { QStringLiteral("identifier"), identifier },
            { QStringLiteral("displayString"), displayString } };
    }
    static IntentObject fromVariant(const QVariant& value)
    {
        const QVariantMap map = value.toMap();
        return { map.value(QStringLiteral("identifier")).toString(),
            map.value(QStringLiteral("displayString")).toString() };
    }
    bool operator==(const IntentObject&) const = default;
};

// A place the user keeps a world clock for in the main program.
struct UserClockPlace {
    QString city;
    QString countryCode;
    QString timeZone;
};

struct EnumerationCase {
    int value = 0;
    QString title;
};

// One parameter of a configuration intent as the host's configuration dialog shows it.
struct IntentParameter {
    enum class Kind { ObjectList, Enumeration };
    QString name;
    QString title;
    Kind kind = Kind::Enumeration;
    QList<EnumerationCase> cases; // the enumeration's schema: every value it can hold
    int defaultValue = 0; // for an enumeration; object lists ask the handler
};

// An intents plug-in: the parameters of one configuration intent, the options of its object
// lists and their defaults.
class IntentsHandler {
public:
    virtual ~IntentsHandler() = default;
    virtual QString intentName() const = 0;
    virtual QList<IntentParameter> parameters() const = 0;
    // Calls the completion once with the options (or an error text and no options).
    virtual void provideOptions(const QString& parameter, const IntentValues& intent,
        const std::function<void(const QList<IntentObject>&, const QString& error)>& completion) const = 0;
    virtual QList<IntentObject> defaultObjects(
        const QString& parameter, const IntentValues& intent) const = 0;
    // How many objects a list parameter holds in a family; -1 for no limit.
    virtual int maximumCount(const QString& parameter, WidgetFamily family) const
    {
        Q_UNUSED(parameter);
        Q_UNUSED(family);
        return -1;
    }
    // The option of a list parameter that stands for the user's clock of a place: one that keeps
    // the place's time zone, never another zone's. None when no option does.
    virtual std::optional<IntentObject> objectForPlace(const QString& parameter, const UserClockPlace& place) const
    {
        Q_UNUSED(parameter);
        Q_UNUSED(place);
        return std::nullopt;
    }
};

} // namespace platform

#define ZV_INTENTS_HANDLER_IID "com.korvane.zonavia.IntentsHandler/2"
Q_DECLARE_INTERFACE(platform::IntentsHandler, ZV_INTENTS_HANDLER_IID)
