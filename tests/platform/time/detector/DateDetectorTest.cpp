/*
 * Resolves phrases against a fixed moment and a named zone, so the results depend neither on the
 * machine's clock nor on its own time zone. A table of phrases checks both the instant found and
 * the exact stretch of text it came from, including phrases that must give nothing. Further tests
 * cover several matches in one text, the same words in another zone, and very long input.
 */
#include "platform/time/DateDetector.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Monday 4 March 2024, 10:00 in Paris (09:00 UTC).
const platform::Date kNow = platform::Date::fromQDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::UTC));
const QString kZone = QStringLiteral("Europe/Paris");

// A Date is an instant, so it is turned back into Paris wall-clock time before it is compared:
// kNow itself would read "2024-03-04 10:00:00".
QString localText(platform::Date date)
{
    return date.toQDateTime().toTimeZone(QTimeZone(kZone.toUtf8())).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

TEST(DateDetector, FindsDatesAndTimesInFreeText)
{
    struct Case {
        const char* text;
        const char* expected; // local time in the zone, empty: no match
        const char* matched;  // the matched part of the text
    };
    // A day without a time means noon, and a time without a day means today, even when it has
    // passed: "at 7:05" stays on the 4th although it is 10:00. "noon PST" is 20:00 UTC and so
    // 21:00 in Paris, while lower-case "est" is not taken as a zone and stays outside the match.
    const Case cases[] = {
        { "meet me tomorrow at 3pm", "2024-03-05 15:00:00", "tomorrow at 3pm" },
        { "call at 3:30 p.m. today", "2024-03-04 15:30:00", "3:30 p.m. today" },
        { "tonight 21:45", "2024-03-04 21:45:00", "tonight 21:45" },
        { "lunch on Friday at noon", "2024-03-08 12:00:00", "Friday at noon" },
        { "see you monday", "2024-03-04 12:00:00", "monday" },
        { "next monday 9am", "2024-03-11 09:00:00", "next monday 9am" },
        { "last friday", "2024-03-01 12:00:00", "last friday" },
        { "the day after tomorrow", "2024-03-06 12:00:00", "day after tomorrow" },
        { "deadline March 15, 2025 at 17:00", "2025-03-15 17:00:00", "March 15, 2025 at 17:00" },
        { "on the 5th of May", "2024-05-05 12:00:00", "5th of May" },
        // A zone in capitals after the time is that time's zone; a day may close the phrase.
        { "Tue, 05 Mar 2024 14:30:00 GMT", "2024-03-05 15:30:00", "Tue, 05 Mar 2024 14:30:00 GMT" },
        { "call at 9:30 CET on Friday", "2024-03-08 09:30:00", "9:30 CET on Friday" },
        { "noon PST", "2024-03-04 21:00:00", "noon PST" },
        { "3pm est", "2024-03-04 15:00:00", "3pm" },
        { "3pm Tokyo tomorrow", "2024-03-05 15:00:00", "3pm Tokyo tomorrow" },
        { "due 2024-12-31", "2024-12-31 12:00:00", "2024-12-31" },
        { "due 3/5/24 at 8 am", "2024-03-05 08:00:00", "3/5/24 at 8 am" },
        { "at 7:05", "2024-03-04 07:05:00", "7:05" },
        { "midnight", "2024-03-04 00:00:00", "midnight" },
        // Not dates
        { "we sat in the sun", "", "" },
        { "you may be late", "", "" },
        { "February 30", "", "" },
        { "25:00 or 13pm", "", "" },
        { "room 12 on floor 3", "", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto match = platform::DateDetector::firstMatch(text, kNow, kZone);
        if (!*c.expected) {
            EXPECT_FALSE(match.has_value()) << c.text;
            continue;
        }
        // A missed phrase ends the whole test here, because the lines below dereference the match;
        // a wrong date or range only fails its own row.
        ASSERT_TRUE(match.has_value()) << c.text;
        EXPECT_EQ(localText(match->date), QString::fromUtf8(c.expected)) << c.text;
        // Location and length count QString characters: "meet me tomorrow at 3pm" gives 8 and 15.
        EXPECT_EQ(text.mid(match->location, match->length), QString::fromUtf8(c.matched)) << c.text;
    }
}

TEST(DateDetector, ListsEveryMatchInOrderAndFollowsTheZone)
{
    const auto all = platform::DateDetector::matches(QStringLiteral("from 9am until 5pm tomorrow"), kNow, kZone);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].location, all[1].location);
    EXPECT_EQ(localText(all[1].date), QStringLiteral("2024-03-05 17:00:00"));

    // The same words resolved in Tokyo, where it is already evening of the 4th.
    const auto tokyo = platform::DateDetector::firstMatch(QStringLiteral("tomorrow at 3pm"), kNow, QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(tokyo.has_value());
    // localText is bound to Paris and would show 07:00 for this instant, so the conversion is done
    // in Tokyo's zone here.
    EXPECT_EQ(tokyo->date.toQDateTime().toTimeZone(QTimeZone("Asia/Tokyo")).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2024-03-05 15:00"));
}

TEST(DateDetector, HugeAndOddInputStaysBounded)
{
    QString noise;
    for (int i = 0; i < 20000; ++i)
        noise += QStringLiteral("1:/-,.a");
    // The noise is 140,000 characters of digits and separators that resemble pieces of dates. The
    // matches are discarded; the call has only to return.
    EXPECT_NO_FATAL_FAILURE(platform::DateDetector::matches(noise, kNow, kZone));
    EXPECT_FALSE(platform::DateDetector::firstMatch(QStringLiteral("3pm"), kNow, QStringLiteral("No/Such_Zone"))
                     ->date.secondsSince1970
                 == 0);
}
