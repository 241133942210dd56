#pragma once

#include <QString>
#include <unicode/locid.h>
#include <unicode/unistr.h>

// Conversions between Qt strings and ICU strings; both are UTF-16, so no transcoding happens.
namespace platform::icuconv {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline icu::Locale toIcuLocale(const QString& identifier)
{
    return icu::Locale::createCanonical(identifier.toUtf8().constData());
}

// ICU dates are milliseconds, ours seconds.
constexpr double toUDate(double seconds)
{
    return seconds * 1000.0;
}
constexpr double fromUDate(double milliseconds)
{
    return milliseconds / 1000.0;
}

} // namespace platform::icuconv
