/*
 * Puts a panel over each screen frame while a break runs and takes the panels down when it ends.
 * The engine's breakStarted signal selects the quotes or the world map opening; both call
 * showWindows first, then fill each panel with a view, the time left, an optional clock and, when
 * allowed, Cancel. The quotes opening also starts a background read of the desktop picture, whose
 * result returns to the main thread tagged with the number of its opening. An event filter keeps
 * the overlaid widgets in place when sizes change.
 */
#include "app/takeabreak/ZVTakeABreakShieldController.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "app/takeabreak/ZVTakeABreakQuotesView.h"
#include "app/takeabreak/ZVTakeBreakShieldButton.h"
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"
#include "app/takeabreak/ZVTakeBreakShieldWindowPanel.h"
#include "app/worldmap/ZVTakeABreakWorldMapView.h"
#include "platform/ui/WindowHints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <algorithm>

namespace {
// This function and the two below it hold process-wide settings, shared by all controllers and
// built on first use. An empty function is a valid value, so callers test it before calling:
// frames then come from the real screens, picture sources from the system, and no clock is shown.
ZVTakeABreakShieldController::ScreenFrames& screenFrames()
{
    static ZVTakeABreakShieldController::ScreenFrames frames;
    return frames;
}

ZVTakeABreakShieldController::ClockFactory& clockFactory()
{
    static ZVTakeABreakShieldController::ClockFactory factory;
    return factory;
}

std::function<ZVDesktopPicture::Sources()>& desktopPictureSources()
{
    static std::function<ZVDesktopPicture::Sources()> sources;
    return sources;
}

const char* const kClockName = "shieldClock";
const char* const kCancelName = "shieldCancel";
const char* const kTimerName = "shieldTimer";
} // namespace

void ZVTakeABreakShieldController::setScreenFramesForTesting(ScreenFrames frames)
{
    screenFrames() = std::move(frames);
}

void ZVTakeABreakShieldController::setClockFactory(ClockFactory factory)
{
    clockFactory() = std::move(factory);
}

void ZVTakeABreakShieldController::setDesktopPictureSourcesForTesting(
    std::function<ZVDesktopPicture::Sources()> sources)
{
    desktopPictureSources() = std::move(sources);
}

ZVTakeABreakShieldController::ZVTakeABreakShieldController(
    ZVTakeABreak* engine, RBPrefTakeABreakModel* model, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_model(model)
{
    if (!engine)
        return;
    // A style other than WorldMapShield opens the quotes shield, so an unknown value still gives
    // the user a shield.
    connect(engine, &ZVTakeABreak::breakStarted, this, [this](qint64 style) {
        if (style == ZVTakeABreak::WorldMapShield)
            openWoldMapShield();
        else
            openQuotesShield();
    });
    connect(engine, &ZVTakeABreak::breakEnded, this, &ZVTakeABreakShieldController::closeShield);
}

ZVTakeABreakShieldController::~ZVTakeABreakShieldController()
{
    // The panels are created without a parent argument, so they are deleted here. The guarded
    // pointers turn null if a panel has already gone, and deleting null does nothing.
    for (auto& panel : m_activeShieldWindows)
        delete panel.data();
}

QList<ZVTakeBreakShieldWindowPanel*> ZVTakeABreakShieldController::activeShieldWindows() const
{
    QList<ZVTakeBreakShieldWindowPanel*> out;
    // Panels destroyed elsewhere are left out, so the result can be shorter than the stored list
    // and its indexes need not match the screens.
    for (const auto& panel : m_activeShieldWindows)
        if (panel)
            out.append(panel.data());
    return out;
}

QColor ZVTakeABreakShieldController::panelColor() const
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    return QXColor::backgroundColorWithoutTransparency(appearance ? appearance->windowColor() : 0);
}

void ZVTakeABreakShieldController::showWindows()
{
    // Opening over an open shield replaces its panels instead of stacking a second set on them.
    closeWindows();
    // The new number makes any picture still being loaded for an earlier opening out of date.
    ++m_opening;
    // Frames and panels are filled in the same order, so index i means the same screen in both
    // lists. The opening methods and the picture loading rely on this pairing.
    m_frames.clear();
    if (screenFrames()) {
        m_frames = screenFrames()();
    } else {
        for (QScreen* screen : QGuiApplication::screens())
            m_frames.append(screen->geometry());
    }
    m_savedPresentationOptions = m_presentationOptions;
    m_presentationOptions = shieldPresentationOptions;
    const QColor background = panelColor();
    for (const QRect& frame : m_frames)
        m_activeShieldWindows.append(new ZVTakeBreakShieldWindowPanel(frame, background));
}

void ZVTakeABreakShieldController::openQuotesShield()
{
    // Without a model the map is empty; both lookups then give empty strings and the quotation
    // view draws nothing.
    openQuotesShieldWithQuote(m_model ? m_model->quoteTextAndAuthorToDisplay() : QVariantMap());
}

void ZVTakeABreakShieldController::openQuotesShieldWithQuote(const QVariantMap& quote)
{
    // This must come before the loop, which walks the panels and frames it creates.
    showWindows();
    m_kind = Kind::Quotes;
    m_quote = quote;
    const QColor background = panelColor();
    for (int i = 0; i < m_activeShieldWindows.size(); ++i) {
        ZVTakeBreakShieldWindowPanel* panel = m_activeShieldWindows.at(i);
        auto* view = new ZVTakeABreakQuotesView(m_frames.at(i).height(), background);
        view->timerView()->setObjectName(QLatin1String(kTimerName));
        view->timerView()->bindToEngine(m_engine);
        view->setQuotationTextString(m_quote.value(QStringLiteral("quoteText")).toString());
        view->setQuotationAuthorString(m_quote.value(QStringLiteral("quoteAuthor")).toString());
        panel->setContentView(view);
        addCommonViews(view, true);
        panel->show();
        platform::WindowHints::setVisibleOnAllWorkspaces(panel, true);
        panel->raise();
        panel->activateWindow();
    }
    // Started once the views exist. Until a picture arrives, or if none can be read, they show the
    // panel colour, so a slow disk does not delay the shield.
    loadDesktopPicture();
}

void ZVTakeABreakShieldController::loadDesktopPicture()
{
    // The sources are obtained on the calling thread and copied into the job together with the
    // sizes, so the worker does not touch the controller's members.
    const ZVDesktopPicture::Sources sources
        = desktopPictureSources() ? desktopPictureSources()() : ZVDesktopPicture::systemSources();
    QList<QSize> sizes;
    for (const QRect& frame : m_frames)
        sizes.append(frame.size());
    QPointer<ZVTakeABreakShieldController> self(this);
    const quint64 opening = m_opening;
    QThreadPool::globalInstance()->start([self, opening, sources, sizes] {
        const QImage picture = ZVDesktopPicture::loadPicture(ZVDesktopPicture::picturePath(sources));
        // Nothing is posted for an unreadable picture, which leaves the views as they are.
        if (picture.isNull())
            return;
        QList<QImage> backgrounds;
        for (const QSize& size : sizes)
            backgrounds.append(ZVDesktopPicture::screenBackground(picture, size));
        // The guarded pointer is only read on the main thread, where the controller lives.
        QMetaObject::invokeMethod(
            qApp,
            [self, opening, backgrounds] {
                if (self)
                    self->applyDesktopPictures(opening, backgrounds);
            },
            Qt::QueuedConnection);
    });
}

void ZVTakeABreakShieldController::applyDesktopPictures(quint64 opening, const QList<QImage>& backgrounds)
{
    // Both tests are needed. If opening 3 is replaced by opening 4, a result tagged 3 fails the
    // number test; if opening 3 is merely closed, the number is still 3 but the kind is None.
    if (opening != m_opening || m_kind != Kind::Quotes)
        return;
    // Stops at the shorter list and skips panels that are gone or hold another kind of view.
    for (int i = 0; i < m_activeShieldWindows.size() && i < backgrounds.size(); ++i)
        if (m_activeShieldWindows.at(i))
            if (auto* view
                = qobject_cast<ZVTakeABreakQuotesView*>(m_activeShieldWindows.at(i)->contentView()))
                view->setDesktopPicture(backgrounds.at(i));
}

void ZVTakeABreakShieldController::openWoldMapShield()
{
    // The map follows the time while the main window is hidden.
    QXTimer::sharedTimer().setIsScreenSaverDateActive(true);
    showWindows();
    m_kind = Kind::WorldMap;
    m_quote.clear();
    for (int i = 0; i < m_activeShieldWindows.size(); ++i) {
        ZVTakeBreakShieldWindowPanel* panel = m_activeShieldWindows.at(i);
        auto* view = new ZVTakeABreakWorldMapView(i);
        panel->setContentView(view);
        // The map view offers a slot widget for the time left, and may offer none. The timer
        // becomes the slot's child and fills it; the filter on the slot resizes the timer whenever
        // the slot changes size.
        if (QWidget* slot = view->timerView()) {
            auto* timer = new ZVTakeBreakShieldTimerView(slot);
            timer->setObjectName(QLatin1String(kTimerName));
            timer->bindToEngine(m_engine);
            timer->setGeometry(slot->rect());
            timer->show();
            slot->installEventFilter(this);
        }
        addCommonViews(view, false);
        panel->show();
        platform::WindowHints::setVisibleOnAllWorkspaces(panel, true);
        panel->raise();
        panel->activateWindow();
    }
}

void ZVTakeABreakShieldController::addCommonViews(QWidget* container, bool isForcedDark)
{
    // The clock is optional twice over: no factory may be set, or the factory may return null.
    // placeCommonViews later finds the clock by the object name given here, so the name must stay
    // in step with that lookup.
    if (clockFactory()) {
        if (QWidget* clock = clockFactory()(container, isForcedDark)) {
            clock->setObjectName(QLatin1String(kClockName));
            clock->show();
            clock->raise();
        }
    }
    // Cancel is left out only when a model says breaks are enforced; without a model it is shown.
    // It takes the focus so that the keyboard can end the break at once.
    if (!m_model || !m_model->isScreenSaverEnforceModeUsed()) {
        auto* cancel = new ZVTakeBreakShieldButton(container);
        cancel->setObjectName(QLatin1String(kCancelName));
        cancel->setIsForcedDark(isForcedDark);
        connect(cancel, &QAbstractButton::clicked, this, &ZVTakeABreakShieldController::terminateBreak);
        cancel->show();
        cancel->raise();
        cancel->setFocus();
    }
    // The filter is what triggers later placement; the direct call below covers the size the
    // container has now.
    container->installEventFilter(this);
    placeCommonViews(container);
}

void ZVTakeABreakShieldController::placeCommonViews(QWidget* container)
{
    // Works by name on direct children, so a missing clock or Cancel is simply skipped and the
    // method can be called at any time.
    const QRect bounds = container->rect();
    // The inner maximum keeps the upper limit from dropping below 80, which std::clamp requires.
    // In a container 1920 wide, a clock asking for 150 gets x = 1920 - 8 - 150 = 1762, or 8 in a
    // right-to-left layout.
    if (auto* clock = container->findChild<QWidget*>(QLatin1String(kClockName), Qt::FindDirectChildrenOnly)) {
        // As wide as its text, which changes with the time and the options, within the screen.
        const int width = std::clamp(clock->sizeHint().width(), 80, std::max(80, bounds.width() - 16));
        const int x = container->layoutDirection() == Qt::RightToLeft ? 8 : bounds.width() - 8 - width;
        clock->setGeometry(x, 2, width, 22);
    }
    // Centred, with its bottom edge 70 above the container's: in 1920 by 1080 it lands at x 900, y
    // 950.
    if (auto* cancel = container->findChild<QWidget*>(QLatin1String(kCancelName), Qt::FindDirectChildrenOnly))
        cancel->setGeometry((bounds.width() - 120) / 2, bounds.height() - 70 - 60, 120, 60);
}

bool ZVTakeABreakShieldController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on containers and timer slots, all of them widgets, which is what
    // makes the casts below valid.
    if (event->type() == QEvent::LayoutRequest) {
        // The clock's text got wider or narrower.
        placeCommonViews(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::Resize) {
        auto* widget = static_cast<QWidget*>(watched);
        // A quotes view also has a direct child with the timer's name but lays it out in its own
        // resizeEvent, so it is excluded here; otherwise its timer would be stretched over the
        // whole view.
        if (auto* timer = widget->findChild<QWidget*>(QLatin1String(kTimerName), Qt::FindDirectChildrenOnly);
            timer && !widget->inherits("ZVTakeABreakQuotesView"))
            timer->setGeometry(widget->rect());
        placeCommonViews(widget);
    }
    // The event is passed on, so the watched widget still handles its own resize and layout.
    return QObject::eventFilter(watched, event);
}

void ZVTakeABreakShieldController::closeShield()
{
    // The kind has to be read before it is reset below, since it tells whether the map's clock
    // updates were switched on by the opening.
    if (m_kind == Kind::WorldMap)
        QXTimer::sharedTimer().setIsScreenSaverDateActive(false);
    closeWindows();
    m_kind = Kind::None;
    m_presentationOptions = m_savedPresentationOptions;
}

void ZVTakeABreakShieldController::closeWindows()
{
    for (const auto& panel : m_activeShieldWindows) {
        if (!panel)
            continue;
        // The map view is told to drop its custom control while the panel and its content still
        // exist.
        if (auto* map = qobject_cast<ZVTakeABreakWorldMapView*>(panel->contentView()))
            map->removeCustomControl();
        panel->hide();
        // Cancel closes the shield from inside its own click: the panel goes once that returns.
        panel->deleteLater();
    }
    // The list is emptied at once, so isShieldOnAlready turns false even though the hidden panels
    // live until the event loop deletes them.
    m_activeShieldWindows.clear();
}

void ZVTakeABreakShieldController::terminateBreak()
{
    // No window is closed here; the panels go when the engine emits breakEnded, which keeps a
    // single closing path for breaks that run out and breaks that are cancelled.
    if (m_engine)
        m_engine->terminateBreakFromUserAction();
}
