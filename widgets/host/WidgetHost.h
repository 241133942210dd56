#pragma once

#include "platform/widgetkit/WidgetInstanceStore.h"
#include "platform/widgetkit/WidgetPlugins.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

namespace widgethost {

class WidgetWindow;

// Puts every stored widget instance on the desktop (wholly on a screen), adds new ones from the
// gallery, edits them with their intents' configuration dialog, remembers where they were
// dragged, and has every
// widget ask again for its timeline when the clock, the time zone or the locale changed or the
// machine woke.
class WidgetHost final : public QObject {
    Q_OBJECT

public:
    // More than a large desktop holds; the rest stay in the file without windows.
    static constexpr int kMaximumShownWidgets = 256;

    explicit WidgetHost(QObject* parent = nullptr);
    ~WidgetHost() override;

    // Shows the stored widgets; answers how many there are.
    int start();
    void showGallery();
    const platform::WidgetPlugins& plugins() const { return m_plugins; }
    QList<WidgetWindow*> windows() const;
    // The first place in the area, from its top left, where a widget of the size overlaps none
    // of the places taken; a cascade when the area is full.
    static QPoint freePosition(const QRect& area, QSize size, const QList<QRect>& taken);

private:
    void addWidget(const QString& kind, platform::WidgetFamily family);
    WidgetWindow* show(const platform::WidgetInstance& instance);
    void edit(const QString& identifier);
    void remove(const QString& identifier);
    void save();
    void reloadAll();
    QPoint freePosition(QSize size) const;
    void quit();
    static void tellUser(const QString& title, const QString& text);
    WidgetWindow* windowOf(const QString& identifier) const;

    platform::WidgetPlugins m_plugins;
    platform::WidgetInstanceStore m_store;
    QList<platform::WidgetInstance> m_keptAsTheyAre; // in the file, not on the desktop
    bool m_canSave = true;
    // Top-level windows have no QObject parent; the host owns them.
    std::vector<std::unique_ptr<WidgetWindow>> m_windows;
};

} // namespace widgethost
