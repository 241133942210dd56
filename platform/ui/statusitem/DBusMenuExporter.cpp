/*
 * Publishes a QMenu tree on D-Bus and turns a panel's events back into action triggers. Actions
 * get their numbers while layoutFor walks the menus; the other calls resolve those numbers through
 * actionFor, with 0 standing for the root menu. Watched menus report changes to eventFilter, which
 * raises the revision and announces a new layout once per batch. Clicks run from the event loop,
 * after the D-Bus call has returned.
 */
#include "platform/ui/statusitem/DBusMenuExporter.h"

#include <QSet>

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

namespace platform {

namespace {

// Panels show '_' before the mnemonic letter where Qt uses '&'; a plain underscore is doubled.
QString dbusLabel(const QString& text)
{
    // "&Open" becomes "_Open", "A && B" becomes "A & B", and "a_b" becomes "a__b". The second '&'
    // of a pair is skipped so that it is not read as another mnemonic.
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            } else {
                label += QLatin1Char('_');
            }
        } else if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label;
}

QVariantMap filtered(const QVariantMap& properties, const QStringList& names)
{
    // An empty list of names asks for everything. Requested names the item does not have are left
    // out of the result.
    if (names.isEmpty())
        return properties;
    QVariantMap kept;
    for (const QString& name : names)
        if (properties.contains(name))
            kept.insert(name, properties.value(name));
    return kept;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QMenu* menu, const QString& path, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_path(path)
    , m_bus(bus)
{
    // The menu types must be known to D-Bus before the object that uses them in its calls is
    // registered.
    registerDBusMenuTypes();
    if (m_menu)
        watch(m_menu);
    if (m_bus.isConnected())
        m_exported = m_bus.registerObject(m_path, this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                | QDBusConnection::ExportAllProperties);
}

DBusMenuExporter::~DBusMenuExporter()
{
    // Registration can fail, for example when the path is taken; unregistering then would remove
    // another object.
    if (m_exported)
        m_bus.unregisterObject(m_path);
}

QString DBusMenuExporter::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

int DBusMenuExporter::idFor(QAction* action)
{
    auto found = m_ids.constFind(action);
    // An action keeps its number across layouts, so a panel can use ids from an earlier one.
    if (found != m_ids.constEnd())
        return *found;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    // The pointer serves only as a key here, since the action is already being destroyed. Without
    // the removal, a new action at the same address would inherit the old number.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        m_ids.remove(action);
        m_actions.remove(id);
    });
    // Numbering an action is also what puts its submenu under watch, so deeper menus are covered
    // as the layout reaches them.
    if (action->menu())
        watch(action->menu());
    return id;
}

int DBusMenuExporter::idForAction(const QAction* action) const
{
    // Only looks up: an action that has not been numbered gives -1 and stays unnumbered.
    return m_ids.value(action, -1);
}

QAction* DBusMenuExporter::actionFor(int id) const
{
    return m_actions.value(id).data();
}

QMenu* DBusMenuExporter::menuFor(int id) const
{
    if (id == 0)
        return m_menu.data();
    QAction* action = actionFor(id);
    return action ? action->menu() : nullptr;
}

void DBusMenuExporter::watch(QMenu* menu)
{
    menu->installEventFilter(this);
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        scheduleLayoutUpdate();
        break;
    default:
        break;
    }
    // The filter only observes; the menu still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::scheduleLayoutUpdate()
{
    // A menu rebuilt item by item is announced once.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a receiver schedules another update.
            // Ten items added in one go raise the revision by one.
            m_updatePending = false;
            ++m_revision;
            emit LayoutUpdated(m_revision, 0);
        },
        Qt::QueuedConnection);
}

QVariantMap DBusMenuExporter::propertiesOf(const QAction* action)
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), dbusLabel(action->text()));
        if (action->isCheckable()) {
            properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (action->menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    // Enabled and visible are the protocol's defaults, so they are written only when they differ.
    if (!action->isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        properties.insert(QStringLiteral("visible"), false);
    return properties;
}

DBusMenuLayoutItem DBusMenuExporter::layoutFor(int parentId, int depth, const QStringList& names)
{
    DBusMenuLayoutItem node;
    node.id = parentId;
    if (parentId == 0)
        node.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (QAction* action = actionFor(parentId))
        node.properties = filtered(propertiesOf(action), names);
    QMenu* menu = menuFor(parentId);
    // Depth 0 gives the item without its children, which a panel can ask for later.
    if (!menu || depth == 0)
        return node;
    for (QAction* child : menu->actions()) {
        // Numbered before the recursion, because layoutFor finds the action through its id.
        const int id = idFor(child);
        // Depth 1 yields the direct children, each built with depth 0. A negative depth stays -1
        // all the way down and yields the whole tree.
        node.children << layoutFor(id, depth < 0 ? -1 : depth - 1, names);
    }
    return node;
}

uint DBusMenuExporter::GetLayout(
    int parentId, int recursionDepth, const QStringList& propertyNames, DBusMenuLayoutItem& layout)
{
    if (parentId != 0 && !actionFor(parentId)) {
        // An error reply is possible only while serving a D-Bus call. A direct caller gets the
        // revision and an untouched layout.
        if (calledFromDBus())
            sendErrorReply(QString::fromLatin1(unknownIdError), QStringLiteral("no menu item %1").arg(parentId));
        return m_revision;
    }
    layout = layoutFor(parentId, recursionDepth, propertyNames);
    return m_revision;
}

DBusMenuItemPropertiesList DBusMenuExporter::GetGroupProperties(
    const QList<int>& ids, const QStringList& propertyNames)
{
    DBusMenuItemPropertiesList list;
    // Unknown ids are skipped without an error, so the answer can be shorter than the request.
    for (int id : ids) {
        if (id == 0) {
            list << DBusMenuItemProperties { 0, {} };
        } else if (QAction* action = actionFor(id)) {
            list << DBusMenuItemProperties { id, filtered(propertiesOf(action), propertyNames) };
        }
    }
    return list;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    QAction* action = actionFor(id);
    if (!action) {
        if (calledFromDBus())
            sendErrorReply(QString::fromLatin1(unknownIdError), QStringLiteral("no menu item %1").arg(id));
        // D-Bus cannot carry an invalid variant, so a value is needed even here.
        return QDBusVariant(QVariant(0));
    }
    return QDBusVariant(propertiesOf(action).value(name, QVariant(0)));
}

bool DBusMenuExporter::handleEvent(int id, const QString& eventId)
{
    if (id == 0)
        return true;
    QAction* action = actionFor(id);
    if (!action)
        return false;
    // The result tells whether the id is known, not whether something ran: other event types and
    // clicks on disabled items are accepted without effect. An item with a submenu is not
    // triggered.
    if (eventId == QLatin1String("clicked") && action->isEnabled() && action->isVisible() && !action->isSeparator()
        && !action->menu()) {
        // After the reply: the action may open a window or end the program.
        QPointer<QAction> target(action);
        QMetaObject::invokeMethod(
            this,
            [target] {
                // Checked again because the action may have been deleted or disabled while the
                // call was queued.
                if (target && target->isEnabled())
                    target->trigger();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (!handleEvent(id, eventId) && calledFromDBus())
        sendErrorReply(QString::fromLatin1(unknownIdError), QStringLiteral("no menu item %1").arg(id));
}

QList<int> DBusMenuExporter::EventGroup(const DBusMenuEventList& events)
{
    // A panel sends a handful of events at once; a longer group is refused whole, and an event
    // repeated within a group counts once (a click sent twice would undo itself).
    if (events.size() > kMaximumEventsPerGroup) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded,
                QStringLiteral("at most %1 events in a group").arg(kMaximumEventsPerGroup));
        return {};
    }
    QList<int> errors;
    QSet<QPair<int, QString>> handled;
    for (const DBusMenuEvent& event : events) {
        // Compared as id and event together: "clicked" for 5, 5 and 6 triggers 5 once and 6 once,
        // while a different event for 5 is still handled.
        if (handled.contains({ event.id, event.eventId }))
            continue;
        handled.insert({ event.id, event.eventId });
        if (!handleEvent(event.id, event.eventId))
            errors << event.id;
    }
    return errors;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    // Lets handlers fill the menu just before it opens, as they would for a menu shown by Qt.
    if (QMenu* menu = menuFor(id))
        emit menu->aboutToShow();
    // Asks for no refresh in the reply; items added to a watched menu are announced by
    // LayoutUpdated.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    if (ids.size() > kMaximumEventsPerGroup) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded,
                QStringLiteral("at most %1 menus in a group").arg(kMaximumEventsPerGroup));
        return {};
    }
    QSet<int> shown;
    for (int id : ids) {
        if (shown.contains(id))
            continue;
        shown.insert(id);
        // 0 is the root and has no action, so it must not count as an error. A known item without
        // a submenu is no error either; AboutToShow does nothing for it.
        if (id != 0 && !actionFor(id))
            idErrors << id;
        else
            AboutToShow(id);
    }
    // The returned list names menus that need a refresh, and AboutToShow asks for none; unknown
    // ids travel in idErrors.
    return {};
}

} // namespace platform
