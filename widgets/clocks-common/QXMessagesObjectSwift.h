#pragma once

#include <QString>

namespace clockwidgets {

// The words of the clock complications: how far a city is ahead or behind, the hour unit, and
// the day words. Twelve languages have their own phrases; every other language gets English.
class QXMessagesObjectSwift {
public:
    static QString languageCode();
    static QString translateHoursBehind(const QString& hours);
    static QString translateHourBehind(const QString& hours);
    static QString translateHoursAhead(const QString& hours);
    static QString translateHourAhead(const QString& hours);
    static QString translateHoursMinutesBehind(const QString& hours, const QString& minutes);
    static QString translateHoursMinutesAhead(const QString& hours, const QString& minutes);
    static QString translateHours(const QString& text);
    static QString localizedToday();
    static QString localizedYesterday();
    static QString localizedTomorrow();
    static QString relativeDayTextOffset(double offset);
};

} // namespace clockwidgets
