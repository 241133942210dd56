// Calendar files from anywhere on disk: parsed, named, coloured and expanded over a window, as
// the event service does with every file it finds.
#include "platform/events/CalendarColor.h"
#include "platform/events/IcsDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<platform::IcsDocument> document = platform::IcsDocument::fromBytes(bytes);
    if (!document)
        return 0;
    (void)document->calendarName();
    (void)platform::CalendarColor::hsbArray(platform::CalendarColor::parse(document->colorText()));
    std::vector<platform::EventOccurrence> occurrences;
    // 1 February 2024 plus 270 days, the program's usual window.
    document->appendOccurrences(
        platform::Date(1706745600.0), platform::Date(1706745600.0 + 270 * 86400.0), occurrences);
    return 0;
}
