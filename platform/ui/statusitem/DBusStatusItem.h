#pragma once

#include "platform/ui/statusitem/SniTypes.h"
#include "platform/ui/statusitem/StatusItem.h"

#include <QDBusConnection>
#include <QPointer>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace platform {

class DBusMenuExporter;
class StatusNotifierItemAdaptor;
class StatusStripWindow;

// The status item on a freedesktop panel: an org.kde.StatusNotifierItem object of our own,
// registered with the org.kde.StatusNotifierWatcher of the session bus and registered again when
// the watcher restarts. While no watcher is there (plain X11 window managers, desktops without a
// tray host) the content widget is shown in a small strip window at the top of the screen instead,
// and moves back into the panel as soon as a watcher appears. The desktop's tray icon class is not
// used: it does not say where the click was.
class DBusStatusItem final : public StatusItem {
    Q_OBJECT
public:
    enum class Click { Primary, Secondary, Context };

    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* watcherPath = "/StatusNotifierWatcher";
    static constexpr const char* watcherInterface = "org.kde.StatusNotifierWatcher";
    static constexpr const char* itemPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";

    explicit DBusStatusItem(const QString& itemId, const QDBusConnection& bus = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);
    ~DBusStatusItem() override;
    // An item on a session-bus connection of its own, closed with the item: a program shows
    // several items this way, each under the standard object paths of its own connection.
    static std::unique_ptr<DBusStatusItem> onOwnConnection(const QString& itemId);

    void setIcon(const QList<QImage>& images) override;
    void setMenu(QMenu* menu) override;
    void setToolTip(const QString& title, const QString& text) override;
    void setTitle(const QString& title) override;
    void setContentWidget(QWidget* widget) override;
    bool isInPanel() const override { return m_inPanel; }
    QRect itemFrame() const override;
    // Where a panel keeps its tray items, as a 1 by 1 rectangle: the edge of `screen` that its
    // free area (`available`, what the panels' struts leave) gives up most, at the end tray items
    // take (the right end of a top or bottom panel, the bottom end of a side panel), on the free
    // side of that edge. Null when the free area is the whole screen.
    static QRect trayPlace(const QRect& screen, const QRect& available);

    // The bus name the item is published under, "org.kde.StatusNotifierItem-<pid>-<n>".
    QString serviceName() const { return m_serviceName; }
    QString itemId() const { return m_itemId; }
    QString title() const { return m_title; }
    SniPixmapList iconPixmaps() const;
    SniToolTip toolTip() const;
    // Where the menu is exported; empty while the item has none.
    QString menuObjectPath() const;
    DBusMenuExporter* menuExporter() const { return m_menuExporter.get(); }
    // The strip window shown while no panel host is there; null otherwise.
    QWidget* stripWindow() const;
    // Where the strip window goes (the user's last position), and its moves.
    void setStripPosition(const std::optional<QPoint>& position);
    // How many times a new icon was announced on the bus.
    int iconAnnouncements() const { return m_iconAnnouncements; }

    // Called by the bus adaptor.
    void hostClicked(Click click, const QPoint& screenPoint);

signals:
    void stripMoved(const QPoint& position);

private:
    void registerWithWatcher();
    void watcherGone();
    void setInPanel(bool inPanel);
    void updateStrip();

    QDBusConnection m_bus;
    QString m_itemId;
    QString m_serviceName;
    bool m_exported = false;
    bool m_inPanel = false;
    // Hosts find items through the watcher: until it has taken the item, no one reads its
    // properties, and a host that takes it later reads them all.
    bool announces() const { return m_exported && m_inPanel; }
    StatusNotifierItemAdaptor* m_adaptor = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr;
    QList<QImage> m_icons;
    std::unique_ptr<DBusMenuExporter> m_menuExporter;
    QString m_toolTipTitle;
    QString m_toolTipText;
    QString m_title;
    QPointer<QWidget> m_content;
    std::unique_ptr<StatusStripWindow> m_strip;
    QRect m_lastClickFrame;
    int m_iconAnnouncements = 0;
    std::optional<QPoint> m_stripPosition;
    QString m_ownConnection; // the name of the connection opened for this item alone
};

} // namespace platform
