#pragma once

#include "app/calendar/QXEventKitListView.h"
#include "app/popups/QXPopUpHostedContent.h"

#include <QPointer>

// A day's events list as the pop-up panel hosts it: built for the day when the pop-up opens and
// dropped with it.
class ZVEventsPopUp : public QXPopUpHostedContent {
public:
    ZVEventsPopUp(const QVariantList& events, platform::Date day);
    ~ZVEventsPopUp() override;

    // Makes the pop-up panel show this list for a day's events.
    static void registerAsEventsPopUp();

    platform::View* view() const override;
    QXEventKitListView* listView() const { return m_list; }
    void removeCustomControl() override;

private:
    QPointer<QXEventKitListView> m_list;
};
