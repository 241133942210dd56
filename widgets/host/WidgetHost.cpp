#include "WidgetHost.h"

#include "DesktopWindowHints.h"
#include "WidgetConfigurationDialog.h"
#include "WidgetGallery.h"
#include "WidgetWindow.h"
#include "platform/core/SystemEvents.h"
#include "platform/widgetkit/IntentValuesRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>
#include <algorithm>
#include <cstdio>

namespace widgethost {

WidgetHost::WidgetHost(QObject* parent)
    : QObject(parent)
{
    for (const auto& error : m_plugins.errors())
        std::fprintf(stderr, "zonavia-widgets: %s\n", qPrintable(error));
    auto& events = platform::SystemEvents::sharedInstance();
    connect(&events, &platform::SystemEvents::clockDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::timeZoneDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::localeDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::didWake, this, &WidgetHost::reloadAll);
}

WidgetHost::~WidgetHost() = default;

int WidgetHost::start()
{
    for (auto instance : m_store.load()) {
        const auto* provider = m_plugins.provider(instance.kind);
        if (!provider)
            continue; // a widget whose plug-in is gone stays in the file for when it comes back
        if (const auto* handler = m_plugins.intentsHandler(provider->widgetDescription().intentName))
            instance.configuration
                = platform::IntentValuesRules::normalized(*handler, instance.configuration, instance.family);
        show(instance);
    }
    return int(m_windows.size());
}

QList<WidgetWindow*> WidgetHost::windows() const
{
    QList<WidgetWindow*> list;
    for (const auto& window : m_windows)
        list.append(window.get());
    return list;
}

WidgetWindow* WidgetHost::show(const platform::WidgetInstance& instance)
{
    auto window = std::make_unique<WidgetWindow>(m_plugins.provider(instance.kind), instance);
    connect(window.get(), &WidgetWindow::moved, this, &WidgetHost::save);
    connect(window.get(), &WidgetWindow::editRequested, this, &WidgetHost::edit);
    connect(window.get(), &WidgetWindow::removeRequested, this, &WidgetHost::remove);
    connect(window.get(), &WidgetWindow::galleryRequested, this, &WidgetHost::showGallery);
    window->show();
    DesktopWindowHints::applyAfterShow(window.get());
    m_windows.push_back(std::move(window));
    return m_windows.back().get();
}

void WidgetHost::showGallery()
{
    auto* gallery = new WidgetGallery(m_plugins);
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery, &WidgetGallery::widgetChosen, this, &WidgetHost::addWidget);
    gallery->show();
}

void WidgetHost::addWidget(const QString& kind, platform::WidgetFamily family)
{
    const auto* provider = m_plugins.provider(kind);
    if (!provider)
        return;
    platform::WidgetInstance instance;
    instance.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    instance.kind = kind;
    instance.family = family;
    if (const auto* handler = m_plugins.intentsHandler(provider->widgetDescription().intentName))
        instance.configuration = platform::IntentValuesRules::defaultValues(*handler, family);
    // New widgets cascade from the top left of the screen.
    const QRect area = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 800, 600);
    const int step = int(m_windows.size() % 8) * 24;
    instance.position = area.topLeft() + QPoint(40 + step, 40 + step);
    show(instance);
    save();
    edit(instance.identifier);
}

void WidgetHost::edit(const QString& identifier)
{
    WidgetWindow* window = windowOf(identifier);
    if (!window)
        return;
    const auto* provider = m_plugins.provider(window->instance().kind);
    const auto* handler
        = provider ? m_plugins.intentsHandler(provider->widgetDescription().intentName) : nullptr;
    if (!handler)
        return;
    auto* dialog = new WidgetConfigurationDialog(
        *handler, window->instance().configuration, window->instance().family);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<WidgetWindow> target(window);
    connect(dialog, &QDialog::accepted, this, [this, dialog, target] {
        if (!target)
            return;
        target->setConfiguration(dialog->values());
        save();
    });
    dialog->show();
}

void WidgetHost::remove(const QString& identifier)
{
    // The request comes from the window's own menu: it goes once control has left it.
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
        [&](const auto& window) { return window->instance().identifier == identifier; });
    if (it == m_windows.end())
        return;
    WidgetWindow* window = it->release();
    m_windows.erase(it);
    window->hide();
    window->deleteLater();
    save();
}

void WidgetHost::save()
{
    // Instances whose plug-in is missing stay as they were.
    QList<platform::WidgetInstance> instances;
    for (const auto& stored : m_store.load())
        if (!m_plugins.provider(stored.kind))
            instances.append(stored);
    for (const auto& window : m_windows)
        instances.append(window->instance());
    if (!m_store.save(instances))
        std::fprintf(
            stderr, "zonavia-widgets: the widgets could not be saved to %s\n", qPrintable(m_store.path()));
}

void WidgetHost::reloadAll()
{
    for (const auto& window : m_windows)
        window->reload();
}

WidgetWindow* WidgetHost::windowOf(const QString& identifier) const
{
    for (const auto& window : m_windows)
        if (window->instance().identifier == identifier)
            return window.get();
    return nullptr;
}

} // namespace widgethost
