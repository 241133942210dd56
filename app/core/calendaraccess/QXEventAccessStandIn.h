#pragma once

#include "app/core/calendaraccess/QXEventAccess.h"

// The access used until the calendar subsystem installs its own: it always has full access and
// answers a request for access at once.
class QXEventAccessStandIn : public QXEventAccess {
    Q_OBJECT
public:
    explicit QXEventAccessStandIn(QObject* parent = nullptr);

    int authorizationStatus() const override { return fullAccess; }
    void requestAccess(std::function<void(bool granted)> completion) override;
};
