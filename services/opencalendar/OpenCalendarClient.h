#pragma once

#include "platform/core/Date.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The program's side of the open-calendar service: one connection per request, as each request
// stands alone. The reply carries the error text when no calendar application could be shown
// (or the service could not be reached), nothing on success.
class OpenCalendarClient {
public:
    using Reply = std::function<void(const std::optional<QString>& error)>;
    // `context` owns the request's connection; the reply never comes after it is gone.
    static void openCalendarAtDateWithReply(
        std::optional<platform::Date> date, QObject* context, Reply reply);
};
