/*
 * Keeps the map's pins in step with the clock source and turns mouse, wheel and gesture input into
 * changes of the shared timer's offset. Reload notices compare the source's order with
 * m_currentPresentBundleIdentifiers, the list of clocks that have a pin; additions and the
 * clean-up after them are queued, so they run in later turns in the order they were posted. Input
 * handlers translate Qt events and pass them to plain step methods, which do nothing to the time
 * in screen-saver mode. Teardown is queued too and ends with the controller deleting itself.
 */
#include "app/worldmap/ZVMapController.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/worldmap/QXMapClockSource.h"
#include "app/worldmap/QXMapMap.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "platform/core/NotificationCenter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {
// Queued on the main queue after the current event; dropped if the receiver is gone by then.
void queue(QObject* receiver, std::function<void()> step)
{
    QMetaObject::invokeMethod(receiver, std::move(step), Qt::QueuedConnection);
}
} // namespace

ZVMapController::ZVMapController(QWidget* parent)
    : QXViewLightPlus(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
}

ZVMapController::~ZVMapController()
{
    // The observer callbacks capture this, so they must go before the object does, also when it is
    // destroyed with its parent before the queued teardown has run.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVMapController::setDelegate(QXMapsWorldClockContainerView* delegate)
{
    m_delegate = delegate;
}

void ZVMapController::initCustomControlInContainer(QXMapsWorldClockContainerView* container)
{
    m_currentPresentBundleIdentifiers.clear();
    auto* map = new QXMapMap(this);
    m_mapMap = map;
    const auto& source = QXMapClockSource::current();
    map->initCustomControl(source.timer ? source.timer() : nullptr);
    map->show();
    map->setIsLargeContainerVisible(m_isLargeContainerVisible);
    if (container && parentWidget() != container)
        setParent(container);
    // Comes after setParent, because Qt hides a widget when its parent changes.
    show();
    if (container)
        setFrame(QRectF(QPointF(0, 0), container->bounds().size()));

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClocksToBeReloaded),
        [this](const platform::Notification&) { worldClocksToBeReloaded(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        [this](const platform::Notification& notice) {
            // An object in the notice takes precedence: if its name is empty, the id in the user
            // info is not tried and the notice is ignored.
            const QString id
                = notice.object ? notice.object->objectName() : notice.userInfo.value("id").toString();
            if (!id.isEmpty())
                removeUnitViewWithBundleIdentifier(id);
        });
    // This only queues the pin steps, so the init flag, the animation flag, the layout and the
    // delegate call below all come before the first pin is added.
    worldClocksToBeReloadedInit();
    setIsInitCompleted(true);
    map->setIsAddRemoveAnimated(true);
    qxlayout();
    if (m_delegate)
        m_delegate->initCustomControlCompleted();
}

// The value is stored even while there is no map; initCustomControlInContainer hands it over once
// the map exists.
void ZVMapController::setIsLargeContainerVisible(bool visible)
{
    m_isLargeContainerVisible = visible;
    if (m_mapMap)
        m_mapMap->setIsLargeContainerVisible(visible);
}

void ZVMapController::setIsInBackgroundModeOnly(bool on)
{
    m_isInBackgroundModeOnly = on;
    if (m_mapMap)
        m_mapMap->setIsInBackgroundModeOnly(on);
}

void ZVMapController::setIsInitCompleted(bool completed)
{
    m_isInitCompleted = completed;
    if (m_mapMap)
        m_mapMap->setIsInitCompleted(completed);
}

void ZVMapController::worldClocksToBeReloadedInit()
{
    const auto& source = QXMapClockSource::current();
    const QStringList order = source.order ? source.order() : QStringList();
    for (const QString& id : order) {
        if (m_currentPresentBundleIdentifiers.contains(id))
            continue;
        const QVariantMap record = source.record ? source.record(id) : QVariantMap();
        if (WorldClockRecord::integerValue(record, WorldClockRecord::isOnMarsKey) != 0)
            continue; // clocks on Mars have no place on the Earth's map
        queue(this, [this, id] {
            // Checked again when the step runs: two reloads in one turn each queue a step for a
            // new clock, and the second must not add another pin.
            if (m_currentPresentBundleIdentifiers.contains(id))
                return;
            addPinWithIdentifier(id);
            m_currentPresentBundleIdentifiers.append(id);
        });
    }
}

void ZVMapController::worldClocksToBeReloaded()
{
    worldClocksToBeReloadedInit();
    // Queued behind the additions, so it sees their result. With pins A and B and the order B, C,
    // first C is added, then A is removed.
    queue(this, [this] {
        const auto& source = QXMapClockSource::current();
        const QStringList order = source.order ? source.order() : QStringList();
        // The loop runs over a copy because removeUnitViewWithBundleIdentifier changes the member
        // list.
        const QStringList present = m_currentPresentBundleIdentifiers;
        for (const QString& id : present)
            if (!order.contains(id))
                removeUnitViewWithBundleIdentifier(id);
    });
}

void ZVMapController::removeUnitViewWithBundleIdentifier(const QString& id)
{
    if (m_mapMap)
        m_mapMap->removePinWithIdentifier(id);
    m_currentPresentBundleIdentifiers.removeAll(id);
}

void ZVMapController::addPinWithIdentifier(const QString& id)
{
    if (m_mapMap)
        m_mapMap->addPinWithIdentifier(id);
}

void ZVMapController::removeCustomControl()
{
    // The step runs after the current event. It is queued on the controller itself, so it is
    // dropped, never run against freed memory, if the controller goes first with its container;
    // otherwise it tears down and then deletes the controller.
    queue(this, [this] {
        tearDown();
        deleteLater();
    });
}

void ZVMapController::tearDown()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    clearTimer();
    if (m_mapMap) {
        // The map is deleted below in this same step, which leaves no time for an animated
        // removal.
        m_mapMap->setIsAddRemoveAnimated(false);
        // Goes to the map directly, since removeUnitViewWithBundleIdentifier would change the list
        // during the loop.
        for (const QString& id : std::as_const(m_currentPresentBundleIdentifiers))
            m_mapMap->removePinWithIdentifier(id);
    }
    m_currentPresentBundleIdentifiers.clear();
    if (m_mapMap) {
        m_mapMap->removeCustomControl();
        m_mapMap->removeFromSuperview();
        // The QPointer becomes null here, so a later qxlayout returns early.
        delete m_mapMap.data();
    }
    removeFromSuperview();
}

void ZVMapController::qxlayout()
{
    if (!m_mapMap)
        return;
    // As wide as the controller and half as high, centred; its top no more than 80 points below
    // the controller's top when the controller is much taller than the map.
    const QSizeF size = bounds().size();
    // With y growing upward, a 1000 x 900 controller and a ratio of 0.5 give h = 500 and top =
    // min(200, 80) = 80, so the map sits at y = 320. In a controller 400 high, top is -50 and the
    // map overhangs both edges by 50.
    const double w = size.width();
    const double h = w * double(m_mapMap->mapAspectRatio());
    const double top = std::min((size.height() - h) / 2, 80.0);
    m_mapMap->setFrame(QRectF(0, size.height() - top - h, w, h));
}

// ---- Input ----

void ZVMapController::closePopUpIncaseOf()
{
    const auto& source = QXMapClockSource::current();
    if (source.popUpStatus && source.popUpStatus() == 2 && source.closePopUp)
        source.closePopUp();
}

void ZVMapController::mouseClick()
{
    closePopUpIncaseOf();
}

void ZVMapController::mouseDownWithClickCount(int clickCount, bool controlHeld)
{
    if (m_isScreenSaverMode)
        return;
    closePopUpIncaseOf();
    if (controlHeld) {
        mouseDoubleClick();
    } else if (clickCount >= 2) {
        clearTimer();
        mouseDoubleClick();
    } else if (clickCount == 1) {
        // A press starts a 200 ms wait, replacing one already running. A double click in that time
        // cancels it and resets the time instead.
        clearTimer();
        m_doubleClickTimer = std::make_unique<QTimer>();
        m_doubleClickTimer->setSingleShot(true);
        connect(m_doubleClickTimer.get(), &QTimer::timeout, this, [this] { timerOut(); });
        m_doubleClickTimer->start(200);
    }
}

void ZVMapController::timerOut()
{
    // Counts as a click only if a button is still held when the wait ends; the press itself has
    // already closed the pop-up.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        mouseClick();
    clearTimer();
}

// Releasing the pointer empties m_doubleClickTimer at once, so hasPendingClick turns false and a
// new timer can start before the old one is deleted.
void ZVMapController::clearTimer()
{
    if (m_doubleClickTimer) {
        m_doubleClickTimer->stop();
        // The timer may be the sender of the running slot: delete it later.
        m_doubleClickTimer.release()->deleteLater();
    }
}

void ZVMapController::viewDidReceiveDoubleTapView()
{
    if (m_isScreenSaverMode)
        return;
    QXTimer* timer = QXMapClockSource::current().timer ? QXMapClockSource::current().timer() : nullptr;
    // Only the time of day counts: a whole-day offset alone is left as it is.
    if (timer && timer->doubleTimeValue() != 0)
        timer->resetDoubleTimeValue();
}

// The axis with the larger movement wins, the vertical one on a tie. A delta of 4 gives h = 2 and
// an increment of 1; 20 gives h = 10 and 5; anything beyond 20 either way gives the fixed 7.5 with
// its sign.
float ZVMapController::incrementForDelta(double deltaX, double deltaY)
{
    const double d = std::abs(deltaY) >= std::abs(deltaX) ? deltaY : deltaX;
    const float h = float(d) * 0.5f;
    if (h > 10.0f)
        return 7.5f;
    if (h < -10.0f)
        return -7.5f;
    return h * 0.5f;
}

void ZVMapController::viewSwipeWithIncrementOf(float increment)
{
    QXTimer* timer = QXMapClockSource::current().timer ? QXMapClockSource::current().timer() : nullptr;
    if (timer)
        timer->setDoubleTimeValue(timer->doubleTimeValue() + double(increment));
}

void ZVMapController::scrollWheelWithDelta(
    double deltaX, double deltaY, QXWheelPhaseFilter::Phase phase, bool fromTouchpad)
{
    if (m_isScreenSaverMode)
        return;
    // Runs before the movesTime check, so that the first event of a touchpad gesture opens it in
    // the filter although that event does not move the time.
    const auto effective = m_wheelFilter.effectivePhase(phase, fromTouchpad);
    if (!QXWheelPhaseFilter::movesTime(effective))
        return;
    viewSwipeWithIncrementOf(incrementForDelta(deltaX, deltaY));
}

void ZVMapController::mousePressEvent(QMouseEvent* event)
{
    // Qt reports the Control key as MetaModifier on macOS and as ControlModifier elsewhere, so
    // either one counts.
    mouseDownWithClickCount(
        1, event->modifiers().testFlag(Qt::MetaModifier) || event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void ZVMapController::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, hence the fixed count of 2.
    mouseDownWithClickCount(2, false);
    event->accept();
}

void ZVMapController::wheelEvent(QWheelEvent* event)
{
    using Phase = QXWheelPhaseFilter::Phase;
    // Stays None for events without a scroll phase, which the filter then judges by the touchpad
    // flag.
    Phase phase = Phase::None;
    switch (event->phase()) {
    case Qt::ScrollBegin:
        phase = Phase::Began;
        break;
    case Qt::ScrollUpdate:
        phase = Phase::Changed;
        break;
    case Qt::ScrollEnd:
        phase = Phase::Ended;
        break;
    case Qt::ScrollMomentum:
        phase = Phase::Momentum;
        break;
    default:
        break;
    }
    // Pixel deltas count as a touchpad even if the device type says otherwise.
    const bool touchpad = !event->pixelDelta().isNull()
        || (event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad);
    // A wheel notch (120) counts as 4 points of scrolling: one step of the planner, 14.4 minutes.
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                        : QPointF(event->angleDelta()) / 120.0 * 4.0;
    scrollWheelWithDelta(delta.x(), delta.y(), phase, touchpad);
    QXViewLightPlus::wheelEvent(event);
}

bool ZVMapController::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // Smart zoom acts like a double click and is consumed here; other native gestures go on to
        // the base class.
        if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
            smartMagnify();
            return true;
        }
    }
    return QXViewLightPlus::event(event);
}

void ZVMapController::resizeEvent(QResizeEvent* event)
{
    QXViewLightPlus::resizeEvent(event);
    qxlayout();
}
