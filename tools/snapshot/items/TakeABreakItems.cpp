// Take-a-break items: the break shield on the panel colour with a quote and on the world map,
// each with its timer at 12:34 and Cancel; the menu-bar module at each step of its progress ring.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/ZVMenubarManager.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "app/takeabreak/ZVTakeABreakShieldController.h"
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"
#include "app/takeabreak/ZVTakeBreakShieldWindowPanel.h"
#include "app/worldmap/ZVTakeABreakWorldMapView.h"
#include "platform/core/SystemAppearance.h"
#include "platform/core/TimerSource.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>

namespace {

// The shield controller and the world map are both given this rectangle as their only screen, and
// the image size is computed from it, so the three agree.
const QRect kScreen(0, 0, 960, 600);

// Puts appearance, time, screens and window colour in place, opens one shield through its
// controller, paints that shield's panel and then undoes the settings. When the controller has no
// active window, the result is a null image.
QImage renderShield(const SnapshotContext& context, bool map)
{
    platform::SystemAppearance::setOverrideForTesting(context.dark);
    platform::ScopedFakeTimers fake(
        platform::Date::fromQDateTime(QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC)));
    ZVTakeABreakShieldController::setScreenFramesForTesting([] { return QList<QRect> { kScreen }; });
    ZVTakeABreakWorldMapView::setScreenFramesForTesting([] { return QList<QRectF> { QRectF(kScreen) }; });
    // The model may be null, so it is tested before each use. Its window colour is shared state
    // and is saved here to be put back after the drawing.
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    const qint64 savedColor = appearance ? appearance->windowColor() : 0;
    if (appearance)
        appearance->setWindowColor(context.dark ? 0 : 1);
    QImage image;
    {
        // The inner block ends the controller's life before the screen, colour and appearance
        // overrides are taken away below.
        ZVTakeABreakShieldController shields(nullptr, nullptr);
        if (map)
            shields.openWoldMapShield();
        else
            shields.openQuotesShieldWithQuote(
                { { "quoteText", "Rest is not idleness; it is the work of the body." },
                    { "quoteAuthor", "A. Walker" } });
        ZVTakeBreakShieldWindowPanel* panel = shields.activeShieldWindows().value(0);
        if (panel) {
            panel->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            // 754 seconds is 12 * 60 + 34, which gives the 12:34 on the timer. The timer views are
            // found among the panel's children, so this has to follow the opening of the shield.
            for (auto* timer : panel->findChildren<ZVTakeBreakShieldTimerView*>())
                timer->setRemainingTime(754);
            QElapsedTimer wait;
            wait.start();
            // QElapsedTimer measures real time, whatever the fake timers say. Events are handled
            // for at least 400 ms with the map and 50 ms with the quote before the panel is
            // painted.
            while (wait.elapsed() < (map ? 400 : 50))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The size is in device pixels, rounded up for fractional scales. At scale 2 the image
            // is 1920 by 1200, and the device pixel ratio set below lets the panel still paint in
            // its own 960 by 600 units.
            image = QImage(QSize(std::ceil(kScreen.width() * context.scale),
                               std::ceil(kScreen.height() * context.scale)),
                QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(context.scale);
            image.fill(Qt::transparent);
            panel->render(&image);
        }
        shields.closeShield();
        // Plain processEvents() calls can leave deleteLater() requests waiting for an outer event
        // loop. Sending them here, for all receivers, destroys such objects while the overrides
        // still hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (appearance)
        appearance->setWindowColor(savedColor);
    ZVTakeABreakShieldController::setScreenFramesForTesting(nullptr);
    ZVTakeABreakWorldMapView::setScreenFramesForTesting(nullptr);
    platform::SystemAppearance::setOverrideForTesting(std::nullopt);
    return image;
}

const SnapshotItem quotesShield("planner", QStringLiteral("shield-quotes"),
    [](const SnapshotContext& context) { return renderShield(context, false); });
const SnapshotItem mapShield("planner", QStringLiteral("shield-worldmap"),
    [](const SnapshotContext& context) { return renderShield(context, true); });

// The module takes its state from the shared break engine, so phase and progress are set there
// before the view is made. Both are reset at the end, or later items that draw this module would
// inherit them.
QImage renderModule(const SnapshotContext& context, qint64 type, double progress)
{
    platform::SystemAppearance::setOverrideForTesting(context.dark);
    ZVTakeABreak& engine = ZVTakeABreak::sharedInstance();
    engine.setCurrentTimerType(type);
    engine.setElapsedTimePercentage(progress);
    QXMenubarCombinedContentView row;
    const QString id = QString::fromLatin1(ZVMenubarManager::takeABreakIdentifier);
    auto view = ZVMenubarManager::instanceViewForIdentifier(id);
    view->updateComplication();
    // release() gives up the pointer's ownership and leaves view null, so the update above has to
    // come first.
    row.addViewForBundleIdentifierIsAnimated(view.release(), id, false);
    const QImage drawn = row.renderRow(context.scale);
    QImage image(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(context.dark ? QColor(0x2a, 0x2a, 0x2e) : QColor(0xee, 0xee, 0xee));
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the image is returned.
    QPainter(&image).drawImage(QPointF(0, 0), drawn);
    engine.setCurrentTimerType(ZVTakeABreak::Idle);
    engine.setElapsedTimePercentage(0);
    platform::SystemAppearance::setOverrideForTesting(std::nullopt);
    return image;
}

// Constructing the object at file scope registers three phases times five percentages, 15 items in
// all, from module-work-0 to module-long-100.
struct ModuleSteps {
    ModuleSteps()
    {
        const std::pair<qint64, const char*> phases[] = { { ZVTakeABreak::Work, "work" },
            { ZVTakeABreak::ShortBreak, "short" }, { ZVTakeABreak::LongBreak, "long" } };
        for (const auto& [type, name] : phases)
            for (int percent : { 0, 25, 50, 75, 100 }) {
                // A plain copy is needed because a C++17 lambda cannot capture a structured
                // binding such as type.
                const qint64 phase = type;
                SnapshotRegistry::instance().add(QStringLiteral("planner"),
                    QStringLiteral("module-%1-%2").arg(QString::fromLatin1(name)).arg(percent),
                    [phase, percent](const SnapshotContext& context) {
                        // Dividing by 100.0 keeps the fraction: 25 becomes 0.25, where integer
                        // division would give 0 for each step below 100.
                        return renderModule(context, phase, percent / 100.0);
                    });
            }
    }
} moduleSteps;

} // namespace
