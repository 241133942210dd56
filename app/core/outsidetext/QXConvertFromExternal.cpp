/*
 * Takes outside text, has QXDateFromString find a date in it, and sends the result one of two
 * ways. The display path formats a label, or a localized message when there is no date, and
 * delivers it as a notification. The timer path opens the window and hands the timer a record of
 * offsets from the current time.
 */
#include "app/core/outsidetext/QXConvertFromExternal.h"

#include "app/core/outsidetext/QXDateFromString.h"
#include "app/core/seams/ZVSeams.h"
#include "app/core/shell/QXWindowMenuBarController.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

} // namespace

QXConvertFromExternal& QXConvertFromExternal::sharedInstance()
{
    static QXConvertFromExternal* instance = new QXConvertFromExternal(); // lives until the process ends
    return *instance;
}

void QXConvertFromExternal::displayLocalDateFromString(const QString& text)
{
    // A text without a date is answered too, so that the command never seems to do nothing.
    displayResultWithStringDate(localDateStringFromStringToDisplay(text));
}

std::optional<QString> QXConvertFromExternal::localDateStringFromString(const QString& text)
{
    const std::optional<Date> date = QXDateFromString::dateFromString(text);
    if (!date)
        return std::nullopt;
    // Both years are counted in the engine's calendar: on 31 December, a date a few hours ahead
    // that already falls in January is shown with its year.
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    const auto& engine = QXDateCalendarTimeZone::sharedInstance();
    // The label names no year, so a date in another year says which one.
    if (engine.yearForDateForCalendar(*date, engine.calendar())
        != engine.yearForDateForCalendar(platform::Clock::current().now(), engine.calendar()))
        return formatter.stringLabelTimeFromDateWithFormat(*date, QStringLiteral("EEE d MMM y")) + u' '
            + formatter.stringLabelTime(*date);
    return formatter.stringLabelDateAndTime(*date);
}

QString QXConvertFromExternal::localDateStringFromStringToDisplay(const QString& text)
{
    if (const std::optional<QString> label = sharedInstance().localDateStringFromString(text))
        return *label;
    return QXMessagesObject::QXLocalizeStringNotCapitalized(QString::fromLatin1(noDateFoundKey));
}

bool QXConvertFromExternal::updateTimerFromDateFromString(const QString& text, QXTimer* target)
{
    const std::optional<Date> date = QXDateFromString::dateFromString(text);
    if (!date)
        return false;
    // The window opens only once a date is known, so a text without one leaves everything as it
    // was.
    QXWindowMenuBarController::sharedInstance().openWindow();
    QXTimer& timer = target ? *target : QXTimer::sharedTimer();
    return timer.updateTimerFromHandOff(handOffDictionary(*date));
}

QVariantMap QXConvertFromExternal::handOffDictionary(Date date)
{
    // The offsets count from the moment of this call, so the record should be applied at once;
    // kept for a minute, it would land a minute late.
    const double interval = date.timeIntervalSinceDate(platform::Clock::current().now());
    // Floor, not truncation, keeps the remainder from going negative, so the time part lies from 0
    // up to 100 percent of a day. A date 25 hours ahead gives 86400 seconds and about 4.17
    // percent; one hour back gives -86400 seconds and about 95.83 percent.
    const double dayShift = std::floor(interval / kSecondsPerDay) * kSecondsPerDay;
    return {
        { QString::fromLatin1(QXTimer::handOffRangeKey), 0.0 },
        { QString::fromLatin1(QXTimer::handOffDateKey), dayShift },
        { QString::fromLatin1(QXTimer::handOffTimeKey), (interval - dayShift) / kSecondsPerDay * 100.0 },
    };
}

void QXConvertFromExternal::displayResultWithStringDate(const QString& text)
{
    // Delivering under the same identifier replaces the previous date and nothing else.
    ZVSeams::userNotifier().deliver(
        QString::fromLatin1(dateNotificationIdentifier), QString::fromLatin1(notificationTitle), text);
}
