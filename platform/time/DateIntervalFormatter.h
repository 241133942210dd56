#pragma once

#include "platform/core/Date.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/TimeZone.h"

#include <QString>
#include <memory>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class DateIntervalFormat;
U_NAMESPACE_END

namespace platform {

// A range between two dates in the locale's own form ("9:00 – 10:00 AM"), chosen by date and
// time styles. The ICU formatter is kept until the locale or styles change.
class DateIntervalFormatter {
public:
    DateIntervalFormatter(); // current locale, system zone, no date, short time
    ~DateIntervalFormatter();
    DateIntervalFormatter(const DateIntervalFormatter&) = delete;
    DateIntervalFormatter& operator=(const DateIntervalFormatter&) = delete;

    void setLocale(const QString& identifier);
    void setTimeZone(const TimeZone& zone);
    void setDateStyle(DateFormatter::Style style);
    void setTimeStyle(DateFormatter::Style style);

    QString stringFromDate(Date from, Date to) const;

private:
    QString m_locale;
    TimeZone m_zone;
    DateFormatter::Style m_dateStyle = DateFormatter::Style::None;
    DateFormatter::Style m_timeStyle = DateFormatter::Style::Short;
    mutable std::unique_ptr<icu::DateIntervalFormat> m_format;
};

} // namespace platform
