/*
 * Keeps a tree of calendar boxes in step with two inputs, the calendar groups and the list of
 * hidden identifiers. A change to either input rebuilds the rows from scratch, so the tree holds
 * no state that the inputs lack. A click only sends out a change record; the rows follow once new
 * lists arrive through the setters. The tree and the data may be set in either order: without a
 * tree a rebuild does nothing, and setting one fills it from what is already held.
 */
#include "app/calendar/ZVOutlineViewController.h"

#include "app/calendar/QXCheckButtonCalendar.h"
#include "app/calendar/ZVTableCalendarsCellView.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>

ZVOutlineViewController::ZVOutlineViewController(QObject* parent)
    : QObject(parent)
{
}

void ZVOutlineViewController::setOutlineViewCalendars(QTreeWidget* outline)
{
    // Passing null lets go of the tree but keeps the lists, so a tree set later is filled at once.
    m_outline = outline;
    if (!outline)
        return;
    outline->setHeaderHidden(true);
    outline->setColumnCount(1);
    outline->setRootIsDecorated(false); // no disclosure triangles: groups are always open
    outline->setItemsExpandable(false);
    outline->setSelectionMode(QAbstractItemView::NoSelection);
    outline->setFocusPolicy(Qt::NoFocus); // the boxes take the focus, one by one
    outline->setAccessibleName(tr("Calendars"));
    reloadOutlineCalendars();
}

void ZVOutlineViewController::setDictionaryForOutlineViewCalendars(const CalendarGroups& groups)
{
    m_groups = groups;
    // The source must have sorted the new groups before the rebuild, which reads its rows from
    // there.
    m_source.setOutlineviewDictionary(groups);
    reloadOutlineCalendars();
}

void ZVOutlineViewController::setUnselectedItems(const QStringList& items)
{
    m_unselectedItems = items;
    reloadOutlineCalendars();
}

void ZVOutlineViewController::bindToEventKit(QXEventKit* kit)
{
    // With the controller as context object, the connection ends when either side is destroyed, so
    // the captured pointers are not used after that.
    connect(kit, &QXEventKit::availableCalendarsDictionaryChanged, this,
        [this, kit] { setDictionaryForOutlineViewCalendars(kit->availableCalendarsDictionary()); });
    connect(kit, &QXEventKit::unselectedItemsChanged, this,
        [this, kit] { setUnselectedItems(kit->unselectedItems()); });
    connect(this, &ZVOutlineViewController::changeItemState, kit,
        &QXEventKit::updateUnSelectedItemsWithNewSelection);
    // Stored directly and not through setUnselectedItems, so that the first fill builds the rows
    // once, with both lists in place.
    m_unselectedItems = kit->unselectedItems();
    setDictionaryForOutlineViewCalendars(kit->availableCalendarsDictionary());
}

int ZVOutlineViewController::checkBoxStateForGroupWithSource(
    const CalendarGroup& group, const QStringList& unselected)
{
    // The hidden list covers all groups, so it is first cut down to this group's calendars. With
    // calendars A, B and C and a hidden list of B and X, the intersection is B: one of three,
    // hence mixed.
    const QSet<QString> hidden(unselected.begin(), unselected.end());
    QSet<QString> identifiers;
    for (const CalendarItemRecord& record : group.calendars)
        identifiers.insert(record.value(QStringLiteral("identifier")).toString());
    const qsizetype hiddenCount = identifiers.intersect(hidden).size();
    // Tested before the comparison with the size, so a group without calendars is on; 0 == 0 would
    // otherwise make it off.
    if (hiddenCount == 0)
        return QXCheckButtonCalendar::onState;
    return hiddenCount == group.calendars.size() ? QXCheckButtonCalendar::offState
                                                 : QXCheckButtonCalendar::mixedState;
}

void ZVOutlineViewController::reloadOutlineCalendars()
{
    if (!m_outline)
        return;
    // Keep the keyboard where it was across the rebuild a click causes.
    QString focusedIdentifier;
    bool focusedIsGroup = false;
    if (auto* box = qobject_cast<QXCheckButtonCalendar*>(m_outline->focusWidget()))
        if (auto* cell = qobject_cast<ZVTableCalendarsCellView*>(box->parentWidget())) {
            focusedIdentifier = cell->calIdentifier();
            focusedIsGroup = cell->isHeader();
        }
    // A widget's focusWidget() remembers the child last focused inside it even when the keyboard
    // has moved elsewhere. Asking the application as well keeps a rebuild from pulling the focus
    // back into the tree.
    const bool hadFocus = !focusedIdentifier.isNull() && m_outline->isAncestorOf(QApplication::focusWidget());
    // The old cells go with their items, so whatever is needed from them has to be read above this
    // line.
    m_outline->clear();
    QXCheckButtonCalendar* refocus = nullptr;
    const QSet<QString> hidden(m_unselectedItems.begin(), m_unselectedItems.end());
    const auto addRow = [&](QTreeWidgetItem* item, const QString& identifier, bool isGroup,
                            const QString& title, int state, const std::optional<QColor>& color) {
        auto* cell = new ZVTableCalendarsCellView(identifier, isGroup);
        cell->textField()->setText(title);
        QXCheckButtonCalendar* box = cell->checkbox();
        box->setAccessibleName(title);
        box->setCheckBoxState(state);
        if (color)
            box->setButtonColor(*color);
        // The handler outlives this function, so it holds its own copies of the identifier and the
        // flag, unlike addRow, which captures by reference.
        connect(box, &QAbstractButton::clicked, this,
            [this, box, identifier, isGroup] { boxClicked(box, identifier, isGroup); });
        // The tree takes ownership of the cell. The item must already be in the tree, which is why
        // both callers create it under its parent first.
        m_outline->setItemWidget(item, 0, cell);
        // The kind of row is compared too, since nothing here rules out a group and a calendar
        // with the same identifier.
        if (hadFocus && identifier == focusedIdentifier && isGroup == focusedIsGroup)
            refocus = box;
    };
    for (int index = 0; index < m_source.numberOfGroups(); ++index) {
        const CalendarGroup& group = m_source.group(index);
        auto* header = new QTreeWidgetItem(m_outline);
        header->setFlags(Qt::ItemIsEnabled);
        addRow(header, group.identifier, true, group.title,
            checkBoxStateForGroupWithSource(group, m_unselectedItems), std::nullopt);
        for (const CalendarItemRecord& record : group.calendars) {
            auto* row = new QTreeWidgetItem(header);
            row->setFlags(Qt::ItemIsEnabled);
            const QString identifier = record.value(QStringLiteral("identifier")).toString();
            addRow(row, identifier, false, record.value(QStringLiteral("title")).toString(),
                hidden.contains(identifier) ? QXCheckButtonCalendar::offState
                                            : QXCheckButtonCalendar::onState,
                QXColor::qxColorFromArrayColor(record.value(QStringLiteral("color")).toList()));
        }
    }
    // New items start collapsed, and with expanding switched off the user could not open them.
    m_outline->expandAll();
    if (refocus)
        refocus->setFocus(Qt::OtherFocusReason);
}

void ZVOutlineViewController::boxClicked(QXCheckButtonCalendar* box, const QString& identifier, bool isGroup)
{
    // The click has already changed the box, so its state is the wanted one; mixed counts as on.
    // The record holds copies and needs neither box nor row when the queued emit runs.
    const QVariantMap change {
        { QStringLiteral("actionType"), isGroup ? QStringLiteral("Group") : QStringLiteral("Item") },
        { QStringLiteral("itemName"), identifier },
        { QStringLiteral("groupType"), QStringLiteral("includedCalendars") },
        { QStringLiteral("state"), box->checkBoxState() != QXCheckButtonCalendar::offState },
    };
    // The rows are rebuilt from what comes back, the clicked box with them: tell it afterwards.
    QMetaObject::invokeMethod(
        this, [this, change] { emit changeItemState(change); }, Qt::QueuedConnection);
}
