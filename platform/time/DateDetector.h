#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// Finds dates in free English text, resolved against "now" in a time zone.
//
// What it understands (case-insensitive, anywhere in the text):
// - relative days: "today", "tonight", "tomorrow", "yesterday", "day after tomorrow", "day before yesterday";
// - weekday names, full or short ("fri", "friday"), alone or after "this", "next", "last", "on":
//   alone or with "this" the next such day from today on, "next" the one after that, "last" the one before
//   today;
// - month names, full or short, with a day before or after ("March 5", "5th of Mar", "Mar 5, 2024");
//   without a year the date falls in the current year;
// - numeric dates: "2024-03-05" (year first) and "3/5/2024", "3/5/24", "3/5" (US order: month first);
// - times: "3pm", "3:30 pm", "3 p.m.", "15:30", "15:30:10", "noon", "midnight", optionally after "at",
//   optionally followed by a zone abbreviation in capitals ("noon PST", "9:30 CET"), which then
//   replaces the given zone for that time.
// A date and a time standing next to each other (in either order, joined by at most "at", "on" or
// a comma) make one match; so does a time followed, at most three words on, by a day ("3pm Tokyo
// tomorrow"). A time alone is today at that time; a date alone is that day at 12:00.
// Impossible dates (February 30) and times (25:00) are not matches. Text is scanned once; its
// length is capped at 64 KiB (the rest is ignored).
class DateDetector {
public:
    struct Match {
        Date date;
        int location = 0; // in UTF-16 code units of the text
        int length = 0;
        bool hasTime = false;
    };

    // Every match in text order. An empty or unknown zone id means the system zone.
    static std::vector<Match> matches(const QString& text, Date now, const QString& timeZoneId = QString());
    static std::optional<Match> firstMatch(
        const QString& text, Date now, const QString& timeZoneId = QString());
};

} // namespace platform
