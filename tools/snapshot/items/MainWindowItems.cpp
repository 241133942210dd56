// The main window with the five starter clocks: the compact layout (rows) and the large one
// (cards over the world map; short, where the map is only a background, tall, and with the planner,
// still an outlined stand-in, shown), with a temporary message over it, and the gear menu with
// take-a-break on.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVMainWindowContainer.h"
#include "app/shell/window/ZVMapPanel.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "app/shell/window/ZVTemporaryMessage.h"
#include "app/shell/window/ZVWorldClocksPanel.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace {

// Outlined stand-ins with plausible heights, so the large arrangement shows in the picture.
class OutlinedPanel : public ZVMainWindowContainer {
public:
    OutlinedPanel(Kind kind, int height, QString title, QWidget* parent)
        : ZVMainWindowContainer(kind, parent)
        , m_height(height)
        , m_title(std::move(title))
    {
    }
    QSize sizeHint() const override { return { 200, m_height }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter, m_title);
    }

private:
    int m_height;
    QString m_title;
};

void installOutlinedPanels(bool on)
{
    using Kind = ZVMainWindowContainer::Kind;
    const struct {
        Kind kind;
        int height;
        const char* title;
    } panels[] = { { Kind::MeetingPlanner, 200, "planner" }, { Kind::GoToDate, 0, "" } };
    if (on) {
        ZVWorldClocksPanel::registerAsWorldClocksContainer();
        ZVMapPanel::registerAsMapContainer();
    } else {
        ZVMainWindowContainer::setFactory(Kind::WorldClocks, {});
        ZVMainWindowContainer::setFactory(Kind::Map, {});
    }
    for (const auto& p : panels) {
        if (!on) {
            ZVMainWindowContainer::setFactory(p.kind, {});
            continue;
        }
        ZVMainWindowContainer::setFactory(p.kind, [p](bool large, QWidget* parent) -> ZVMainWindowContainer* {
            if (!large)
                return nullptr;
            return new OutlinedPanel(p.kind, p.height, QString::fromLatin1(p.title), parent);
        });
    }
}

QImage window(const SnapshotContext& context, QSize size, bool message)
{
    snapshotUseStarterClocks();
    installOutlinedPanels(true);
    ZVMainWindow main;
    // The window fills itself with its window colour, as the program draws it.
    QPalette palette = snapshotPalette(context);
    palette.setColor(QPalette::Window, QXColor::backgroundColorColoredNoTransparency());
    main.setPalette(palette);
    main.setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    main.setAttribute(Qt::WA_DontShowOnScreen);
    main.resize(size);
    main.show();
    main.responsiveView()->initCustomControl();
    // Let the rows, the map's pins, its night and its labels land, and the fade-ins end.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ZVTemporaryMessage messages;
    if (message)
        messages.showMessage(QStringLiteral("Take a Break is on"), QImage(), 1.5f, &main);
    QImage image = snapshotOfWidget(main, context);
    messages.removeCurrentMessage();
    installOutlinedPanels(false);
    return image;
}

// The compact and the large window and the temporary message, in every window colour and at the
// default and the largest text size.
const struct EveryLook {
    EveryLook()
    {
        snapshotAddInEveryLook("shell/window", QStringLiteral("window-compact"),
            [](const SnapshotContext& c) { return window(c, QSize(320, 420), false); });
        snapshotAddInEveryLook("shell/window", QStringLiteral("window-large"),
            [](const SnapshotContext& c) { return window(c, QSize(700, 520), false); });
        snapshotAddInEveryLook("shell/window", QStringLiteral("window-temporary-message"),
            [](const SnapshotContext& c) { return window(c, QSize(320, 420), true); });
    }
} everyLook;
const SnapshotItem largeTall("shell/window", QStringLiteral("window-large-tall"),
    [](const SnapshotContext& c) { return window(c, QSize(760, 900), false); });
const SnapshotItem largePlanner(
    "shell/window", QStringLiteral("window-large-planner-shown"), [](const SnapshotContext& c) {
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        const bool was = menus->isMeetingPlannerSliderVisible();
        menus->setIsMeetingPlannerSliderVisible(true);
        QImage image = window(c, QSize(760, 900), false);
        menus->setIsMeetingPlannerSliderVisible(was);
        return image;
    });

const SnapshotItem gearMenu(
    "shell/window", QStringLiteral("gear-menu-take-a-break-on"), [](const SnapshotContext& c) {
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        const bool wasOn = menus->isTakeABreakOn();
        menus->setIsTakeABreakOn(true);
        menus->setIsCalendarPanelVisible(true);
        ZVGearMenu menu(menus);
        menu.setPalette(snapshotPalette(c));
        menu.setLayoutDirection(c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        menu.setAttribute(Qt::WA_DontShowOnScreen);
        menu.resize(menu.sizeHint());
        menu.show();
        QImage image = snapshotOfWidget(menu, c);
        menu.hide();
        menus->setIsCalendarPanelVisible(false);
        menus->setIsTakeABreakOn(wasOn);
        return image;
    });

} // namespace
