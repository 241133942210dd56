#pragma once

#include "app/calendar/QXEventKit.h"
#include "app/calendar/ZVOutlineViewSource.h"

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

class QXCheckButtonCalendar;

// Drives the outline of the user's calendars: one group row per source with a box that is on,
// off or mixed, and one row per calendar with a box in the calendar's colour. It keeps no
// selection of its own: a click is told as a CalendarSelectionChangeRecord and the rows are
// rebuilt from the lists that come back.
class ZVOutlineViewController : public QObject {
    Q_OBJECT

public:
    explicit ZVOutlineViewController(QObject* parent = nullptr);

    void setOutlineViewCalendars(QTreeWidget* outline);
    QTreeWidget* outlineViewCalendars() const { return m_outline; }
    void setDictionaryForOutlineViewCalendars(const CalendarGroups& groups);
    void setUnselectedItems(const QStringList& items);
    // Follows the kit's calendar list and hidden calendars, and passes every click to it.
    void bindToEventKit(QXEventKit* kit);

    // On (1) when none of the group's calendars is hidden, off (0) when all are, mixed (-1) otherwise.
    static int checkBoxStateForGroupWithSource(const CalendarGroup& group, const QStringList& unselected);

signals:
    // {"actionType": "Item"|"Group", "itemName", "groupType": "includedCalendars", "state"}
    void changeItemState(const QVariantMap& change);

private:
    void reloadOutlineCalendars();
    void boxClicked(QXCheckButtonCalendar* box, const QString& identifier, bool isGroup);

    QPointer<QTreeWidget> m_outline;
    ZVOutlineViewSource m_source;
    CalendarGroups m_groups;
    QStringList m_unselectedItems;
};
