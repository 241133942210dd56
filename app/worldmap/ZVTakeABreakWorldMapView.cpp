#include "app/worldmap/ZVTakeABreakWorldMapView.h"

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace {
ZVTakeABreakWorldMapView::ScreenFrames& screenFrames()
{
    static ZVTakeABreakWorldMapView::ScreenFrames frames;
    return frames;
}

QList<QRectF> currentScreenFrames()
{
    if (screenFrames())
        return screenFrames()();
    QList<QRectF> out;
    for (QScreen* screen : QGuiApplication::screens())
        out.append(QRectF(screen->geometry()));
    return out;
}
} // namespace

void ZVTakeABreakWorldMapView::setScreenFramesForTesting(ScreenFrames frames)
{
    screenFrames() = std::move(frames);
}

ZVTakeABreakWorldMapView::ZVTakeABreakWorldMapView(int screenIndex, QWidget* parent)
    : QXView(parent)
{
    setAccessibleName(accessibilityLabelText());
    addCommonViewsToScreen(this, screenIndex);
}

ZVTakeABreakWorldMapView::~ZVTakeABreakWorldMapView() = default;

void ZVTakeABreakWorldMapView::addCommonViewsToScreen(platform::View* view, int screenIndex)
{
    auto* timer = new QXViewLight(view);
    timer->setTranslatesAutoresizingMaskIntoConstraints(true);
    timer->show();
    m_timerView = timer;
    // The list of screens is read once: a screen unplugged between two lookups cannot make the
    // index point past its end. An index that is no longer valid takes the first screen, and with
    // no screen at all the view's own height stands in.
    const QList<QRectF> frames = currentScreenFrames();
    if (screenIndex >= 0 && screenIndex < frames.size())
        m_screenHeight = frames.at(screenIndex).height();
    else if (!frames.isEmpty())
        m_screenHeight = frames.first().height();
    else
        m_screenHeight = view->bounds().height();

    auto* container = new QXMapsWorldClockContainerView(view);
    container->setTranslatesAutoresizingMaskIntoConstraints(true);
    container->show();
    m_container = container;
    qxlayout();
    container->initCustomControl();
    container->setIsScreenSaverMode(true);
}

void ZVTakeABreakWorldMapView::removeCustomControl()
{
    if (m_container)
        m_container->removeCustomControl();
}

void ZVTakeABreakWorldMapView::qxlayout()
{
    const QSizeF size = bounds().size();
    const double timerHeight = double(float(m_screenHeight * 0.4)) * 0.5;
    const double timerTop = double(float(m_screenHeight * 0.05));
    // y grows upward: the timer hangs from the top, the map fills what is below it.
    const double timerBottomY = size.height() - timerTop - timerHeight;
    if (m_timerView)
        m_timerView->setFrame(QRectF(0, timerBottomY, size.width(), timerHeight));
    if (m_container) {
        m_container->setFrame(QRectF(0, 0, size.width(), std::max(0.0, timerBottomY)));
        m_container->qxlayout();
    }
}

void ZVTakeABreakWorldMapView::resizeEvent(QResizeEvent* event)
{
    QXView::resizeEvent(event);
    qxlayout();
}
