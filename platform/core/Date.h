#pragma once

#include <QDateTime>
#include <QMetaType>
#include <compare>

namespace platform {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, compared and added like a number.
// An absent date is std::optional<Date>.
struct Date {
    double secondsSince1970 = 0.0;

    constexpr Date() = default;
    constexpr explicit Date(double seconds) : secondsSince1970(seconds) { }

    static Date now(); // from the platform clock (see Clock.h)
    static Date fromQDateTime(const QDateTime& dateTime);

    constexpr double timeIntervalSince1970() const { return secondsSince1970; }
    constexpr double timeIntervalSinceDate(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(secondsSince1970 + seconds); }
    QDateTime toQDateTime() const; // in UTC, millisecond precision

    constexpr Date operator+(double seconds) const { return addingTimeInterval(seconds); }
    constexpr Date operator-(double seconds) const { return addingTimeInterval(-seconds); }
    constexpr double operator-(Date other) const { return timeIntervalSinceDate(other); }
    Date& operator+=(double seconds)
    {
        secondsSince1970 += seconds;
        return *this;
    }
    constexpr auto operator<=>(const Date&) const = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Date)
