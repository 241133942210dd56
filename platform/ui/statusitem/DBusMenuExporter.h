#pragma once

#include "platform/ui/statusitem/DBusMenuTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace platform {

// A QMenu offered to the desktop's panel over com.canonical.dbusmenu, the menu a status item names
// in its Menu property: the panel draws it, and a click on one of its items triggers our QAction.
// Titles, separators, check marks, enabled and visible states follow the actions; every change of
// the menu is announced once as a new layout revision. Main thread only.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    static constexpr const char* interfaceName = "com.canonical.dbusmenu";
    static constexpr const char* unknownIdError = "com.canonical.dbusmenu.Error.UnknownId";
    // The most events (or menus) one group call may carry.
    static constexpr int kMaximumEventsPerGroup = 256;

    // Exports `menu` (not owned) at `path` of `bus`; nothing is exported when the bus is not there.
    DBusMenuExporter(QMenu* menu, const QString& path, const QDBusConnection& bus, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    bool isExported() const { return m_exported; }
    QString path() const { return m_path; }
    uint revision() const { return m_revision; }
    // The id an action travels under (0 is the menu itself); -1 for an action not in the menu.
    int idForAction(const QAction* action) const;

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The layout below `parentId`, `depth` levels deep (-1: all), with the named properties (all
    // when the list is empty).
    DBusMenuLayoutItem layoutFor(int parentId, int depth, const QStringList& names);
    // The properties of one action as the panel reads them.
    static QVariantMap propertiesOf(const QAction* action);

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
        platform::DBusMenuLayoutItem& layout);
    platform::DBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const platform::DBusMenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void ItemsPropertiesUpdated(
        const platform::DBusMenuItemPropertiesList& updatedProps, const platform::DBusMenuItemKeysList& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idFor(QAction* action);
    QAction* actionFor(int id) const;
    QMenu* menuFor(int id) const;
    void watch(QMenu* menu);
    void scheduleLayoutUpdate();
    // Runs an item's event; answers false for an unknown id.
    bool handleEvent(int id, const QString& eventId);

    QPointer<QMenu> m_menu;
    QString m_path;
    QDBusConnection m_bus;
    bool m_exported = false;
    uint m_revision = 1;
    bool m_updatePending = false;
    int m_nextId = 1;
    QHash<const QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
};

} // namespace platform
