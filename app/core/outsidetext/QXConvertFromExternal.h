#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class QXTimer;

// Turns a date found in outside text into local time: shown as a user notification (the Services
// command) or as a jump of every clock to that date through the planned-time offset (a drop on
// the world-clock list or the menu-bar item). Main thread only.
class QXConvertFromExternal {
public:
    using Date = platform::Date;

    static constexpr const char* notificationTitle = "Zonavia";
    // Every date shown from outside text carries this identifier, so a new one replaces only the
    // previous one and leaves the program's other notifications alone.
    static constexpr const char* dateNotificationIdentifier = "com.korvane.zonavia.datefromtext";
    static constexpr const char* noDateFoundKey = "No Date found";

    static QXConvertFromExternal& sharedInstance();

    // Shows the date found in the text as a notification, or the localized "No Date found".
    void displayLocalDateFromString(const QString& text);
    // The found date as a date-and-time label of the reference zone (with its year when that is
    // not the current one); none without a date.
    std::optional<QString> localDateStringFromString(const QString& text);
    // The same label, or the localized "No Date found".
    static QString localDateStringFromStringToDisplay(const QString& text);
    // Opens the main window and moves the planned time of `target` (the shared timer when null) to
    // the found date. Answers whether a date was found and applied; nothing changes otherwise.
    bool updateTimerFromDateFromString(const QString& text, QXTimer* target = nullptr);
    // The Handoff record that moves the planned time from now to `date`.
    static QVariantMap handOffDictionary(Date date);
    // Delivers the notification of a found date, replacing the previous one of its kind.
    void displayResultWithStringDate(const QString& text);

private:
    QXConvertFromExternal() = default;
};
