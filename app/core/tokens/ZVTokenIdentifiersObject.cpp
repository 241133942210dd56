/*
 * Maps token identifiers to sample texts and labels, and sample texts back to identifiers. The
 * samples come from one fixed date run through the shared UTC formatter, which is borrowed for the
 * time of the call and then given its pattern back. Lookups in both directions and the joining of
 * token arrays build on that same sample map, so a changed sample also changes which text is
 * recognised as a token. Since the map is recomputed at each call, callers that need several
 * samples fetch it once.
 */
#include "app/core/tokens/ZVTokenIdentifiersObject.h"

#include "app/core/cities/ZVLocalizedCities.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"

namespace {

QString id(const char* identifier)
{
    return QString::fromLatin1(identifier);
}

// Formats with the shared UTC formatter and puts its pattern back, since others use it too.
class SampleFormatter {
public:
    // The pattern is saved before the first sample can change it. Members are initialised in
    // declaration order, so m_formatter must stay declared ahead of m_previousPattern, which reads
    // from it.
    SampleFormatter()
        : m_formatter(QXDateTimeFormatter::sharedInstance().timeUTCFormatter())
        , m_previousPattern(m_formatter.dateFormat())
    {
    }
    ~SampleFormatter() { m_formatter.setDateFormat(m_previousPattern); }
    SampleFormatter(const SampleFormatter&) = delete;
    SampleFormatter& operator=(const SampleFormatter&) = delete;

    QString sample(const char* pattern)
    {
        // The pattern stays on the shared formatter until the destructor runs, so other users of
        // that formatter must not be called while this object lives.
        m_formatter.setDateFormat(QString::fromLatin1(pattern));
        return m_formatter.stringFromDate(m_date);
    }
    QString amSymbol() const { return m_formatter.amSymbol(); }

private:
    platform::DateFormatter& m_formatter;
    QString m_previousPattern;
    platform::Date m_date = ZVTokenIdentifiersObject::fakeDate();
};

} // namespace

const QStringList& ZVTokenIdentifiersObject::tokensList()
{
    // The order matters beyond display: keyIdentifierForDisplayname returns the first match in
    // this list.
    static const QStringList list {
        id(tokenCityName),
        id(tokenDayOfMonth),
        id(tokenDayOfTheWeek),
        id(tokenMonth),
        id(tokenYear),
        id(tokenCalendarWeek),
        id(tokenHour),
        id(tokenMinute),
        id(tokenAMPM),
        id(tokenTimeZone),
        id(tokenQuarter),
        id(tokenEpoch),
    };
    return list;
}

bool ZVTokenIdentifiersObject::isKeyValidated(const QString& text)
{
    return tokensList().contains(text);
}

QVariantMap ZVTokenIdentifiersObject::validTokenDictionary()
{
    QString city = ZVLocalizedCities::sharedObject().cityForRef(QString::fromLatin1(sampleCityRef));
    // Without a localized name the token would have an empty sample, and an empty text would then
    // be matched to the city token.
    if (city.isEmpty())
        city = QStringLiteral("Paris");

    // Lives until the function returns, so the map below is complete before the shared formatter
    // gets its old pattern back.
    SampleFormatter formatter;
    // The week and time zone samples are fixed texts that don't depend on the sample date. The
    // hour sample is always in two-digit 12-hour form, unlike the exported hour, whose form
    // depends on the AM/PM token.
    return QVariantMap {
        { id(tokenCityName), city },
        { id(tokenDayOfMonth), formatter.sample("dd") },
        { id(tokenDayOfTheWeek), formatter.sample("EEE") },
        { id(tokenMonth), formatter.sample("MMM") },
        { id(tokenYear), formatter.sample("yyyy") },
        { id(tokenCalendarWeek), QStringLiteral("5") },
        { id(tokenHour), formatter.sample("hh") },
        { id(tokenMinute), formatter.sample("mm") },
        { id(tokenAMPM), formatter.amSymbol() },
        { id(tokenTimeZone), QStringLiteral("GMT+7") },
        { id(tokenQuarter), formatter.sample("QQQ") },
        { id(tokenEpoch), QString::asprintf("%.0f", fakeDate().secondsSince1970) },
    };
}

QVariantMap ZVTokenIdentifiersObject::validLabelTokenDictionary()
{
    const auto label
        = [](const char* key) { return QXMessagesObject::QXLocalizeString(QString::fromLatin1(key)); };
    return QVariantMap {
        { id(tokenCityName), label("City name") },
        { id(tokenDayOfMonth), label("Day of the month") },
        { id(tokenDayOfTheWeek), label("Day of the week") },
        { id(tokenMonth), label("Month") },
        { id(tokenYear), label("Year") },
        { id(tokenCalendarWeek), label("Week number") },
        { id(tokenHour), label("Hour") },
        { id(tokenMinute), label("Minute") },
        { id(tokenAMPM), label("AM/PM") },
        { id(tokenTimeZone), label("Time Zone") },
        { id(tokenQuarter), label("Quarter") },
        { id(tokenEpoch), label("UNIX Epoch time") },
    };
}

QString ZVTokenIdentifiersObject::displaynameForIdentifier(const QString& identifier)
{
    // Unknown text is turned away before the samples are built, which spares formatting the whole
    // set for nothing.
    if (!isKeyValidated(identifier))
        return QString();
    return validTokenDictionary().value(identifier).toString();
}

QString ZVTokenIdentifiersObject::keyIdentifierForDisplayname(const QString& text)
{
    const QVariantMap samples = validTokenDictionary();
    // Walks the list and not the map, because QVariantMap iterates by sorted key: if two samples
    // were equal, the earlier one in the list wins.
    for (const QString& identifier : tokensList()) {
        if (samples.value(identifier).toString() == text)
            return identifier;
    }
    return QString("");
}

QString ZVTokenIdentifiersObject::stringifyTokenArray(const QVariantList& tokens)
{
    QString result("");
    if (tokens.isEmpty())
        return result;
    const QVariantMap samples = validTokenDictionary();
    for (const QVariant& element : tokens) {
        const QString text = element.toString();
        // A plain map lookup tells tokens from literals: the day-of-month identifier becomes its
        // sample, while an element such as ", " is not a key and is appended unchanged.
        const auto sample = samples.constFind(text);
        result += sample != samples.cend() ? sample->toString() : text;
    }
    return result;
}

platform::Date ZVTokenIdentifiersObject::fakeDate()
{
    platform::DateComponents components;
    components.year = 2018;
    components.month = 3;
    components.day = 22;
    components.hour = 4;
    components.minute = 30;
    // The calendar may give no date for the components. The fallback is the same day and time in
    // UTC: 1521676800 is midnight of 22 March 2018, and 16200 seconds more make 04:30.
    return QXDateCalendarTimeZone::sharedInstance()
        .calendar()
        .dateFromComponents(components)
        .value_or(platform::Date(1521693000.0));
}
