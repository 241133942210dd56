/*
 * Answers questions about locale identifiers, mostly by letting ICU parse them, and reads the
 * user's choices from the environment. Nothing is cached here: the current locale lives in ICU's
 * process-wide default, which setCurrentIdentifier() replaces. Formatters that copy
 * currentIdentifier() when constructed keep the old locale until their setLocale() is called. The
 * "C" that timeFormatIdentifier() can return is a name uses24HourClock() accepts.
 */
#include "platform/time/Locale.h"

#include "platform/time/IcuString.h"

#include <QStringList>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>

namespace platform {

using namespace icuconv;

QString Locale::currentIdentifier()
{
    return QString::fromUtf8(icu::Locale::getDefault().getName());
}

QString Locale::languageCode(const QString& identifier)
{
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        if (identifier.at(i) == u'_' || identifier.at(i) == u'-')
            return identifier.left(i);
    }
    return identifier;
}

QString Locale::countryCode(const QString& identifier)
{
    // ICU's parser steps over a script, which a split at the first separator would not:
    // "sr_Latn_RS" gives "RS".
    return QString::fromUtf8(toIcuLocale(identifier).getCountry());
}

QString Locale::posixIdentifier(const QString& identifier)
{
    QString country = countryCode(identifier);
    if (country.isEmpty())
        country = QStringLiteral("US");
    return QStringLiteral("%1_%2_POSIX").arg(languageCode(identifier), country);
}

bool Locale::isAvailable(const QString& identifier)
{
    // Both sides are compared in ICU's canonical spelling, so "fr-CA" finds "fr_CA". The list
    // belongs to ICU and is not freed.
    const icu::Locale wanted = toIcuLocale(identifier);
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        if (qstrcmp(locales[i].getName(), wanted.getName()) == 0)
            return true;
    }
    return false;
}

QString Locale::countryDisplayName(const QString& countryCode, const QString& displayLocale)
{
    const icu::Locale region(nullptr, countryCode.toUpper().toUtf8().constData());
    const icu::Locale inLocale
        = displayLocale.isEmpty() ? icu::Locale::getDefault() : toIcuLocale(displayLocale);
    icu::UnicodeString name;
    region.getDisplayCountry(inLocale, name);
    return fromIcu(name);
}

QString Locale::firstPreferredLanguage()
{
    const QString languages = qEnvironmentVariable("LANGUAGE");
    for (const QString& entry : languages.split(u':', Qt::SkipEmptyParts)) {
        // Cuts codeset and modifier and switches to the hyphen: "fr_CA.UTF-8" becomes "fr-CA". "C"
        // and "POSIX" name no language, so the search moves on past them.
        const QString tag = entry.section(u'.', 0, 0).section(u'@', 0, 0).replace(u'_', u'-');
        if (!tag.isEmpty() && tag != QStringLiteral("C") && tag != QStringLiteral("POSIX"))
            return tag;
    }
    const icu::Locale current = icu::Locale::getDefault();
    QString tag = QString::fromUtf8(current.getLanguage());
    if (tag.isEmpty())
        tag = QStringLiteral("en");
    if (qstrlen(current.getCountry()) > 0)
        tag += u'-' + QString::fromUtf8(current.getCountry());
    return tag;
}

QString Locale::timeFormatIdentifier()
{
    QString name;
    // An empty variable counts as unset. The first one with text decides even when it is "C":
    // LC_ALL=C hides LANG=de_DE.UTF-8.
    for (const char* variable : { "LC_ALL", "LC_TIME", "LANG" }) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    // "language_COUNTRY.codeset@modifier": neither the codeset nor a modifier ("@euro") changes
    // how times are written.
    name = name.section(u'@', 0, 0).section(u'.', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QStringLiteral("C");
    return QString::fromUtf8(toIcuLocale(name).getName());
}

bool Locale::uses24HourClock(const QString& identifier)
{
    if (identifier == QLatin1String("C") || identifier == QLatin1String("POSIX"))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(toIcuLocale(identifier), status));
    // Without an answer from ICU the 24-hour clock is assumed.
    if (U_FAILURE(status) || !generator)
        return true;
    const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
    if (U_FAILURE(status))
        return true;
    return cycle == UDAT_HOUR_CYCLE_23 || cycle == UDAT_HOUR_CYCLE_24;
}

void Locale::setCurrentIdentifier(const QString& identifier)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(toIcuLocale(identifier), status);
}

} // namespace platform
