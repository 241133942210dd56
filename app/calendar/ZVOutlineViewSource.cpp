/*
 * Keeps the groups in their map beside a list of keys sorted by title, through which a row index
 * finds its group.
 */
#include "app/calendar/ZVOutlineViewSource.h"

void ZVOutlineViewSource::setOutlineviewDictionary(const CalendarGroups& groups)
{
    m_groups = groups;
    m_order = groups.keys();
    std::stable_sort(m_order.begin(), m_order.end(), [this](const QString& a, const QString& b) {
        const QString titleA = m_groups.value(a).title;
        const QString titleB = m_groups.value(b).title;
        if (QXEventKit::titleLessThan(titleA, titleB))
            return true;
        return !QXEventKit::titleLessThan(titleB, titleA) && a < b;
    });
}

// The index must lie below numberOfGroups(); the reference lasts until the groups are next set.
const CalendarGroup& ZVOutlineViewSource::group(int index) const
{
    const auto found = m_groups.constFind(m_order.at(index));
    return *found;
}
