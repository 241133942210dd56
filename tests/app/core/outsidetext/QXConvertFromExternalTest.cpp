#include "app/core/outsidetext/QXConvertFromExternal.h"
#include "app/core/outsidetext/QXDateFromString.h"
#include "app/core/seams/ZVSeams.h"
#include "app/core/shell/QXHandOff.h"
#include "app/core/shell/QXWindowMenuBarController.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "app/shell/seams/ZVShellSeams.h"

#include "platform/core/Clock.h"
#include "platform/time/TimeZone.h"
#include "platform/core/TimerSource.h"
#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QLabel>
#include <QTimeZone>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

double utcMoment(int year, int month, int day, int hour = 0, int minute = 0)
{
    return double(
        QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch());
}

// Monday 2024-03-04 10:00 UTC.
const double kNow = utcMoment(2024, 3, 4, 10, 0);

// Pins the reference zone for the test and gives the previous one back afterwards.
class ReferenceZone {
public:
    explicit ReferenceZone(const QString& identifier)
        : m_previous(QXDateCalendarTimeZone::sharedInstance().currentReferenceTimeZone())
    {
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(
            platform::TimeZone::named(identifier));
    }
    ~ReferenceZone() { QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(m_previous); }

private:
    platform::TimeZone m_previous;
};

struct ParseCase {
    const char* text;
    bool byPatterns; // found as a whole formal date, before the detector is asked
    std::optional<double> expected;
};

class DateFromStringTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(DateFromStringTest, FindsTheDateByPatternsThenByTheDetector)
{
    const ParseCase& c = GetParam();
    platform::ScopedFakeClock clock { platform::Date(kNow) };
    ReferenceZone zone(QStringLiteral("UTC"));
    const QString text = QString::fromUtf8(c.text);

    EXPECT_EQ(QXDateFromString::dateFromStringWithMatchFormat(text).has_value(), c.byPatterns);
    const std::optional<platform::Date> found = QXDateFromString::dateFromString(text);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_DOUBLE_EQ(found->timeIntervalSince1970(), *c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(OutsideText, DateFromStringTest,
    ::testing::Values(ParseCase { "2024-03-05T14:30:00+02:00", true, utcMoment(2024, 3, 5, 12, 30) },
        ParseCase { "2024-03-05T14:30:00.250+0200", true, utcMoment(2024, 3, 5, 12, 30) + 0.25 },
        ParseCase { "Tue, 05 Mar 2024 14:30:00 GMT", true, utcMoment(2024, 3, 5, 14, 30) },
        ParseCase { "Tue 05 Mar 2024 14:30:00 +0100", true, utcMoment(2024, 3, 5, 13, 30) },
        ParseCase { "2024-03-05 14:30:00 -05:00", true, utcMoment(2024, 3, 5, 19, 30) },
        // Without a zone a formal date is a GMT date.
        ParseCase { "Tue, 05 Mar 2024 14:30:00", true, utcMoment(2024, 3, 5, 14, 30) },
        ParseCase { "Tuesday 05 March 2024", true, utcMoment(2024, 3, 5) },
        ParseCase { "03-05-2024", true, utcMoment(2024, 3, 5) }, // month first
        ParseCase { "2024-03-05", true, utcMoment(2024, 3, 5) },
        ParseCase { "  \n\t2024-03-05T14:30:00+02:00 \r\n", true, utcMoment(2024, 3, 5, 12, 30) },
        ParseCase { "Sent on Tue, 05 Mar 2024 14:30:00 GMT by Ann", false, utcMoment(2024, 3, 5, 14, 30) },
        ParseCase { "meet me tomorrow at 3pm", false, utcMoment(2024, 3, 5, 15, 0) },
        // A day a few words after the time, and a zone written after it.
        ParseCase { "3pm Tokyo tomorrow", false, utcMoment(2024, 3, 5, 15, 0) },
        ParseCase { "noon PST", false, utcMoment(2024, 3, 4, 20, 0) },
        ParseCase { "13-05-2024", false, std::nullopt }, // no 13th month, and no date in words
        ParseCase { "nothing to see here", false, std::nullopt }, ParseCase { "", false, std::nullopt }));

TEST(DateFromStringDetector, ResolvesFreeTextInTheReferenceZone)
{
    // 20:00 UTC on Monday is already 05:00 on Tuesday in Tokyo, so "tomorrow" is Wednesday there.
    platform::ScopedFakeClock clock { platform::Date(utcMoment(2024, 3, 4, 20, 0)) };
    ReferenceZone zone(QStringLiteral("Asia/Tokyo"));
    const std::optional<platform::Date> found
        = QXDateFromString::dateFromString(QStringLiteral("meet me tomorrow at 3pm"));
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->timeIntervalSince1970(), utcMoment(2024, 3, 6, 6, 0)); // 15:00 JST
}

// A date of another year says its year; one of this year does not.
TEST(DateFromStringLabel, NamesTheYearOnlyWhenItIsNotTheCurrentOne)
{
    platform::ScopedFakeClock clock { platform::Date(kNow) };
    ReferenceZone zone(QStringLiteral("UTC"));
    auto& convert = QXConvertFromExternal::sharedInstance();
    const QString thisYear = *convert.localDateStringFromString(QStringLiteral("2024-07-19T08:15:00Z"));
    const QString nextYear = *convert.localDateStringFromString(QStringLiteral("2025-07-19T08:15:00Z"));
    EXPECT_FALSE(thisYear.contains(QStringLiteral("2024")));
    EXPECT_TRUE(nextYear.contains(QStringLiteral("2025"))) << nextYear.toStdString();
}

TEST(DateFromStringPatterns, EveryPatternHasAStrictGmtFormatter)
{
    const QStringList patterns = QXDateFromString::dateFormats();
    ASSERT_EQ(patterns.size(), 40);
    const std::vector<platform::DateFormatter> formatters = QXDateFromString::dateFormatters();
    ASSERT_EQ(formatters.size(), 40u);
    for (size_t i = 0; i < formatters.size(); ++i) {
        EXPECT_EQ(formatters[i].dateFormat(), patterns[int(i)]);
        EXPECT_EQ(formatters[i].timeZone().secondsFromGMT(), 0);
        EXPECT_EQ(formatters[i].locale(), QStringLiteral("en_US"));
    }
}

struct JumpCase {
    double offset; // found date minus now, in seconds
    double dayShift;
    double slider;
};

class HandOffDictionaryTest : public ::testing::TestWithParam<JumpCase> { };

TEST_P(HandOffDictionaryTest, SplitsTheIntervalIntoWholeDaysAndTheRestOfADay)
{
    const JumpCase& c = GetParam();
    platform::ScopedFakeClock clock { platform::Date(kNow) };
    const QVariantMap record = QXConvertFromExternal::handOffDictionary(platform::Date(kNow + c.offset));
    EXPECT_EQ(record.size(), 3);
    EXPECT_EQ(record.value(QString::fromLatin1(QXTimer::handOffRangeKey)).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(record.value(QString::fromLatin1(QXTimer::handOffDateKey)).toDouble(), c.dayShift);
    EXPECT_NEAR(record.value(QString::fromLatin1(QXTimer::handOffTimeKey)).toDouble(), c.slider, 0.01);
}

INSTANTIATE_TEST_SUITE_P(OutsideText, HandOffDictionaryTest,
    ::testing::Values(JumpCase { 26 * 3600.0, 86400, 8.33 }, JumpCase { -3600.0, -86400, 95.83 },
        JumpCase { 0.0, 0, 0 }, JumpCase { 3 * 86400.0, 3 * 86400, 0 },
        JumpCase { -(2 * 86400.0 + 6 * 3600), -3 * 86400, 75 }));

class DropOnClocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&QXWindowMenuBarController::sharedInstance(),
            &QXWindowMenuBarController::windowOpenRequested, &receiver, [this] { ++windowOpens; });
    }
    void TearDown() override { QXHandOff::sharedInstance().resetHandOffForMeetingPlanner(); }

    QObject receiver;
    int windowOpens = 0;
};

TEST_F(DropOnClocksTest, ADroppedDateOpensTheWindowAndMovesThePlannedTime)
{
    platform::ScopedFakeTimers fake { platform::Date(kNow) };
    ReferenceZone zone(QStringLiteral("UTC"));
    QXTimer timer;

    // 2024-03-05 12:00 UTC is 26 hours after now.
    ASSERT_TRUE(QXConvertFromExternal::sharedInstance().updateTimerFromDateFromString(
        QStringLiteral("2024-03-05T14:00:00+02:00"), &timer));
    EXPECT_EQ(windowOpens, 1);
    EXPECT_DOUBLE_EQ(timer.doubleDateValue(), 86400);
    EXPECT_NEAR(timer.doubleTimeValue(), 8.33, 0.01);
    // The planned time lands on the planner's grid within one step of the found time.
    EXPECT_LE(std::fabs(timer.date() - utcMoment(2024, 3, 5, 12, 0)), 15 * 60.0);
}

TEST_F(DropOnClocksTest, TextWithoutADateChangesNothing)
{
    platform::ScopedFakeTimers fake { platform::Date(kNow) };
    QXTimer timer;
    EXPECT_FALSE(QXConvertFromExternal::sharedInstance().updateTimerFromDateFromString(
        QStringLiteral("no date in here"), &timer));
    EXPECT_EQ(windowOpens, 0);
    EXPECT_EQ(timer.doubleDateValue(), 0.0);
    EXPECT_EQ(timer.doubleTimeValue(), 0.0);
}

// The in-app notification windows that are showing, with the texts of their labels.
QStringList shownNotificationTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QStringLiteral("UserNotificationWindow") || !widget->isVisible())
            continue;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            texts << label->text();
    }
    return texts;
}

class ServicesResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZVShellSeams::installUserNotifier(); // results go to the desktop, as in the program
        platform::UserNotificationCenter::shared().removeAll();
    }
    void TearDown() override
    {
        ZVSeams::setUserNotifier(nullptr);
        platform::UserNotificationCenter::shared().removeAll();
        QCoreApplication::processEvents();
    }
};

TEST_F(ServicesResultTest, EachResultReplacesOnlyThePreviousDateNotification)
{
    platform::ScopedFakeClock clock { platform::Date(kNow) };
    ReferenceZone zone(QStringLiteral("UTC"));
    auto& center = platform::UserNotificationCenter::shared();
    platform::UserNotification breakWarning;
    breakWarning.identifier = QStringLiteral("break-warning");
    breakWarning.title = QStringLiteral("Break in one minute");
    center.deliver(breakWarning);

    auto& convert = QXConvertFromExternal::sharedInstance();
    const QString first = *convert.localDateStringFromString(QStringLiteral("2024-03-05"));
    const QString second = *convert.localDateStringFromString(QStringLiteral("2024-07-19T08:15:00Z"));
    ASSERT_NE(first, second);
    convert.displayLocalDateFromString(QStringLiteral("2024-03-05"));
    convert.displayLocalDateFromString(QStringLiteral("2024-07-19T08:15:00Z"));
    QCoreApplication::processEvents();

    const QStringList delivered = center.deliveredIdentifiers();
    EXPECT_EQ(delivered.size(), 2);
    EXPECT_TRUE(delivered.contains(QStringLiteral("break-warning")));
    EXPECT_TRUE(delivered.contains(QString::fromLatin1(QXConvertFromExternal::dateNotificationIdentifier)));
    // Without a notification server (as here, with no session bus) our own windows show them.
    if (!QDBusConnection::sessionBus().isConnected() || center.isUsingFallback()) {
        EXPECT_EQ(shownNotificationTexts().isEmpty(), false);
        const QStringList texts = shownNotificationTexts();
        EXPECT_TRUE(texts.contains(second));
        EXPECT_FALSE(texts.contains(first));
        EXPECT_EQ(texts.count(QString::fromLatin1(QXConvertFromExternal::notificationTitle)), 1);
        EXPECT_TRUE(texts.contains(QStringLiteral("Break in one minute")));
    }
}

TEST_F(ServicesResultTest, TextWithoutADateSaysSo)
{
    platform::ScopedFakeClock clock { platform::Date(kNow) };
    QXConvertFromExternal::sharedInstance().displayLocalDateFromString(QStringLiteral("see you soon"));
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::UserNotificationCenter::shared().deliveredIdentifiers(),
        QStringList { QString::fromLatin1(QXConvertFromExternal::dateNotificationIdentifier) });
    if (!QDBusConnection::sessionBus().isConnected() || platform::UserNotificationCenter::shared().isUsingFallback())
        EXPECT_TRUE(shownNotificationTexts().contains(QStringLiteral("No Date found")));
    EXPECT_EQ(QXConvertFromExternal::localDateStringFromStringToDisplay(QStringLiteral("see you soon")),
        QStringLiteral("No Date found"));
    EXPECT_FALSE(
        QXConvertFromExternal::localDateStringFromStringToDisplay(QStringLiteral("2024-03-05")).isEmpty());
}

} // namespace
