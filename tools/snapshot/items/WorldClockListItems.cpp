// World-clock lists: the five starter clocks side by side and one above the other, in delete-city
// mode, and with a row lifted in the middle of a drag.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "platform/core/Clock.h"
#include "platform/ui/Layer.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace {

const QStringList starterOrder { "tokyo", "paris", "london", "newyork", "sanfrancisco" };

void ensureStarterClocks()
{
    auto city = [](const char* name, const char* zone, const char* country, double lat, double lon) {
        return QVariantMap { { "City", name }, { "CountryCode", country }, { "TimeZone", zone },
            { "lat", lat }, { "long", lon }, { "Weekly_Days_Off", "7,1" } };
    };
    // Stored order runs from the last row to the first: San Francisco is shown first.
    ZVUCPreferences::saveDicoOfClocksUnit({
        { "sanfrancisco", city("San Francisco", "America/Los_Angeles", "US", 37.77, -122.42) },
        { "newyork", city("New York", "America/New_York", "US", 40.71, -74.0) },
        { "london", city("London", "Europe/London", "GB", 51.51, -0.13) },
        { "paris", city("Paris", "Europe/Paris", "FR", 48.85, 2.35) },
        { "tokyo", city("Tokyo", "Asia/Tokyo", "JP", 35.68, 139.69) },
    });
    ZVUCPreferences::saveClocksUnitOrder(QVariantList(starterOrder.cbegin(), starterOrder.cend()));
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
}

void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

enum class State { Normal, Delete, Dragging };

QImage list(bool horizontal, State state, const SnapshotContext& context)
{
    const platform::ScopedFakeClock clock(
        platform::Date(QDateTime(QDate(2024, 3, 20), QTime(17, 41, 0), Qt::UTC).toSecsSinceEpoch()));
    ensureStarterClocks();
    ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(true);
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (menus)
        menus->setIsDeleteCityModeVisible(state == State::Delete);

    platform::View backdrop;
    const QSizeF size = horizontal ? QSizeF(5 * 154 + 20, 200) : QSizeF(170, 5 * 182);
    backdrop.setFrame(QRectF(QPointF(0, 0), size));
    backdrop.setWantsLayer(true);
    backdrop.layer()->setBackgroundColor(QXColor::backgroundColorColoredNoTransparency());
    auto* content = new ZVClockCombinedContentView;
    content->setTranslatesAutoresizingMaskIntoConstraints(true);
    content->setIsStackingHorizontal(horizontal);
    backdrop.addSubview(content);
    content->setFrame(QRectF(QPointF(0, 10), QSizeF(size.width(), size.height() - 20)));
    content->setRowLength(horizontal ? 154 : 182);
    content->setIsActiveVisible(true);
    QList<ViewIdentifierDico> rows;
    for (const QString& id : starterOrder) {
        auto* row = new ZVClockUnitViewHorizontal;
        row->setBundleIdentifier(id);
        row->setIsActiveVisible(true);
        row->buildNow();
        rows.append({ row, id });
    }
    content->modifyViewsWithAddAndRemoveWithOrderIsAnimated(rows, {}, starterOrder, false);
    backdrop.layoutSubtreeIfNeeded();
    settle();
    if (state == State::Dragging) {
        // Lift the first row and carry it past the second.
        const QPointF start
            = horizontal ? QPointF(context.rightToLeft ? size.width() - 60 : 60, 80) : QPointF(60, 60);
        const QPointF to
            = horizontal ? QPointF(context.rightToLeft ? size.width() - 270 : 270, 96) : QPointF(60, 270);
        content->beginDragAt(start);
        content->dragTo(to);
    }
    backdrop.layoutSubtreeIfNeeded();
    settle();
    backdrop.layoutSubtreeIfNeeded();
    QImage image = snapshotOfView(backdrop, context);
    content->removeCustomControl();
    if (menus)
        menus->setIsDeleteCityModeVisible(false);
    ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(false);
    return image;
}

const SnapshotItem horizontalList(
    "worldclocks", "list-horizontal", [](const SnapshotContext& c) { return list(true, State::Normal, c); });
const SnapshotItem horizontalDelete("worldclocks", "list-horizontal-delete",
    [](const SnapshotContext& c) { return list(true, State::Delete, c); });
const SnapshotItem horizontalDrag("worldclocks", "list-horizontal-drag",
    [](const SnapshotContext& c) { return list(true, State::Dragging, c); });
const SnapshotItem verticalList(
    "worldclocks", "list-vertical", [](const SnapshotContext& c) { return list(false, State::Normal, c); });
const SnapshotItem verticalDrag("worldclocks", "list-vertical-drag",
    [](const SnapshotContext& c) { return list(false, State::Dragging, c); });

} // namespace
