#include "app/core/cities/ZVLocalizedCities.h"

#include "app/core/cities/ZVCityDataFile.h"
#include "platform/core/Bundle.h"
#include "platform/time/Locale.h"

#include <QRegularExpression>

namespace {

constexpr auto kLanguageDataType = "dat";

// A tag names a file of the bundle, so only plain language-tag characters may reach the path.
bool isAcceptableTag(const QString& tag)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,20}$"));
    return pattern.match(tag).hasMatch();
}

bool hasNamesFile(const QString& language)
{
    return isAcceptableTag(language)
        && !platform::Bundle::pathForResource(language, QString::fromLatin1(kLanguageDataType)).isEmpty();
}

} // namespace

ZVLocalizedCities& ZVLocalizedCities::sharedObject()
{
    // A function-local static is created once even when two threads ask first at the same time.
    static ZVLocalizedCities shared(platform::Locale::firstPreferredLanguage());
    return shared;
}

ZVLocalizedCities::ZVLocalizedCities(const QString& preferredLanguage)
    : m_language(languageForTag(preferredLanguage))
    , m_localCityDatabase(cityForLanguage(m_language))
{
    if (!m_localCityDatabase)
        return;
    m_namesByNumber.reserve(m_localCityDatabase->size());
    for (auto it = m_localCityDatabase->cbegin(); it != m_localCityDatabase->cend(); ++it) {
        bool ok = false;
        const qlonglong number = it.key().toLongLong(&ok);
        // Only the canonical decimal spelling is found by a look-up by number.
        if (ok && it.value().typeId() == QMetaType::QString && QString::number(number) == it.key())
            m_namesByNumber.insert(number, it.value().toString());
    }
}

QString ZVLocalizedCities::currentSystemLanguage()
{
    return languageForTag(platform::Locale::firstPreferredLanguage());
}

QString ZVLocalizedCities::languageForTag(const QString& tag)
{
    if (!isAcceptableTag(tag))
        return QString();
    if (hasNamesFile(tag))
        return tag;
    const QString base = platform::Locale::languageCode(tag);
    if (base != tag && hasNamesFile(base))
        return base;
    return QString();
}

std::optional<QVariantMap> ZVLocalizedCities::cityForLanguage(const QString& languageCode)
{
    if (!isAcceptableTag(languageCode))
        return std::nullopt;
    return ZVCityDataFile::dictionaryForResource(languageCode);
}

QString ZVLocalizedCities::cityForRef(const QVariant& ref) const
{
    if (!m_localCityDatabase || !ref.isValid())
        return QString();
    // Names are keyed by the city number written in decimal; a number stored as text reads the same.
    bool ok = false;
    const qlonglong number = ref.toLongLong(&ok);
    if (!ok)
        return QString();
    return cityForNumber(number);
}
