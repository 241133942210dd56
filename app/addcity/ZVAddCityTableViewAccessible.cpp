/*
 * Qt asks the factory for the widget's interface, receives the list, and asks the list for its
 * rows. Each row is registered in Qt's accessibility cache while the list keeps only its id, so a
 * row is made once and reused until it is forgotten. A row holds just the table and an index and
 * reads its name, place and state from the table when asked. The table reports its changes through
 * selectionChanged and rowsChanged.
 */
#include "app/addcity/ZVAddCityTableViewAccessible.h"

#include "app/addcity/ZVAddCityTableView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace {

class RowAccessible final : public QAccessibleInterface {
public:
    RowAccessible(ZVAddCityTableView* table, qsizetype row)
        : m_table(table)
        , m_row(row)
    {
    }
    // The pointer becomes null when the widget is destroyed, and the index can lie past the end
    // after the list shrinks. Name and rectangle then come back empty.
    bool isValid() const override { return m_table && m_row < m_table->numberOfRows(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_table); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_table->rowText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // In the table's coordinates, moved to the screen below: row 5 with rows of 24 at offset
        // 36 starts at 120 - 36 = 84. A row scrolled out of view lands outside the table, which is
        // how state() finds it offscreen.
        const QRect local(0, int(m_row * m_table->rowHeight() - m_table->scrollOffset()), m_table->width(),
            int(m_table->rowHeight()));
        return QRect(m_table->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (!isValid())
            return s;
        s.selected = m_table->selectedRow() == m_row;
        s.focused = s.selected && m_table->hasFocus();
        const QRect inView = rect().intersected(QRect(m_table->mapToGlobal(QPoint(0, 0)), m_table->size()));
        s.offscreen = inView.isEmpty();
        s.invisible = !m_table->isVisible();
        return s;
    }

private:
    QPointer<ZVAddCityTableView> m_table;
    qsizetype m_row;
};

class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(ZVAddCityTableView* table)
        : QAccessibleWidget(table, QAccessible::List)
    {
    }
    // Qt's cache owns the rows, so they would outlive the list if they were not deleted here.
    ~ListAccessible() override { forgetRows(); }

    ZVAddCityTableView* table() const { return static_cast<ZVAddCityTableView*>(widget()); }
    // Qt counts children in int while the table counts in qsizetype, so the count is capped.
    int childCount() const override { return int(std::min<qsizetype>(table()->numberOfRows(), INT_MAX)); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto it = m_rows.constFind(index);
        if (it != m_rows.cend())
            return QAccessible::accessibleInterface(*it);
        auto* made = new RowAccessible(table(), index);
        // Registration hands ownership to Qt's cache; only the id is kept, and forgetRows()
        // deletes the row through it.
        m_rows.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches only the rows made so far; an interface that is not among them gives -1.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        return table()->hasFocus() && table()->selectedRow() >= 0 ? child(int(table()->selectedRow())) : nullptr;
    }
    void forgetRows()
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
        m_rows.clear();
    }

private:
    // Mutable because child() is const yet fills it on demand.
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    // Qt offers the factory other objects too; null leaves them to their own interfaces.
    if (auto* table = qobject_cast<ZVAddCityTableView*>(object))
        return new ListAccessible(table);
    return nullptr;
}

ListAccessible* listOf(ZVAddCityTableView* table)
{
    // With accessibility inactive this gives null, so changes in the table create no interfaces.
    // The cast relies on the factory above having been installed, which the table's constructor
    // does.
    return table && QAccessible::isActive()
        ? static_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(table))
        : nullptr;
}

} // namespace

namespace ZVAddCityTableViewAccessible {

void install()
{
    // Each table's constructor calls this; the static's initialiser runs on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void selectionChanged(ZVAddCityTableView* table, qsizetype row)
{
    ListAccessible* list = listOf(table);
    // A cleared selection arrives as -1 and is not announced.
    if (!list || row < 0 || row >= list->childCount())
        return;
    QAccessibleInterface* item = list->child(int(row));
    QAccessibleEvent selected(item, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
    // The selection can also change while the keyboard is elsewhere, such as in the search field;
    // a focus event then would wrongly tell tools that the focus had moved to the list.
    if (table->hasFocus()) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void rowsChanged(ZVAddCityTableView* table)
{
    if (ListAccessible* list = listOf(table))
        list->forgetRows();
}

} // namespace ZVAddCityTableViewAccessible
