#pragma once

#include "platform/widgetkit/IntentsHandler.h"
#include "platform/widgetkit/WidgetProvider.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QPluginLoader;

namespace platform {

// The widget and intents plug-ins found in a folder (the bundle's plug-in folder by default).
// Plug-ins stay loaded for the life of this object.
class WidgetPlugins {
public:
    explicit WidgetPlugins(const QString& folder = {});
    ~WidgetPlugins();
    WidgetPlugins(const WidgetPlugins&) = delete;
    WidgetPlugins& operator=(const WidgetPlugins&) = delete;

    QList<const WidgetProvider*> providers() const { return m_providers; }
    const WidgetProvider* provider(const QString& kind) const;
    const IntentsHandler* intentsHandler(const QString& intentName) const;
    QStringList errors() const { return m_errors; }

private:
    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
    QList<const WidgetProvider*> m_providers;
    QList<const IntentsHandler*> m_handlers;
    QStringList m_errors;
};

} // namespace platform
