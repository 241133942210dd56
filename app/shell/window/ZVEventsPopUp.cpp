/*
 * Wraps an events list as content for the pop-up panel. Registration gives the panel a factory,
 * and a call to it builds a list already filled for its day. The list sits in a guarded pointer,
 * because either its parent widget or this object may be the one to delete it.
 */
#include "app/shell/window/ZVEventsPopUp.h"

#include "app/calendar/QXEventKitListView.h"
#include "app/popups/QXPopUpPanel.h"

ZVEventsPopUp::ZVEventsPopUp(const QVariantList& events, platform::Date day)
    : m_list(new QXEventKitListView)
{
    m_list->setDate(day);
    m_list->setEvents(events);
    m_list->initCustomControl();
}

ZVEventsPopUp::~ZVEventsPopUp()
{
    // A list placed in a pop-up goes with its window; one never placed goes with this.
    if (m_list && !m_list->parentWidget())
        delete m_list.data();
}

void ZVEventsPopUp::registerAsEventsPopUp()
{
    QXPopUpPanel::setEventsContentFactory(
        [](const QVariantList& events, platform::Date day) -> std::unique_ptr<QXPopUpHostedContent> {
            return std::make_unique<ZVEventsPopUp>(events, day);
        });
}

platform::View* ZVEventsPopUp::view() const
{
    return m_list;
}

void ZVEventsPopUp::removeCustomControl()
{
    if (!m_list)
        return;
    QXEventKitListView* list = m_list;
    // Cleared before the list is detached, so a second call returns early and the destructor
    // leaves the list to deleteLater.
    m_list = nullptr;
    list->removeFromSuperview();
    list->deleteLater();
}
