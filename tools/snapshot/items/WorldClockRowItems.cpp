// World-clock rows of each kind: the regular row of vertical lists, the side-by-side card and the
// mini-mode card, for a few clocks, analog and digital, with every slot filled and with none, in
// delete-city mode; and the delete button alone, at rest and pressed.
#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/worldclocks/ZVClockUnitView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVClockUnitViewMiniMode.h"
#include "platform/core/Clock.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace {

// The order here is the order of the rows: rows() gives the clock at index i to row i, and its
// focused variant puts the focus on index 1, "rowny".
const QStringList rowClocks { "rowparis", "rowny", "rowtokyo", "rowmars" };

// Hands over the records together with their order, because a map keyed by identifier does not
// keep the order the rows need. rows() calls this before it creates a row, since each row is given
// nothing but an identifier.
void ensureRowClocks()
{
    const auto city = snapshotCityRecord;
    QVariantMap mars = city("Jezero", "MTC+5", "", 18.4, 77.45);
    // The Mars clock starts as an ordinary city record with an empty country code; this extra key
    // is what sets it apart from the three cities on Earth.
    mars.insert("isOnMars", 1);
    snapshotUseClocks(
        {
            { "rowparis", city("Paris", "Europe/Paris", "FR", 48.85, 2.35) },
            { "rowny", city("New York", "America/New_York", "US", 40.71, -74.0) },
            { "rowtokyo", city("Tokyo", "Asia/Tokyo", "JP", 35.68, 139.69) },
            { "rowmars", mars },
        },
        rowClocks);
}

// Runs the event loop six times with 5 ms pauses, at least 30 ms in all. One pass would not do:
// work queued by an event, or a short timer, may only come due in a later pass.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// Gives each of the four slots a list with one identifier. An empty slot is written out as
// "com.complication.none" instead of leaving its key away, so both variants hold the same keys.
QVariantMap slotSettings(bool digital, bool filled)
{
    auto slot = [filled](const char* identifier) {
        return QVariantList { QString::fromLatin1(filled ? identifier : "com.complication.none") };
    };
    return { { "isDigital", digital }, { "leftComplications", slot("com.complication.country") },
        { "bottomComplications", slot("com.complication.todayyesterday") },
        { "rightComplications", slot("com.complication.businesshours") },
        { "topleftComplications", slot("com.complication.date") } };
}

enum class Kind { Regular, Horizontal, Mini };

// Draws one picture in three steps: put the shared settings into the wanted state, build and lay
// out a row per clock on a backdrop, then render it and put the settings back. The settings
// outlive the call, so a return added between the first and last step would leak this state into
// the items drawn later.
QImage rows(Kind kind, bool digital, bool filled, bool deleteMode, const SnapshotContext& context,
    bool focused = false)
{
    // Stands first so that it is destroyed last and outlives the backdrop. At 17:41 UTC on this
    // day Paris reads 18:41 and New York 13:41, while Tokyo is at 02:41 on the 21st, so the clocks
    // do not all share one date.
    const platform::ScopedFakeClock clock(
        platform::Date(QDateTime(QDate(2024, 3, 20), QTime(17, 41, 0), Qt::UTC).toSecsSinceEpoch()));
    ensureRowClocks();
    // This override and the switch below are static, so they hold for the whole process until they
    // are reset at the end of the function.
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2);
    ZVClockUnitViewBase::setRunsChangesAtOnceForTesting(true);
    auto& prefs = QXPreferencesModel::sharedInstance();
    RBPrefAppearanceModel* appearance = prefs.worldClockModel();
    // Both values are read before the first setter runs; later they would be this picture's own
    // settings.
    const QVariantMap previous = appearance->complicationDictionary();
    const qint64 previousFace = appearance->digitalAnalogDigital();
    // The placer picks the face from the setting, the row its layout from the slot dictionary.
    appearance->setDigitalAnalogDigital(digital ? 1 : 0);
    appearance->setComplicationDictionary(slotSettings(digital, filled));
    if (prefs.menusModel())
        prefs.menusModel()->setIsDeleteCityModeVisible(deleteMode);

    // One row size per kind: 3 h high rows, 7.5 h by 9 h cards, 94 by 90 mini cards.
    const QSizeF rowSize = kind == Kind::Regular ? QSizeF(300, 60)
        : kind == Kind::Horizontal               ? QSizeF(154, 180)
                                                 : QSizeF(94, 90);
    const bool stacked = kind == Kind::Regular;
    const int n = static_cast<int>(rowClocks.size());
    // The extra 8 leaves a margin of 4 on each side. Four regular rows give 308 by 248, four
    // side-by-side cards 624 by 188 and four mini cards 384 by 98.
    const QSizeF size = stacked ? QSizeF(rowSize.width() + 8, n * rowSize.height() + 8)
                                : QSizeF(n * rowSize.width() + 8, rowSize.height() + 8);
    SnapshotBackdrop backdrop(size);
    QList<ZVClockUnitViewBase*> made;
    for (int i = 0; i < n; ++i) {
        // The casts give the branches one common type; a conditional expression cannot find the
        // shared base class of two unrelated pointer types by itself.
        ZVClockUnitViewBase* row = kind == Kind::Regular
            ? static_cast<ZVClockUnitViewBase*>(new ZVClockUnitView)
            : kind == Kind::Horizontal ? static_cast<ZVClockUnitViewBase*>(new ZVClockUnitViewHorizontal)
                                       : static_cast<ZVClockUnitViewBase*>(new ZVClockUnitViewMiniMode);
        row->setTranslatesAutoresizingMaskIntoConstraints(true);
        backdrop.addSubview(row);
        // Right to left, the first card sits at the right edge.
        double x = stacked ? 4 : 4 + i * rowSize.width();
        // Mirrors the position within the backdrop. For cards 154 wide on a width of 624, the
        // first moves from 4 to 624 - 4 - 154 = 466 and the last from 466 to 4, so the margins
        // stay equal.
        if (!stacked && context.rightToLeft)
            x = size.width() - x - rowSize.width();
        row->setFrame(QRectF(QPointF(x, stacked ? 4 + i * rowSize.height() : 4), rowSize));
        row->setBundleIdentifier(rowClocks.at(i));
        row->setIsActiveVisible(true);
        // Comes after the frame, the clock and the active flag, so the row is built with all three
        // already set.
        row->buildNow();
        made << row;
    }
    // Events handled while settling can ask for another layout, so the two alternate, ending with
    // a layout to leave no frame outdated.
    backdrop.layoutSubtreeIfNeeded();
    settle();
    backdrop.layoutSubtreeIfNeeded();
    settle();
    backdrop.layoutSubtreeIfNeeded();
    // Keyboard focus needs an active window, so the backdrop is shown and activated first. The
    // attribute has to be set before show() to keep the window off the screen.
    if (focused) {
        // The second row has the keyboard focus, reached with Tab.
        backdrop.setAttribute(Qt::WA_DontShowOnScreen);
        backdrop.show();
        QApplication::setActiveWindow(&backdrop);
        made.at(1)->setFocus(Qt::TabFocusReason);
        settle();
    }
    QImage image = snapshotOfView(backdrop, context);
    // The rows are taken down before the settings change back, so that restoring them does not
    // have to be played out on rows that are no longer needed.
    for (ZVClockUnitViewBase* row : made)
        row->removeCustomControl();
    if (prefs.menusModel())
        prefs.menusModel()->setIsDeleteCityModeVisible(false);
    appearance->setDigitalAnalogDigital(previousFace);
    appearance->setComplicationDictionary(previous);
    ZVClockUnitViewBase::setRunsChangesAtOnceForTesting(false);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
    // Lets work queued by the teardown and the restored settings run now, while the backdrop and
    // the fixed clock still exist, and not during the next item.
    settle();
    return image;
}

// Shows the button at two sizes, 40 and 20, both centred on y = 25. The pressed state is set after
// a first layout, and the second layout follows it before the picture is taken.
QImage deleteButtons(const SnapshotContext& context)
{
    SnapshotBackdrop backdrop(QSizeF(120, 50));
    auto* rest = new QXDeleteButton;
    snapshotPin(backdrop, rest, 10, 5, 40, 40);
    auto* pressed = new QXDeleteButton;
    snapshotPin(backdrop, pressed, 70, 15, 20, 20);
    backdrop.layoutSubtreeIfNeeded();
    pressed->setHighlighted(true);
    backdrop.layoutSubtreeIfNeeded();
    settle();
    return snapshotOfView(backdrop, context);
}

// Defines a constant at namespace scope, so it is constructed before main() walks the registry.
// The arguments are pasted into the lambda, which therefore captures nothing. The name becomes
// part of the picture's file name and must be unique within the area, or one picture overwrites
// another.
#define ROW_ITEM(var, name, kind, digital, filled, deleteMode)                                               \
    const SnapshotItem var("worldclocks/rows", name,                                                         \
        [](const SnapshotContext& c) { return rows(kind, digital, filled, deleteMode, c); });

// The three flags read digital, filled, delete mode: this one is an analog face with filled slots
// outside delete mode.
ROW_ITEM(regularAnalogFilled, "regular-analog-slots", Kind::Regular, false, true, false)
ROW_ITEM(regularDigitalEmpty, "regular-digital-noslots", Kind::Regular, true, false, false)
ROW_ITEM(regularDigitalFilled, "regular-digital-slots", Kind::Regular, true, true, false)
ROW_ITEM(regularDelete, "regular-analog-delete", Kind::Regular, false, true, true)
ROW_ITEM(horizontalAnalogFilled, "horizontal-analog-slots", Kind::Horizontal, false, true, false)
ROW_ITEM(horizontalDigitalEmpty, "horizontal-digital-noslots", Kind::Horizontal, true, false, false)
ROW_ITEM(horizontalDelete, "horizontal-digital-delete", Kind::Horizontal, true, true, true)
ROW_ITEM(miniAnalogFilled, "mini-analog-slots", Kind::Mini, false, true, false)
ROW_ITEM(miniDigitalEmpty, "mini-digital-noslots", Kind::Mini, true, false, false)

const SnapshotItem regularFocused("worldclocks/rows", "regular-analog-focused",
    [](const SnapshotContext& c) { return rows(Kind::Regular, false, true, false, c, true); });
// Written out because ROW_ITEM has no argument for the focus. The focused card starts at x = 158
// from left to right, and at 312 when mirrored.
const SnapshotItem horizontalFocused("worldclocks/rows", "horizontal-analog-focused",
    [](const SnapshotContext& c) { return rows(Kind::Horizontal, false, true, false, c, true); });

const SnapshotItem deleteButtonItem("worldclocks/rows", "delete-button", deleteButtons);

} // namespace
