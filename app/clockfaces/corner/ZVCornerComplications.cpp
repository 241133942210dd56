/*
 * Builds the short texts placed around a world clock, from its record, its time object and the
 * date shown. Each view works out one string and stores it with setQxStringValue; where a time
 * object is needed and there is none, the string is empty. Texts that follow the date are rebuilt
 * on each updateComplication, directly or through updateView, while the country is set only by
 * updateView. The offset, relative-day and weekday views settle the Mars case before they use an
 * Earth time zone.
 */
#include "app/clockfaces/corner/ZVCornerComplications.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/tokens/QXDateTimeFormatterTokens.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "platform/core/Clock.h"
#include "platform/time/Locale.h"
#include "platform/time/ReferenceZones.h"

using namespace ZVClockFaceOptions;

namespace {

// The date a time or date text reads: the raw date for the sol date (the formatter computes it),
// else the clock's own (Mars-adjusted) date.
platform::Date shownDate(const QXComplicationCommonNoTextLayer& view)
{
    return (view.clockOption() & ZVTimeFormatOptions::MarsSolDate) ? platform::Date(view.date())
                                                                   : view.adjustedDate();
}

// The given options replace the view's own for the formatter, so the text keeps its form whatever
// the settings say. The view's options still choose the date that is read, through shownDate.
QString fixedTimeText(const QXComplicationCommonNoTextLayer& view, quint32 options)
{
    auto object = view.timeZoneObject();
    if (!object)
        return QString(QLatin1String(""));
    return QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
        shownDate(view), object->unitClockCalendar(), options);
}

} // namespace

QString ZVComplicationCountry::loacalisedCountryName() const
{
    const QString code = WorldClockRecord::stringValue(
        modelData().value_or(QVariantMap()), WorldClockRecord::countryCodeKey);
    if (code.isEmpty())
        return QString(QLatin1String(""));
    // A code the platform has no name for is shown as it is rather than leaving the slot blank.
    const QString name = platform::Locale::countryDisplayName(code);
    return name.isEmpty() ? code : name;
}

void ZVComplicationCountry::updateView()
{
    setQxStringValue(loacalisedCountryName());
}

void ZVComplicationCountry::forceUpdateComplication()
{
    if (!isRemoved())
        updateView();
}

void ZVComplicationTimeOffset::updateView()
{
    // On Mars the longitude stands in for an offset, with three decimals: 137.4 is shown as
    // 137.400°. Passing both texts to one arg call keeps a percent sign in the first from being
    // taken for a placeholder.
    if (isOnMars()) {
        setQxStringValue(
            QStringLiteral("%1 %2°").arg(marsTimeFormat(), QString::number(longitude(), 'f', 3)));
        return;
    }
    auto object = timeZoneObject();
    if (!object) {
        setQxStringValue(QString());
        return;
    }
    setQxStringValue(QXDateTimeFormatter::sharedInstance().diffTimeFromReferenceTimezoneAtDate(
        object->unitClockTimeZone(), platform::Date(date())));
}

qint64 ZVComplicationTimeZoneOffset::timeZoneIntegerForComplication() const
{
    // Without a settings model the tag is 0, which still names a reference zone, so the slot is
    // not empty for that reason.
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    if (!model)
        return 0;
    return isComplicationOnLeftSide() ? model->timeZoneForLeftComplication()
                                      : model->timeZoneForRightComplication();
}

std::optional<platform::TimeZone> ZVComplicationTimeZoneOffset::timeZoneForTag(qint64 tag)
{
    const platform::ReferenceZone* reference = platform::referenceZoneForTag(tag);
    if (!reference)
        return std::nullopt;
    return platform::TimeZone::named(QString::fromLatin1(reference->identifier));
}

QString ZVComplicationTimeZoneOffset::currentTimeZoneForComplication() const
{
    const qint64 tag = timeZoneIntegerForComplication();
    const auto zone = timeZoneForTag(tag);
    if (!zone)
        return QString(QLatin1String(""));
    // The pointer can be used unchecked because timeZoneForTag returns a zone only when this same
    // lookup succeeded.
    return platform::referenceZoneForTag(tag)->abbreviationAt(*zone, platform::Date(date()));
}

void ZVComplicationTimeZoneOffset::updateComplication()
{
    auto object = timeZoneObject();
    if (isOnMars()) {
        setQxStringValue(object ? object->unitClockMarsTimeZone() : QString());
        return;
    }
    if (!object) {
        setQxStringValue(QString());
        return;
    }
    const qint64 tag = timeZoneIntegerForComplication();
    const platform::Date now(date());
    // These two tags have no reference zone to compare with. They show the clock's own zone
    // instead, written by one of its two formatters, and must be handled before the reference
    // lookup below, which would find nothing for them.
    if (tag == 9 || tag == 10) {
        platform::DateFormatter& formatter
            = tag == 9 ? object->unitClockUSPosixFormatter() : object->unitClockUSPosixFormatterPlus();
        setQxStringValue(QXDateTimeFormatterTokens::stringForTokenWithDateFormatterForDate(
            QStringLiteral("z"), formatter, now));
        return;
    }
    const QString abbreviation = currentTimeZoneForComplication();
    const auto reference = timeZoneForTag(tag);
    const QString offset = reference
        ? QXDateTimeFormatter::diffTimeZoneAFromTimezoneBAtDate(object->unitClockTimeZone(), *reference, now)
        : QString();
    // With no offset text the abbreviation stands alone, without a trailing space. For a tag that
    // has no reference zone both are empty, and so is the slot.
    if (offset.isEmpty()) {
        setQxStringValue(abbreviation);
        return;
    }
    setQxStringValue(
        QXMessagesObject::translateHoursForLocaleCode(QStringLiteral("%1 %2").arg(abbreviation, offset),
            QXDateTimeFormatter::sharedInstance().localeIdentifier()));
}

QString ZVComplicationTodayYesterday::diffDayFromRefTimZoneForDate(double date) const
{
    auto object = timeZoneObject();
    if (!object)
        return QString(QLatin1String(""));
    const auto& shared = QXDateCalendarTimeZone::sharedInstance();
    const platform::Date d(date);
    // The same instant is read as a day number in the user's calendar (a) and in the clock's (b).
    // The comparisons below need a later day to give a greater number, across month and year ends
    // too.
    const qint64 a = shared.yearmonthdayForDateForCalendar(d, shared.calendar());
    const qint64 b = shared.yearmonthdayForDateForCalendar(d, object->unitClockCalendar());
    // Whole dates are compared: a planned date a month ahead on the same day of the month is not
    // the live day.
    const qint64 today = shared.yearmonthdayForDateForCalendar(platform::Date::now(), shared.calendar());
    // Tells a planned date from the live one, which changes only the wording. If the user's day is
    // the 10th and the clock's the 11th, the text is "tomorrow" while today is the 10th, but "the
    // day after" when today is the 8th.
    const bool shifted = a != today;
    const auto& words = QXDateTimeFormatter::sharedInstance();
    if (b == a)
        return shifted ? words.localizedSameDay() : words.localizedToday();
    if (b > a)
        return shifted ? words.localizedTheDayAfter() : words.localizedTomorrow();
    return shifted ? words.localizedTheDayBefore() : words.localizedYesterday();
}

void ZVComplicationTodayYesterday::updateComplication()
{
    setQxStringValue(isOnMars() ? QString(QLatin1String("")) : diffDayFromRefTimZoneForDate(date()));
}

void ZVComplicationMondayTuesday::updateComplication()
{
    auto object = timeZoneObject();
    // An Earth weekday has no meaning for a clock on Mars, so the slot is emptied, which also
    // removes a weekday left from an earlier update.
    if (isOnMars() || !object) {
        setQxStringValue(QString(QLatin1String("")));
        return;
    }
    setQxStringValue(QXDateTimeFormatterTokens::stringForTokenWithDateFormatterForDate(
        QStringLiteral("EEEE"), object->unitClockUSPosixFormatter(), platform::Date(date())));
}

void QXComplicationAMPM::updateView()
{
    setQxStringValue(fixedTimeText(*this, 32));
}

void QXComplication24Hours::updateView()
{
    setQxStringValue(fixedTimeText(*this, 16));
}

void QXComplicationDate::updateView()
{
    auto object = timeZoneObject();
    if (!object) {
        setQxStringValue(QString(QLatin1String("")));
        return;
    }
    // The date goes through shownDate as the times do, so date and time texts of one clock are
    // read from the same instant.
    setQxStringValue(QXDateTimeFormatter::sharedInstance().stringLabelDateForForCalendarForFormatter(
        shownDate(*this), object->unitClockCalendar(), object->unitClockDateFormatter()));
}
