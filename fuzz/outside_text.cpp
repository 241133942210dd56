// Feeds arbitrary bytes, read as UTF-8 text, to the outside-text date parser (formal patterns,
// then the free-text detector) and to the detector on its own.
#include "app/core/outsidetext/QXDateFromString.h"

#include "platform/core/Clock.h"
#include "platform/time/DateDetector.h"

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

// A fixed "now" (Tuesday 2024-03-05 10:00 UTC) keeps every run reproducible.
platform::FakeClock& fixedClock()
{
    static platform::FakeClock clock { platform::Date(1709632800) };
    return clock;
}

// The parser builds its formatters afresh at each call, which costs far more than parsing; the
// harness builds them once and runs the same steps, so each input costs microseconds.
const std::vector<platform::DateFormatter>& formatters()
{
    static const std::vector<platform::DateFormatter> built = QXDateFromString::dateFormatters();
    return built;
}

std::optional<platform::Date> dateFromString(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        for (const platform::DateFormatter& formatter : formatters()) {
            if (const std::optional<platform::Date> date = formatter.dateFromString(trimmed))
                return date;
        }
    }
    return QXDateFromString::dateFromStringWithDetector(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    platform::Clock::setCurrent(&fixedClock());
    (void)formatters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)dateFromString(text);
    for (const platform::DateDetector::Match& match :
        platform::DateDetector::matches(text, fixedClock().now(), QStringLiteral("Pacific/Chatham"))) {
        // A match must lie inside the text it came from.
        if (match.location < 0 || match.length < 0 || match.location + match.length > text.size())
            __builtin_trap();
    }
    return 0;
}
