/*
 * Runs the desktop widgets: it loads the stored instances, gives them windows and writes them back
 * after changes. start() puts the shown widgets in m_windows and the rest in m_keptAsTheyAre;
 * save() joins both again, so neither group drops out of the file. Requests from a window come
 * back as signals, and edits and removals find their window by identifier. start() must run before
 * anything saves, because it decides in m_canSave whether the file may be written.
 */
#include "widgets/host/WidgetHost.h"

#include "platform/core/SystemAppearance.h"
#include "platform/core/SystemEvents.h"
#include "platform/ui/notifications/UserNotificationCenter.h"
#include "platform/widgetkit/IntentValuesRules.h"
#include "widgets/host/DesktopWindowHints.h"
#include "widgets/host/ScreenPlacement.h"
#include "widgets/host/WidgetConfigurationDialog.h"
#include "widgets/host/WidgetGallery.h"
#include "widgets/host/WidgetMenus.h"
#include "widgets/host/WidgetWindow.h"

#include <QCoreApplication>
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
    // A clock, zone or locale change, or waking from sleep, can make what the windows show out of
    // date, so each of these events reloads them all.
    connect(&events, &platform::SystemEvents::clockDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::timeZoneDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::localeDidChange, this, &WidgetHost::reloadAll);
    connect(&events, &platform::SystemEvents::didWake, this, &WidgetHost::reloadAll);
}

WidgetHost::~WidgetHost() = default;

// Returns the number of windows shown. An instance to be shown is first moved onto a screen and
// its configuration normalized; this works on a copy and start() does not save, so the corrected
// values reach the file with a later save.
int WidgetHost::start()
{
    const platform::WidgetInstanceStore::Loaded loaded = m_store.read();
    // A file that can be neither read nor moved aside is never written over.
    m_canSave = loaded.status != platform::WidgetInstanceStore::Status::Unusable;
    if (loaded.status == platform::WidgetInstanceStore::Status::DamagedKeptAside)
        tellUser(QStringLiteral("Your widgets file was damaged"),
            QStringLiteral("It was kept as %1; Zonavia starts a new one.").arg(loaded.damagedCopy));
    else if (!m_canSave)
        tellUser(QStringLiteral("Your widgets file cannot be read"),
            QStringLiteral("%1 is left as it is, and changes to the widgets are not saved.")
                .arg(m_store.path()));
    int notShown = 0;
    for (auto instance : loaded.instances) {
        const auto* provider = m_plugins.provider(instance.kind);
        if (!provider || int(m_windows.size()) >= kMaximumShownWidgets) {
            // A widget whose plug-in is gone stays in the file for when it comes back; so do
            // widgets past what any desktop can show, which would only keep the processor busy.
            notShown += provider ? 1 : 0;
            m_keptAsTheyAre.append(instance);
            continue;
        }
        instance.position
            = ScreenPlacement::clamped(instance.position, platform::WidgetMetrics::size(instance.family).toSize());
        if (const auto* handler = m_plugins.intentsHandler(provider->widgetDescription().intentName))
            instance.configuration
                = platform::IntentValuesRules::normalized(*handler, instance.configuration, instance.family);
        show(instance);
    }
    if (notShown > 0)
        std::fprintf(stderr, "zonavia-widgets: %d widgets past the first %d are kept in %s but not shown\n",
            notShown, kMaximumShownWidgets, qPrintable(m_store.path()));
    return int(m_windows.size());
}

QList<WidgetWindow*> WidgetHost::windows() const
{
    // The pointers are borrowed: m_windows owns the windows until they are removed.
    QList<WidgetWindow*> list;
    for (const auto& window : m_windows)
        list.append(window.get());
    return list;
}

// The kind must have a provider, which both callers check first. The signals are connected before
// the window is shown, and the window hints follow show(), since they are requests about a window
// already shown. Ownership then moves into m_windows; the returned pointer does not own.
WidgetWindow* WidgetHost::show(const platform::WidgetInstance& instance)
{
    auto window = std::make_unique<WidgetWindow>(m_plugins.provider(instance.kind), instance);
    connect(window.get(), &WidgetWindow::moved, this, &WidgetHost::save);
    connect(window.get(), &WidgetWindow::editRequested, this, &WidgetHost::edit);
    connect(window.get(), &WidgetWindow::removeRequested, this, &WidgetHost::remove);
    connect(window.get(), &WidgetWindow::galleryRequested, this, &WidgetHost::showGallery);
    connect(window.get(), &WidgetWindow::quitRequested, this, &WidgetHost::quit);
    window->show();
    DesktopWindowHints::applyAfterShow(window.get());
    m_windows.push_back(std::move(window));
    return m_windows.back().get();
}

void WidgetHost::showGallery()
{
    auto* gallery = new WidgetGallery(m_plugins);
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    WidgetMenus::applyScheme(gallery,
        platform::SystemAppearance::isDark() ? platform::ColorScheme::Dark : platform::ColorScheme::Light);
    connect(gallery, &WidgetGallery::widgetChosen, this, &WidgetHost::addWidget);
    gallery->show();
}

// The order matters: the position is worked out while the new widget is not yet among the taken
// places, show() adds it to m_windows, save() then includes it, and edit() can find it by its
// identifier. A kind without a provider adds nothing.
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
        instance.configuration
            = WidgetGallery::previewConfiguration(*handler, family, WidgetGallery::userClockPlaces());
    instance.position = freePosition(platform::WidgetMetrics::size(family).toSize());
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
    // The dialog and its pop-up lists look like the widget they edit.
    WidgetMenus::applyScheme(dialog, window->colorScheme());
    // The dialog does not block, so the widget can be removed while it is open; the guarded
    // pointer turns null once the window is deleted, and the accepted values are dropped.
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
    // Released first, as erasing an owning entry would delete the window at once, while its signal
    // is still being handled. deleteLater leaves that to the event loop, and save() no longer sees
    // the widget.
    WidgetWindow* window = it->release();
    m_windows.erase(it);
    window->hide();
    window->deleteLater();
    save();
}

QPoint WidgetHost::freePosition(QSize size) const
{
    const QRect area = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 800, 600);
    QList<QRect> taken;
    for (const auto& window : m_windows)
        taken.append(QRect(window->instance().position, window->size()));
    return freePosition(area, size, taken);
}

QPoint WidgetHost::freePosition(const QRect& area, QSize size, const QList<QRect>& taken)
{
    // New widgets fill the screen from its top left, column by column, on a grid of their own
    // size with a margin, and take the first place where no widget lies.
    constexpr int margin = 24;
    const QRect usable = area.adjusted(margin, margin, -margin, -margin);
    const int stepX = size.width() + margin / 2;
    const int stepY = size.height() + margin / 2;
    // Widened by 6 on each side, a widget stays clear of its neighbour a full step away, which
    // leaves 12 between them.
    const QMargins gap(margin / 4, margin / 4, margin / 4, margin / 4);
    // Candidates advance by half a step. On an area of 800 by 600 from 0, 0 with widgets of 200 by
    // 200, x and y start at 24 and grow by 106: with one widget at 24, 24, the place at 24, 130
    // overlaps it and the next, 24, 236, is taken. The 1 is added because QRect's right and bottom
    // name the last pixel inside.
    for (int x = usable.left(); x + size.width() <= usable.right() + 1; x += stepX / 2)
        for (int y = usable.top(); y + size.height() <= usable.bottom() + 1; y += stepY / 2) {
            const QRect candidate(QPoint(x, y), size);
            if (std::none_of(taken.begin(), taken.end(),
                    [&](const QRect& other) { return other.marginsAdded(gap).intersects(candidate); }))
                return candidate.topLeft();
        }
    // A screen full of widgets: cascade over them from the top left.
    const int step = int(taken.size() % 8) * 24;
    // The offset starts over after eight: ten taken places give 10 % 8 = 2, so 48 each way.
    return usable.topLeft() + QPoint(step, step);
}

void WidgetHost::quit()
{
    // The widgets stay in the file as they are: they come back at the next start.
    save();
    QCoreApplication::quit();
}

void WidgetHost::tellUser(const QString& title, const QString& text)
{
    platform::UserNotification notification;
    notification.identifier = QStringLiteral("com.korvane.zonavia.widgets.file");
    notification.title = title;
    notification.subtitle = text;
    platform::UserNotificationCenter::shared().deliver(notification);
}

// Writes the full list, so the kept instances, including those past the display limit, have to be
// in it to stay in the file. A failed save is only logged, and the windows stay as they are.
void WidgetHost::save()
{
    if (!m_canSave)
        return;
    // Instances whose plug-in is missing stay as they were.
    QList<platform::WidgetInstance> instances = m_keptAsTheyAre;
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

// Null when no window has the identifier, as after a removal; edit() then does nothing.
WidgetWindow* WidgetHost::windowOf(const QString& identifier) const
{
    for (const auto& window : m_windows)
        if (window->instance().identifier == identifier)
            return window.get();
    return nullptr;
}

} // namespace widgethost
