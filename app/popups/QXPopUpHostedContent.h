#pragma once

#include "platform/core/Date.h"
#include "platform/ui/View.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

// What a pop-up shows: a view of a given size, torn down with removeCustomControl before it is
// dropped. The per-clock settings and the events list of a day are provided this way by the
// features that own them; until they register, the least forms of this folder stand in.
class QXPopUpHostedContent {
public:
    virtual ~QXPopUpHostedContent() = default;
    virtual platform::View* view() const = 0;
    virtual void removeCustomControl() = 0;
};

struct QXPopUpContentFactory {
    // The settings of one world clock.
    std::function<std::unique_ptr<QXPopUpHostedContent>(const QString& identifier)> worldClock;
    // The events of a day (event records as maps: "title", "startDate", "endDate", "allDay" ...).
    std::function<std::unique_ptr<QXPopUpHostedContent>(const QVariantList& events, platform::Date day)>
        events;
};
