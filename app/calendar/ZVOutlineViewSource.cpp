#include "app/calendar/ZVOutlineViewSource.h"

#include <QCollator>

void ZVOutlineViewSource::setOutlineviewDictionary(const CalendarGroups& groups)
{
    m_groups = groups;
    m_order = groups.keys();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_order.begin(), m_order.end(), [&](const QString& a, const QString& b) {
        const int byTitle = collator.compare(m_groups.value(a).title, m_groups.value(b).title);
        return byTitle != 0 ? byTitle < 0 : a < b;
    });
}

const CalendarGroup& ZVOutlineViewSource::group(int index) const
{
    const auto found = m_groups.constFind(m_order.at(index));
    return *found;
}
