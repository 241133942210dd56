#include "app/core/cities/ZVCitiesObject.h"

#include "platform/time/Locale.h"
#include "app/core/cities/ZVCityDataFile.h"
#include "app/core/cities/ZVLocalizedCities.h"

#include <QHash>
#include <algorithm>
#include <unicode/unorm2.h>
#include <vector>

namespace {

constexpr auto kTimezonesResource = "timezones";
constexpr auto kCityKey = "City";
constexpr auto kCountryCodeKey = "CountryCode";
constexpr auto kRefKey = "ref";

// Most row texts (plain Latin, CJK) are their own decomposed form already; checking is much
// cheaper than decomposing every one of them.
QString decomposed(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    status = U_ZERO_ERROR;
    if (nfd
        && unorm2_isNormalized(
            nfd, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), &status)
        && U_SUCCESS(status))
        return text;
    return text.normalized(QString::NormalizationForm_D);
}

} // namespace

ZVCitiesObject::ZVCitiesObject(const ZVLocalizedCities* names)
    : m_names(names ? names : &ZVLocalizedCities::sharedObject())
{
}

bool ZVCitiesObject::loadTimeZoneDatabase()
{
    // The bundle's file does not change while the program runs: one failed read is final.
    if (!m_timezoneDatabase && !m_loadTried) {
        m_loadTried = true;
        m_timezoneDatabase = ZVCityDataFile::dictionaryForResource(QString::fromLatin1(kTimezonesResource));
    }
    return m_timezoneDatabase.has_value();
}

void ZVCitiesObject::clearObject()
{
    m_timezoneDatabase.reset();
    m_loadTried = false;
}

std::optional<QVariantList> ZVCitiesObject::sourceForTableView()
{
    if (!loadTimeZoneDatabase())
        return std::nullopt;

    struct Row {
        QString id;
        QString text;
        QString sortKey;
    };
    std::vector<Row> rows;
    rows.reserve(m_timezoneDatabase->size());
    QHash<QString, QString> countryNames;
    const QString city = QString::fromLatin1(kCityKey);
    const QString countryCode = QString::fromLatin1(kCountryCodeKey);
    const QString ref = QString::fromLatin1(kRefKey);

    for (auto it = m_timezoneDatabase->cbegin(); it != m_timezoneDatabase->cend(); ++it) {
        // An entry that is not a dictionary (a damaged file) cannot become a clock: it is not listed.
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = it.value().toMap();
        QString name;
        if (entry.contains(ref))
            name = m_names->cityForRef(entry.value(ref));
        if (name.isEmpty())
            name = entry.value(city).toString();

        const QString code = entry.value(countryCode).toString();
        auto known = countryNames.constFind(code);
        if (known == countryNames.cend()) {
            QString country = code.isEmpty() ? QString() : platform::Locale::countryDisplayName(code);
            if (country.isEmpty())
                country = code;
            known = countryNames.insert(code, country);
        }

        QString text = known->isEmpty() ? name : name + QStringLiteral(" - ") + *known;
        // Canonically equivalent texts must compare equal, so the order is that of their decomposed form.
        QString sortKey = decomposed(text);
        rows.push_back({ it.key(), std::move(text), std::move(sortKey) });
    }

    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int order = QString::compare(a.sortKey, b.sortKey, Qt::CaseSensitive);
        return order != 0 ? order < 0 : a.id < b.id;
    });

    QVariantList result;
    result.reserve(static_cast<qsizetype>(rows.size()));
    const QString originalKey = QString::fromLatin1(kOriginalKey);
    const QString translatedKey = QString::fromLatin1(kTranslatedKey);
    for (Row& row : rows)
        result.append(
            QVariantMap { { originalKey, std::move(row.id) }, { translatedKey, std::move(row.text) } });
    return result;
}
