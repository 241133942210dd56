#pragma once

#include <QString>
#include <memory>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class MeasureFormat;
U_NAMESPACE_END

namespace platform {

// A length of time in hours and minutes with full unit names ("1 hour, 30 minutes"); zero units
// are left out, and a zero length reads as zero of the smallest unit.
class DurationFormatter {
public:
    DurationFormatter(); // current locale
    ~DurationFormatter();
    DurationFormatter(const DurationFormatter&) = delete;
    DurationFormatter& operator=(const DurationFormatter&) = delete;

    void setLocale(const QString& identifier);
    QString stringFromTimeInterval(double seconds) const;

private:
    QString m_locale;
    mutable std::unique_ptr<icu::MeasureFormat> m_format;
};

} // namespace platform
