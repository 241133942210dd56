/*
 * Loads the shared libraries of a folder once, in the constructor, and sorts their root objects by
 * the interfaces they implement. Lookups then walk those lists and ask each plug-in for its kind
 * or intent name.
 */
#include "platform/widgetkit/WidgetPlugins.h"

#include "platform/core/Bundle.h"

#include <QDir>
#include <QPluginLoader>

namespace platform {

WidgetPlugins::WidgetPlugins(const QString& folder)
{
    const QDir dir(folder.isEmpty() ? Bundle::pluginFolder() : folder);
    // Sorting by name fixes the order of the lists, so when two plug-ins answer to the same kind
    // or intent, the one whose file name sorts first is found.
    for (const auto& name : dir.entryList({ QStringLiteral("*.so") }, QDir::Files, QDir::Name)) {
        auto loader = std::make_unique<QPluginLoader>(dir.filePath(name));
        QObject* instance = loader->instance();
        if (!instance) {
            m_errors.append(loader->errorString());
            continue;
        }
        const auto* provider = qobject_cast<WidgetProvider*>(instance);
        const auto* handler = qobject_cast<IntentsHandler*>(instance);
        // One object may implement both interfaces and then lands in both lists. A library with
        // neither is dropped without an entry in m_errors.
        if (provider)
            m_providers.append(provider);
        if (handler)
            m_handlers.append(handler);
        if (provider || handler)
            m_loaders.push_back(std::move(loader));
    }
}

// Defined here because destroying the unique_ptrs needs the full QPluginLoader type, which the
// header only declares.
WidgetPlugins::~WidgetPlugins() = default;

const WidgetProvider* WidgetPlugins::provider(const QString& kind) const
{
    // The pointer belongs to the plug-in, so it must not be used beyond the life of this object.
    for (const auto* provider : m_providers)
        if (provider->widgetDescription().kind == kind)
            return provider;
    return nullptr;
}

const IntentsHandler* WidgetPlugins::intentsHandler(const QString& intentName) const
{
    for (const auto* handler : m_handlers)
        if (handler->intentName() == intentName)
            return handler;
    return nullptr;
}

} // namespace platform
