#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// What the event views ask of the program around them: the events of a day, opening a link,
// showing a day in a calendar application and telling the user of a failure. The program installs
// its own at start-up; tests install recorders. Without one, a view shows no events and opens
// nothing. Main thread only.
class ZVEventActions {
public:
    // The day's `EventRecord` list, the day given by its start.
    using EventsForDay = std::function<QVariantList(platform::Date day)>;
    // Answers whether the link was handed on (refused schemes are not).
    using LinkOpener = std::function<bool(const QString& link)>;
    // Shows the day; the reply carries the error text of a failure, nothing on success.
    using CalendarOpener = std::function<void(
        platform::Date day, std::function<void(const std::optional<QString>& error)> reply)>;
    using MessagePresenter = std::function<void(const QString& text)>;

    static void setEventsForDay(EventsForDay source);
    static void setLinkOpener(LinkOpener opener);
    static void setCalendarOpener(CalendarOpener opener);
    static void setMessagePresenter(MessagePresenter presenter);

    static QVariantList eventsForDay(platform::Date day);
    static bool openLink(const QString& link);
    // Opens the day and shows the error of a failure as a temporary message.
    static void openCalendarAtDate(platform::Date day);
};
