#pragma once

#include <QString>
#include <functional>

class QObject;

// Connects the event views to the program: the events of the user's calendars, links opened
// only for the schemes a meeting or web link carries, days shown through the open-calendar
// service, and its failures told through `presenter`.
class ZVEventServices {
public:
    // `context` owns the requests to the service; nothing arrives after it is gone.
    static void install(QObject* context, std::function<void(const QString&)> presenter);
    static void uninstall();
    // How an event's link is opened: parsed strictly, then handed on only for an allowed scheme.
    static bool openEventLink(const QString& link);
};
