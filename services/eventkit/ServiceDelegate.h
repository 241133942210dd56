#pragma once

#include "platform/ipc/ServiceListener.h"

// Accepts the event service's connections and hands each request to a new query object.
class ServiceDelegate {
public:
    // Checks the arguments strictly: a request with the wrong types gets an error, not a guess.
    std::optional<platform::ServiceListener::Answer> handle(const QString& op, const QVariantList& args);
    bool listenerShouldAcceptNewConnection(platform::ServiceListener& listener);
};
