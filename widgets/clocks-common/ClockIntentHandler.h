#pragma once

#include "platform/widgetkit/IntentsHandler.h"
#include "widgets/clocks-common/CityInfo.h"

#include <QHash>
#include <array>

namespace clockwidgets {

// The intent handler shared by the clock widgets and their intents plug-ins: the city option
// list from the cities database, the default city "OS Time" and the enumerations' schemas.
class ClockIntentHandler : public platform::IntentsHandler {
public:
    struct Settings {
        QString intentName;
        QString cityParameter;
        bool lowerComplications = true;
        // How many cities the small, medium and large widget show; the list is capped there.
        std::array<int, 3> maximumCities { -1, -1, -1 };
    };
    explicit ClockIntentHandler(Settings settings)
        : m_settings(std::move(settings))
    {
    }

    QString intentName() const override { return m_settings.intentName; }
    QList<platform::IntentParameter> parameters() const override;
    void provideOptions(const QString& parameter, const platform::IntentValues& intent,
        const std::function<void(const QList<platform::IntentObject>&, const QString&)>& completion)
        const override;
    QList<platform::IntentObject> defaultObjects(
        const QString& parameter, const platform::IntentValues& intent) const override;
    int maximumCount(const QString& parameter, platform::WidgetFamily family) const override;
    std::optional<platform::IntentObject> objectForPlace(
        const QString& parameter, const platform::UserClockPlace& place) const override;

    // Every key of the database, sorted by Unicode scalar values of the composed text.
    static QList<platform::IntentObject> cityOptions();
    static QList<platform::IntentObject> defaultCities();
    // The database's city in the place's time zone: the one of the place's name and country,
    // else of its name, else of its country, else the first by key.
    static std::optional<QString> cityKeyForPlace(
        const QHash<QString, CityInfo>& dataBase, const platform::UserClockPlace& place);
    // Compares by code points of the canonically composed forms, case distinguished.
    static bool codePointLess(const QString& a, const QString& b);

private:
    Settings m_settings;
};

} // namespace clockwidgets
