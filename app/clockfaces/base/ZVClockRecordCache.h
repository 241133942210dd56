#pragma once

#include "app/core/worldclocks/ZVWorldClocksModel.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// A clock view's last answer from the world-clock model for its identifier. Every bound view asks
// for its record on each clock tick, and a search of the clocks by identifier compares strings;
// this answers from the copy it kept for as long as the model's table of clocks is the one it read.
// The table kept here shares its storage with the model's, so any change the model makes (a record
// edited in place, the clocks reloaded) first gives the model a table of its own, which the cache
// then no longer shares.
class ZVClockRecordCache {
public:
    std::optional<QVariantMap> record(const QString& identifier);
    // Counts the times the record was read afresh: what was derived from it holds while it stays.
    quint64 generation() const { return m_generation; }

private:
    ZVWorldClocksModel::Records m_clocks;
    QString m_identifier;
    std::optional<QVariantMap> m_record;
    bool m_valid = false;
    quint64 m_generation = 0;
};
