// The add-city panel with "par" typed (both forms), and a clock's pop-up with its pointer on each
// of the four sides.
#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/addcity/ZVAddCityRowsSource.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/popups/QXFloatingPanelContentView.h"
#include "app/popups/QXFloatingPanelGeometry.h"
#include "app/popups/ZVClockNotesPopUpView.h"
#include "app/shell/window/ZVAddCityPanel.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

namespace {

// The city rows, read once for every variant.
ZVAddCityRowsSource::DataPointer cityRows()
{
    // Loaded on the first call, when a panel first asks for its rows, rather than during the
    // static registration at the end of the file.
    static const ZVAddCityRowsSource::DataPointer rows = ZVAddCityRowsSource::load();
    return rows;
}

// With horizontal false this draws "panel-par", with true "panel-par-with-cancel"; all else is the
// same for both forms.
QImage addCityPanel(bool horizontal, const SnapshotContext& context)
{
    SnapshotBackdrop backdrop(QSizeF(340, 300));
    auto* panel = new QXAddCityViewmacOSController();
    // The loader delivers the rows within the call itself, so the panel never waits on another
    // thread for them; the object passed first is not needed for that.
    panel->initCustomControl(horizontal, [](QObject*, auto deliver) { deliver(cityRows()); });
    backdrop.addSubview(panel);
    // Turns the frame set next into constraints, so that it survives the layout pass.
    panel->setTranslatesAutoresizingMaskIntoConstraints(true);
    panel->setLayoutGeometry(QRectF(0, 0, 340, 300));
    panel->searchField()->setStringValue(QStringLiteral("par"));
    panel->moveTableViewSlectionDown(true);
    // Lets work queued by the typed text and the moved selection run before the picture is taken.
    QCoreApplication::processEvents();
    return snapshotOfView(backdrop, context);
}

// The side arrives as a plain number from the registrations below (0 left, 1 bottom, 2 right, 3
// top) and is compared with the panel geometry's own constants, so the two must agree.
QImage popUp(int side, const SnapshotContext& context)
{
    using namespace qxfloatingpanel;
    auto* notes = new ZVClockNotesPopUpView(QStringLiteral("Paris"),
        QStringLiteral("Office closes at 18:00.\nCall Camille before the weekly review."), nullptr);
    const QSizeF hosted = notes->layoutGeometry().size();
    const bool sideways = side == Left || side == Right;
    // The pointer takes its depth on one axis only: notes of w x h need (w + depth) x h for a left
    // or right pointer and w x (h + depth) for a top or bottom one.
    const QSizeF size = hosted + QSizeF(sideways ? kPointerDepth : 0, sideways ? 0 : kPointerDepth);
    // 20 more each way leaves a margin of 10 on every side of the content, which is placed at (10,
    // 10).
    SnapshotBackdrop backdrop(size + QSizeF(20, 20));
    auto* content = new QXFloatingPanelContentView();
    backdrop.addSubview(content);
    content->setTranslatesAutoresizingMaskIntoConstraints(true);
    content->setLayoutGeometry(QRectF(QPointF(10, 10), size));
    content->setPointerSide(side);
    content->setPointerPrecentage(0.3);
    content->addSubview(notes);
    // The notes keep their own size and move only for a left or top pointer; for right or bottom
    // the spare depth already lies beyond their far edge.
    notes->setLayoutGeometry(
        QRectF(QPointF(side == Left ? kPointerDepth : 0, side == Top ? kPointerDepth : 0), hosted));
    QCoreApplication::processEvents();
    return snapshotOfView(backdrop, context);
}

// The main window with the panel open: the large layout dims the rest of the window under it.
QImage windowWithPanel(const SnapshotContext& context, QSize size)
{
    // Comes before the window is created; the empty factory set at the end undoes it.
    ZVAddCityPanel::registerAsAddCityContainer();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    QImage image;
    {
        // The window lives in this inner block so that it is destroyed before the shared panel
        // flag and the factory are reset, while the image outlives it.
        ZVMainWindow main;
        main.setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Must precede show(): the window is then laid out as a visible one without appearing on
        // the desktop.
        main.setAttribute(Qt::WA_DontShowOnScreen);
        main.resize(size);
        main.show();
        main.responsiveView()->initCustomControl();
        // Several rounds, since handling one event can post others that a single pass may leave
        // behind.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // Opened once the window is built (building it closes the panel), then left to finish.
        menus->setIsAddCityPanelVisible(true);
        // At least 400 ms in all (40 x 10): the sleeps let real time pass for timers and
        // animations, which handling events alone would not.
        for (int i = 0; i < 40; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        // A 320 x 420 window at scale 2 gives 640 x 840 pixels; the pixel ratio keeps the painter
        // in logical units.
        image = QImage(main.size() * context.scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(context.scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        main.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The menus model is shared by the whole process, so a flag left on would reach windows drawn
    // by later items.
    menus->setIsAddCityPanelVisible(false);
    ZVMainWindowContainer::setFactory(ZVMainWindowContainer::Kind::AddCity, {});
    return image;
}

const SnapshotItem compactWindow("addcity", "window-compact-open",
    [](const SnapshotContext& c) { return windowWithPanel(c, QSize(320, 420)); });
const SnapshotItem largeWindow("addcity", "window-large-open",
    [](const SnapshotContext& c) { return windowWithPanel(c, QSize(700, 520)); });
const SnapshotItem compactPanel(
    "addcity", "panel-par", [](const SnapshotContext& c) { return addCityPanel(false, c); });
const SnapshotItem largePanel(
    "addcity", "panel-par-with-cancel", [](const SnapshotContext& c) { return addCityPanel(true, c); });
const SnapshotItem popUpLeft(
    "popups", "clock-pointer-left", [](const SnapshotContext& c) { return popUp(0, c); });
const SnapshotItem popUpBottom(
    "popups", "clock-pointer-bottom", [](const SnapshotContext& c) { return popUp(1, c); });
const SnapshotItem popUpRight(
    "popups", "clock-pointer-right", [](const SnapshotContext& c) { return popUp(2, c); });
const SnapshotItem popUpTop(
    "popups", "clock-pointer-top", [](const SnapshotContext& c) { return popUp(3, c); });

} // namespace
