/*
 * Builds one row with the box first and its title beside it, styled by whether it heads a group.
 */
#include "app/calendar/ZVTableCalendarsCellView.h"

#include "app/calendar/QXCheckButtonCalendar.h"

#include <QHBoxLayout>

ZVTableCalendarsCellView::ZVTableCalendarsCellView(const QString& identifier, bool isHeader, QWidget* parent)
    : QWidget(parent)
    , m_identifier(identifier)
    , m_isHeader(isHeader)
{
    setObjectName(isHeader ? QStringLiteral("HeaderCell") : QStringLiteral("DataCell"));
    auto* layout = new QHBoxLayout(this);
    // A calendar row starts 18 pixels further in than its group.
    layout->setContentsMargins(isHeader ? 2 : 20, 1, 2, 1);
    layout->setSpacing(6);
    m_checkbox = new QXCheckButtonCalendar(this);
    m_text = new QLabel(this);
    m_text->setBuddy(m_checkbox);
    if (isHeader) {
        QFont bold = m_text->font();
        bold.setBold(true);
        m_text->setFont(bold);
    }
    layout->addWidget(m_checkbox);
    layout->addWidget(m_text);
    // The stretch takes the spare width, keeping the title next to the box.
    layout->addStretch(1);
}
