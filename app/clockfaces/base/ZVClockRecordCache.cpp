/*
 * Answers repeated lookups of one clock's record from a kept copy and searches again once the
 * identifier or the model's table differs.
 */
#include "app/clockfaces/base/ZVClockRecordCache.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"

std::optional<QVariantMap> ZVClockRecordCache::record(const QString& identifier)
{
    // The clock without an identifier is the fixed Paris one, not a search.
    if (identifier.isNull())
        return ZVClockFaceOptions::recordForIdentifier(identifier);
    const ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    if (m_valid && identifier == m_identifier && model.worldClocks().isSharedWith(m_clocks))
        return m_record;
    m_clocks = model.worldClocks();
    m_identifier = identifier;
    m_record = model.recordForBundleIdentifier(identifier);
    // A search that found nothing is kept too, so this flag, not the record, marks an answer.
    m_valid = true;
    ++m_generation;
    return m_record;
}
