/*
 * Holds the loaded city rows and builds dictionary forms from them on request. Loading is tried
 * once until clearObject() resets the state, and the full dictionary is cached separately from the
 * rows after its first successful build.
 */
#include "app/core/cities/ZVCitiesObject.h"

#include "app/core/cities/ZVLocalizedCities.h"

ZVCitiesObject::ZVCitiesObject(const ZVLocalizedCities* names)
    : m_names(names ? names : &ZVLocalizedCities::sharedObject())
{
}

bool ZVCitiesObject::loadTimeZoneDatabase()
{
    // The bundle's file does not change while the program runs: one failed read is final.
    if (!m_rows && !m_loadTried) {
        m_loadTried = true;
        m_rows = ZVCityRows::load(m_names);
    }
    return m_rows != nullptr;
}

const std::optional<QVariantMap>& ZVCitiesObject::timezoneDatabase() const
{
    // A failed build leaves the cache empty, so the next call tries again.
    if (m_rows && !m_timezoneDatabase)
        m_timezoneDatabase = m_rows->allRecords();
    return m_timezoneDatabase;
}

void ZVCitiesObject::clearObject()
{
    m_rows.reset();
    m_timezoneDatabase.reset();
    // Lets the next load read the file again, even after a failed one.
    m_loadTried = false;
}

std::optional<QVariantList> ZVCitiesObject::sourceForTableView()
{
    if (!loadTimeZoneDatabase())
        return std::nullopt;
    QVariantList result;
    result.reserve(qsizetype(m_rows->rows().size()));
    const QString originalKey = QString::fromLatin1(kOriginalKey);
    const QString translatedKey = QString::fromLatin1(kTranslatedKey);
    for (const ZVCityRow& row : m_rows->rows())
        result.append(QVariantMap { { originalKey, row.identifier }, { translatedKey, row.text } });
    return result;
}
