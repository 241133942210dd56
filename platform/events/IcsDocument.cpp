/*
 * Turns the bytes of a calendar file into a document and answers window queries from it. A line
 * scan first finds the byte ranges of the time zones and events and gathers the calendar's own
 * property lines. The header is then parsed if it names the calendar or its colour, the zones are
 * loaded, and the events are digested against them, through the quick reader or through libical.
 * Queries do not return to the bytes: they pass the digested events to the rule expansion under a
 * lock, because the kept rule walks change while a const document is being read.
 */
#include "platform/events/IcsDocument.h"

#include "platform/core/RegularFile.h"
#include "platform/events/IcsDigest.h"

#include <cmath>

namespace platform {

namespace {

// The line is not null-terminated at its end, so the length is checked before comparing; a line
// shorter than the word never matches. Case is ignored.
bool startsWithWord(const char* line, qsizetype length, const char* word)
{
    const qsizetype n = qsizetype(qstrlen(word));
    return length >= n && qstrnicmp(line, word, n) == 0;
}

// The top-level components of the VCALENDARs in a file, as byte ranges, and the calendar's own
// property lines. A component cut off by the end of the file is left out.
struct Outline {
    bool hasCalendar = false;
    QByteArray calendarProperties;
    // Half-open offsets from the start of the whole byte array, even when the scan began after a
    // byte order mark. They run from the BEGIN line through the END line with its line break.
    std::vector<std::pair<qsizetype, qsizetype>> timezones;
    std::vector<std::pair<qsizetype, qsizetype>> events;
};

// Walks the lines once, tracking nesting by depth alone: an END line closes the innermost open
// level and its name is not compared. For example, VCALENDAR, VEVENT and VALARM take the depth to
// 1, 2 and 3; END:VALARM brings it back to 2, and END:VEVENT to 1, which records the event's
// range.
Outline outlineOf(const QByteArray& bytes, qsizetype from)
{
    Outline outline;
    int depth = 0; // 0 outside a VCALENDAR, 1 in it, more inside one of its components
    qsizetype componentStart = 0;
    enum class Kind { Other, Timezone, Event } kind = Kind::Other;
    bool inCalendarProperty = false;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype pos = from; pos < size;) {
        qsizetype eol = bytes.indexOf('\n', pos);
        if (eol < 0)
            eol = size;
        qsizetype length = eol - pos;
        if (length > 0 && data[pos + length - 1] == '\r')
            --length;
        const char* line = data + pos;
        // Folded lines are tested first, so a description whose continuation reads " BEGIN:VEVENT"
        // is not taken for structure.
        const bool continuation = length > 0 && (line[0] == ' ' || line[0] == '\t');
        if (continuation) {
            if (inCalendarProperty)
                outline.calendarProperties.append(line, length).append("\r\n");
        } else if (startsWithWord(line, length, "BEGIN:")) {
            inCalendarProperty = false;
            const QByteArray name = QByteArray(line + 6, length - 6).trimmed().toUpper();
            if (depth == 0) {
                if (name == "VCALENDAR") {
                    depth = 1;
                    outline.hasCalendar = true;
                }
            } else {
                // Only a component directly inside the calendar sets the start and kind; a VALARM
                // within an event leaves both alone, so the range stays the event's.
                if (depth == 1) {
                    componentStart = pos;
                    kind = name == "VEVENT"   ? Kind::Event
                        : name == "VTIMEZONE" ? Kind::Timezone
                                              : Kind::Other;
                }
                ++depth;
            }
        } else if (startsWithWord(line, length, "END:")) {
            inCalendarProperty = false;
            if (depth == 1) {
                // The depth is lowered inside the condition. At depth 0 the test stops before
                // that, so a stray END outside a calendar cannot make it negative.
                depth = 0;
            } else if (depth > 1 && --depth == 1) {
                // A last line without a newline has eol equal to size, so eol + 1 would point one
                // past the data; the minimum keeps the range inside it.
                const std::pair<qsizetype, qsizetype> range(componentStart, std::min(eol + 1, size));
                if (kind == Kind::Event)
                    outline.events.push_back(range);
                else if (kind == Kind::Timezone)
                    outline.timezones.push_back(range);
            }
        } else {
            inCalendarProperty = depth == 1;
            if (inCalendarProperty)
                outline.calendarProperties.append(line, length).append("\r\n");
        }
        pos = eol + 1;
    }
    return outline;
}

// Whether a property line (not a folded continuation) carries one of the names, in any case. Most
// files name neither their calendar nor its colour, and parsing their header would cost as much
// as parsing one of their events.
bool namesAnyOf(const QByteArray& lines, std::initializer_list<const char*> names)
{
    for (qsizetype pos = 0; pos < lines.size();) {
        qsizetype eol = lines.indexOf('\n', pos);
        if (eol < 0)
            eol = lines.size();
        const QByteArrayView line(lines.constData() + pos, eol - pos);
        pos = eol + 1;
        if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
            continue;
        // The name ends at the first semicolon or colon and is compared whole:
        // "NAME;LANGUAGE=en:Work" matches NAME, while "X-WR-CALNAME:Work" does not.
        qsizetype end = 0;
        while (end < line.size() && line[end] != ';' && line[end] != ':')
            ++end;
        for (const char* name : names) {
            if (line.first(end).compare(QByteArrayView(name), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

IcsDocument::IcsDocument() = default;

int IcsDocument::eventCount() const
{
    return int(m_events.size());
}

IcsDocument::~IcsDocument()
{
    for (const ics::Event& event : m_events)
        ics::releaseKeptReadings(event);
}

std::unique_ptr<IcsDocument> IcsDocument::fromBytes(const QByteArray& bytes)
{
    return read(bytes, true);
}

std::unique_ptr<IcsDocument> IcsDocument::fromBytesThroughLibical(const QByteArray& bytes)
{
    // Reading this way skips the quick reader; the flag set afterwards also keeps later queries
    // off the simple rule stepping.
    std::unique_ptr<IcsDocument> document = read(bytes, false);
    if (document)
        document->m_libicalOnly = true;
    return document;
}

std::unique_ptr<IcsDocument> IcsDocument::read(const QByteArray& bytes, bool quickly)
{
    ics::initialiseLibrary();
    // libical is handed null-terminated strings, so an embedded null byte would cut a component
    // short unnoticed.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return nullptr;
    // With the mark left in place the first line would not begin with BEGIN:, and the calendar
    // would go unrecognised.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const Outline outline = outlineOf(bytes, start);
    if (!outline.hasCalendar)
        return nullptr;
    std::unique_ptr<IcsDocument> document(new IcsDocument);

    if (namesAnyOf(
            outline.calendarProperties, { "X-WR-CALNAME", "NAME", "COLOR", "X-APPLE-CALENDAR-COLOR" })) {
        // The gathered lines are wrapped as a calendar without components, so libical parses the
        // header and none of the events.
        const QByteArray text = "BEGIN:VCALENDAR\r\n" + outline.calendarProperties + "END:VCALENDAR\r\n";
        if (icalcomponent* calendar = icalparser_parse_string(text.constData())) {
            document->m_calendarName = ics::propertyText(calendar, ICAL_X_PROPERTY, "X-WR-CALNAME");
            if (document->m_calendarName.isEmpty())
                document->m_calendarName = ics::propertyText(calendar, ICAL_NAME_PROPERTY, nullptr);
            document->m_colorText = ics::propertyText(calendar, ICAL_COLOR_PROPERTY, nullptr);
            if (document->m_colorText.isEmpty())
                document->m_colorText
                    = ics::propertyText(calendar, ICAL_X_PROPERTY, "X-APPLE-CALENDAR-COLOR");
            icalcomponent_free(calendar);
        }
    }
    // Zones first: a VTIMEZONE may follow the events that use it.
    for (const auto& range : outline.timezones) {
        std::shared_ptr<const ics::SharedZone> zone = ics::SharedZone::of(
            QByteArrayView(bytes.constData() + range.first, range.second - range.first));
        // When two zones carry the same TZID, the first one read is kept.
        if (!zone || document->m_zones.contains(zone->name))
            continue;
        document->m_zones.insert(zone->name, zone->zone);
        // The map and the digested events hold bare zone pointers; this shared reference keeps
        // them valid for the document's lifetime.
        document->m_ownZones.push_back(std::move(zone));
    }
    document->m_events.reserve(outline.events.size());
    QHash<QByteArray, icaltimezone*> resolvedZones;
    for (const auto& range : outline.events) {
        if (quickly) {
            const QByteArrayView text(bytes.constData() + range.first, range.second - range.first);
            // An empty result means the quick reader leaves this event to libical. Once it gives a
            // digest, the event is settled here: one without a usable start is dropped, not parsed
            // again.
            if (std::optional<ics::Event> event
                = ics::quickDigestOf(text, document->m_zones, resolvedZones)) {
                if (ics::usable(event->start.wall)) {
                    document->m_events.push_back(std::move(*event));
                    ++document->m_eventsReadQuickly;
                }
                continue;
            }
        }
        icalcomponent* component = ics::parse(bytes, range);
        if (!component)
            continue;
        if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
            ics::Event event = ics::digestOf(component, document->m_zones);
            if (ics::usable(event.start.wall))
                document->m_events.push_back(std::move(event));
        }
        // The digest has its own copies of the texts and rules, and its zones do not come from
        // this tree, so the tree can go at once.
        icalcomponent_free(component);
    }
    return document;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maximumSize)
{
    // A FIFO or a device in a calendar folder must not hang or flood the reader.
    RegularFile::Read read = RegularFile::read(path, maximumSize);
    return read.ok() ? std::optional<QByteArray>(std::move(read.bytes)) : std::nullopt;
}

std::unique_ptr<IcsDocument> IcsDocument::fromFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaximumFileSize);
    return bytes ? fromBytes(*bytes) : nullptr;
}

bool IcsDocument::appendOccurrences(Date from, Date to, std::vector<EventOccurrence>& out, int maximumOccurrences,
    int timeLimitMs, ics::Expansion* expansion) const
{
    // Stands in when the caller passes no expansion, so the code below can always write its
    // findings somewhere.
    ics::Expansion own;
    ics::Expansion& used = expansion ? *expansion : own;
    used.timeLimitMs = timeLimitMs;
    // Rounds outward to whole seconds so that no part of the window is lost: 10.4 to 20.2 becomes
    // 10 to 21. An empty or reversed window then counts as answered, with nothing appended.
    const qint64 windowStart = qint64(std::floor(from.secondsSince1970));
    const qint64 windowEnd = qint64(std::ceil(to.secondsSince1970));
    if (!(windowEnd > windowStart))
        return true;
    // The kept rule walks are shared by every query of this document.
    const std::lock_guard lock(m_walksMutex);
    return ics::appendOccurrencesOf(
        m_events, windowStart, windowEnd, maximumOccurrences, !m_libicalOnly, out, used);
}

} // namespace platform
