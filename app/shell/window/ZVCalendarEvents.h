#pragma once

#include "platform/core/Date.h"

class QXEventKit;

// Puts the user's events where the rest of the program reads them: the event kit becomes the
// program's event access, the video-call actions read its events and meeting links, and the
// touch strip asks it whether a day has events.
class ZVCalendarEvents {
public:
    // Installs `kit` (the shared kit when null) and fetches the window around today.
    static void install(QXEventKit* kit = nullptr);
    static bool hasEventsAtDay(platform::Date dayStart);
};
