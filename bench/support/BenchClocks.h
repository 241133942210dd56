#pragma once

#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"

#include <QStringList>
#include <QVariantMap>

// Stores `count` world clocks "clock0", "clock1", … (cities spread over the map, with weekends
// off, the zones taken in turn from `zones`, and `extra` added to each record) as the user's
// clocks, and returns their order. Done once per process; later calls return the same order.
inline QStringList saveBenchClocks(int count, const QStringList& zones, const QVariantMap& extra = {})
{
    static QStringList order;
    if (!order.isEmpty())
        return order;
    QVariantMap clocks;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("clock%1").arg(i);
        order << id;
        QVariantMap clock { { "City", QStringLiteral("City %1").arg(i) }, { "CountryCode", "FR" },
            { "TimeZone", zones[i % zones.size()] }, { "lat", 1.0 * i }, { "long", 2.0 * i },
            { "Weekly_Days_Off", "7,1" } };
        clock.insert(extra);
        clocks.insert(id, clock);
    }
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVUCPreferences::saveClocksUnitOrder(QVariantList(order.cbegin(), order.cend()));
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    return order;
}
