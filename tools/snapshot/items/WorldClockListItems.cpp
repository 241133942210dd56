// World-clock lists: the five starter clocks side by side and one above the other, in delete-city
// mode, with a row lifted in the middle of a drag, after a switch to the largest text size, and
// the mini-mode grid.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVWorldClocksController.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"
#include "platform/core/Clock.h"
#include "platform/ui/Layer.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QThread>

namespace {

// Events posted during one round are handled in the next, and the 5 ms sleeps let short timers
// fall due in between. A call takes at least 30 ms.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

enum class Layout { Vertical, Horizontal, MiniGrid };
// The states take effect at different moments: Delete is set before the rows are built, Dragging
// once they are laid out, and LargestText while the finished list is showing.
enum class State { Normal, Delete, Dragging, LargestText };

// A move reports no button as its cause but the left one as held, and a release reports the
// reverse, as Qt does for real input. The same point serves as local and global position.
// sendEvent() delivers at once, so the event can live on the stack.
void send(QWidget* target, QEvent::Type type, QPointF p)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Builds a real list controller inside a backdrop, brings it into the wanted state, takes the
// picture and then undoes the shared settings. Layout passes alternate with settle() because
// handling events can call for new layout, and layout can post new events.
QImage list(Layout layout, State state, const SnapshotContext& context)
{
    const platform::ScopedFakeClock clock(
        platform::Date(QDateTime(QDate(2024, 3, 20), QTime(17, 41, 0), Qt::UTC).toSecsSinceEpoch()));
    snapshotUseStarterClocks();
    // This is a class-wide switch, not one of this list, so it is turned off again before
    // returning.
    ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(true);
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (menus)
        menus->setIsDeleteCityModeVisible(state == State::Delete);

    const bool horizontal = layout == Layout::Horizontal;
    // Stacked rows are three city-name lines high (about 63 points with the default text size).
    QSizeF size = horizontal ? QSizeF(5 * ZVWorldClocksUIController::horizontalRowWidth + 20, 200)
                             : QSizeF(300, 5 * 63);
    // Room for cards grown to the largest text size (1.4375 times the default).
    if (state == State::LargestText)
        size *= 1.45;
    // This replaces the size worked out above, including any growth for the largest text, so a
    // mini grid in that state would need its own enlargement. No item below combines the two.
    if (layout == Layout::MiniGrid)
        size = QSizeF(300, 2 * (ZVClockCombinedMiniModeContentView::cellHeight + 8) + 4);
    SnapshotBackdrop backdrop(size);
    auto* container = new platform::View;
    snapshotPin(backdrop, container, 0, 0, size.width(), size.height());
    // Gives the container its pinned size before the controller fills it.
    backdrop.layoutSubtreeIfNeeded();
    // Built as the window builds it: the list controller makes the rows from the model.
    ZVWorldClocksController controller;
    controller.initCustomControlInContainerIsHorizontalStackingIsMiniMode(
        container, horizontal, layout == Layout::MiniGrid);
    // Waits for the rows to be completed, but for no more than 400 rounds of at least 2 ms,
    // roughly 0.8 seconds. After that the drawing goes on with whatever is there.
    for (int i = 0; i < 400 && !controller.isInitCompleted(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    controller.setMaxVisibleViews(5);
    settle();
    backdrop.layoutSubtreeIfNeeded();
    settle();
    ZVClockCombinedCommonContentView* content = controller.contentView();
    if (state == State::Dragging && content) {
        // Lift the first row and carry it past the second.
        const double width = content->layoutGeometry().width();
        // In a right-to-left row the first clock is at the right edge, so x is measured from
        // there: with a width of 1000 the press is at 940 instead of 60.
        const QPointF start
            = horizontal ? QPointF(context.rightToLeft ? width - 60 : 60, 80) : QPointF(60, 60);
        // The pointer travels 210 points sideways and 16 down in a row, or 50 straight down in a
        // stack.
        const QPointF to
            = horizontal ? QPointF(context.rightToLeft ? width - 270 : 270, 96) : QPointF(60, 110);
        // The first move stays on the pressed point and the second makes the whole journey. No
        // release is sent, because that would end the drag before the picture is taken.
        send(content, QEvent::MouseButtonPress, start);
        send(content, QEvent::MouseMove, start);
        send(content, QEvent::MouseMove, to);
    }
    auto& fonts = QXFontManager::sharedInstance();
    // Read before any change, so that the user-wide category can be put back after the picture.
    const QString category = fonts.macOSPreferredContentSizeCategory();
    if (state == State::LargestText) {
        // Switched while the list shows, as from the settings.
        fonts.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
        fonts.notifyNeedUIRefresh();
        settle();
    }
    backdrop.layoutSubtreeIfNeeded();
    settle();
    backdrop.layoutSubtreeIfNeeded();
    QImage image = snapshotOfView(backdrop, context);
    // Undoing the text size takes the same set, notify and settle steps as the switch, while the
    // list still exists to follow it.
    if (state == State::LargestText) {
        fonts.setMacOSPreferredContentSizeCategory(category);
        fonts.notifyNeedUIRefresh();
        settle();
    }
    // The list is taken down before the delete-city flag and the run-at-once switch are reset, so
    // it does not react to them.
    controller.removeCustomControl();
    if (menus)
        menus->setIsDeleteCityModeVisible(false);
    ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(false);
    return image;
}

const SnapshotItem horizontalList("worldclocks", "list-horizontal",
    [](const SnapshotContext& c) { return list(Layout::Horizontal, State::Normal, c); });
const SnapshotItem horizontalDelete("worldclocks", "list-horizontal-delete",
    [](const SnapshotContext& c) { return list(Layout::Horizontal, State::Delete, c); });
const SnapshotItem horizontalDrag("worldclocks", "list-horizontal-drag",
    [](const SnapshotContext& c) { return list(Layout::Horizontal, State::Dragging, c); });
// The only item in the LargestText state, and so the only one that uses the 1.45 enlargement of
// the backdrop in list().
const SnapshotItem horizontalLargestText("worldclocks", "list-horizontal-largest-text",
    [](const SnapshotContext& c) { return list(Layout::Horizontal, State::LargestText, c); });
const SnapshotItem verticalList("worldclocks", "list-vertical",
    [](const SnapshotContext& c) { return list(Layout::Vertical, State::Normal, c); });
const SnapshotItem verticalDelete("worldclocks", "list-vertical-delete",
    [](const SnapshotContext& c) { return list(Layout::Vertical, State::Delete, c); });
const SnapshotItem verticalDrag("worldclocks", "list-vertical-drag",
    [](const SnapshotContext& c) { return list(Layout::Vertical, State::Dragging, c); });
const SnapshotItem miniGrid("worldclocks", "list-minigrid",
    [](const SnapshotContext& c) { return list(Layout::MiniGrid, State::Normal, c); });
const SnapshotItem miniGridDelete("worldclocks", "list-minigrid-delete",
    [](const SnapshotContext& c) { return list(Layout::MiniGrid, State::Delete, c); });

} // namespace
