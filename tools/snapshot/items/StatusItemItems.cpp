// Status-item items: the module row as the panel's icon and as the strip window draws it, and each
// module alone, on a light or dark bar.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/QXMenubarItemUIView.h"
#include "app/statusitem/ZVMenubarManager.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVStatusItemController.h"
#include "app/statusitem/ZVStatusItemPanelIcons.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "platform/core/SystemAppearance.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QPainter>

#include <algorithm>

namespace {

// A fixed menu-bar time: 2026-12-14 15:30:00 UTC.
class FixedTime : public QObject {
    Q_OBJECT
    Q_PROPERTY(double menubarDate READ menubarDate CONSTANT)
public:
    double menubarDate() const { return 1797262200; }
};

// Puts the appearance and the time in place while an item renders.
struct Scene {
    explicit Scene(const SnapshotContext& context)
    {
        platform::SystemAppearance::setOverrideForTesting(context.dark);
        ZVSICommonItem::setTimeSourceForTesting(&time);
    }
    ~Scene()
    {
        ZVSICommonItem::setTimeSourceForTesting(nullptr);
        platform::SystemAppearance::setOverrideForTesting(std::nullopt);
        ZVTakeABreak::sharedInstance().setCurrentTimerType(ZVTakeABreak::Idle);
        ZVTakeABreak::sharedInstance().setElapsedTimePercentage(0);
    }
    FixedTime time;
};

QColor barColor(bool dark)
{
    return dark ? QColor(0x2a, 0x2a, 0x2e) : QColor(0xee, 0xee, 0xee);
}

void fill(QXMenubarCombinedContentView& row, const QStringList& identifiers)
{
    for (const QString& id : identifiers) {
        auto view = ZVMenubarManager::instanceViewForIdentifier(id);
        view->updateComplication();
        row.addViewForBundleIdentifierIsAnimated(view.release(), id, false);
    }
}

QImage panelIcon(const SnapshotContext& context, const QStringList& identifiers)
{
    Scene scene(context);
    QXMenubarCombinedContentView row;
    fill(row, identifiers);
    const QImage icon = row.renderRow(context.scale);
    QImage image(icon.width() + int(8 * context.scale), icon.height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(barColor(context.dark));
    QPainter painter(&image);
    painter.drawImage(QPointF(4 * context.scale, 0), icon);
    painter.end();
    return image;
}

QImage strip(const SnapshotContext& context, const QStringList& identifiers, bool highlighted)
{
    Scene scene(context);
    QXMenubarItemUIView view;
    fill(*view.combinedContentView(), identifiers);
    view.setIsStatusItemHighlighted(highlighted);
    const QImage drawn = snapshotOfView(view, context);
    QImage image(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(drawn.devicePixelRatio());
    image.fill(barColor(context.dark));
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), drawn);
    painter.end();
    return image;
}

QString id(const char* identifier)
{
    return QString::fromLatin1(identifier);
}

// The row as added: the first identifier ends at the trailing end.
const QStringList allModules
    = { id(ZVMenubarManager::takeABreakIdentifier), id(ZVMenubarManager::moonPhaseIdentifier),
          id(ZVMenubarManager::weeksIdentifier), id(ZVMenubarManager::calendarIdentifier),
          id(ZVMenubarManager::analogClockIdentifier), id(ZVMenubarManager::digitalClockIdentifier) };

const SnapshotItem rowIcon("statusitem", QStringLiteral("row-panel-icon"),
    [](const SnapshotContext& context) { return panelIcon(context, allModules); });
const SnapshotItem rowStrip("statusitem", QStringLiteral("row-strip"),
    [](const SnapshotContext& context) { return strip(context, allModules, false); });
const SnapshotItem rowStripHighlighted("statusitem", QStringLiteral("row-strip-highlighted"),
    [](const SnapshotContext& context) { return strip(context, allModules, true); });

// The clock as a panel with square slots shows it: the offered pictures as xfce4-panel takes them
// (the largest, scaled down only when it does not fit) in the 22-pixel slot of a 24- and of a
// 32-pixel panel, centred on a bar of the panel's height.
QImage trayPanel(const SnapshotContext& context, int panel, int slot)
{
    Scene scene(context);
    const ZVStatusItemPanelIcons::Time time = ZVStatusItemPanelIcons::timeAt(platform::Date(scene.time.menubarDate()));
    const int side = int(slot * context.scale);
    const QColor ink = QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const QList<QImage> offered = ZVStatusItemPanelIcons::pictures(time, QImage(), ink, qRound(context.scale));
    const QImage picture = ZVStatusItemPanelIcons::inSlot(offered, side);
    const int height = int(panel * context.scale);
    QImage image(side * 3, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(barColor(context.dark));
    QPainter painter(&image);
    painter.drawImage(QPointF((image.width() - picture.width()) / 2.0, (height - side) / 2.0), picture);
    painter.end();
    return image;
}

const SnapshotItem tray24("statusitem", QStringLiteral("tray-panel-24"),
    [](const SnapshotContext& context) { return trayPanel(context, 24, 22); });
const SnapshotItem tray32("statusitem", QStringLiteral("tray-panel-32"),
    [](const SnapshotContext& context) { return trayPanel(context, 32, 22); });
// The same in 12-hour time with AM/PM shown, the settings put back afterwards.
const SnapshotItem tray24AmPm("statusitem", QStringLiteral("tray-panel-24-ampm"), [](const SnapshotContext& context) {
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    const qint64 use24h = model->use24h();
    const qint64 showAMPM = model->showAMPM();
    model->setShowAMPM(1);
    const QImage image = trayPanel(context, 24, 22);
    model->setShowAMPM(showAMPM);
    model->setUse24h(use24h);
    return image;
});

// Every module as a panel with square slots shows it: the clock and each other module an item of
// its own in a 22-pixel slot, side by side on a 24-pixel bar.
const SnapshotItem trayModules("statusitem", QStringLiteral("tray-panel-modules"), [](const SnapshotContext& context) {
    Scene scene(context);
    QXMenubarItemUIView view;
    QStringList modules = allModules;
    std::reverse(modules.begin(), modules.end());
    fill(*view.combinedContentView(), modules);
    const int side = int(22 * context.scale);
    const int height = int(24 * context.scale);
    const QColor ink = QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const int scale = qRound(context.scale);
    QImage image(side * int(modules.size()) + side, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(barColor(context.dark));
    QPainter painter(&image);
    double x = side / 2.0;
    for (const QString& identifier : modules) {
        QList<QImage> offered;
        if (identifier == id(ZVMenubarManager::digitalClockIdentifier))
            offered = ZVStatusItemPanelIcons::pictures(
                ZVStatusItemPanelIcons::timeAt(platform::Date(scene.time.menubarDate())), QImage(), ink, scale);
        else if (ZVSICommonItem* module = view.viewForIdentifier(identifier))
            offered = ZVStatusItemPanelIcons::modulePictures(
                module->render(ZVStatusItemController::iconScale), ink, scale);
        painter.drawImage(QPointF(x, (height - side) / 2.0), ZVStatusItemPanelIcons::inSlot(offered, side));
        x += side;
    }
    painter.end();
    return image;
});

struct EachModule {
    EachModule()
    {
        for (const QString& identifier : allModules) {
            const QString name = QStringLiteral("module-") + identifier.section(QLatin1Char('.'), -1);
            SnapshotRegistry::instance().add(QStringLiteral("statusitem"), name,
                [identifier](const SnapshotContext& context) { return panelIcon(context, { identifier }); });
        }
    }
} eachModule;

} // namespace

#include "StatusItemItems.moc"
