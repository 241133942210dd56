// Calendar files from anywhere on disk: parsed, named, coloured and expanded over a window, as
// the event service does with every file it finds.
#include "platform/events/CalendarColor.h"
#include "platform/events/IcsDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<platform::IcsDocument> document = platform::IcsDocument::fromBytes(bytes);
    // The quick reader must read every file as libical's full parse does.
    const std::unique_ptr<platform::IcsDocument> reference
        = platform::IcsDocument::fromBytesThroughLibical(bytes);
    if (bool(document) != bool(reference))
        std::abort();
    if (!document)
        return 0;
    if (document->eventCount() != reference->eventCount()
        || document->calendarName() != reference->calendarName())
        std::abort();
    (void)document->calendarName();
    (void)platform::CalendarColor::hsbArray(platform::CalendarColor::parse(document->colorText()));
    std::vector<platform::EventOccurrence> occurrences;
    // 1 February 2024 plus 270 days, the program's usual window.
    const platform::Date from(1706745600.0);
    const platform::Date to(1706745600.0 + 270 * 86400.0);
    std::vector<platform::EventOccurrence> expected;
    if (document->appendOccurrences(from, to, occurrences) != reference->appendOccurrences(from, to, expected)
        || occurrences.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < occurrences.size(); ++i) {
        const platform::EventOccurrence& a = occurrences[i];
        const platform::EventOccurrence& b = expected[i];
        if (a.start != b.start || a.end != b.end || a.allDay != b.allDay || a.title != b.title
            || a.notes != b.notes || a.url != b.url || a.location != b.location)
            std::abort();
    }
    return 0;
}
