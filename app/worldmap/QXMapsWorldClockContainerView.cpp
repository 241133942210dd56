/*
 * Creates the map controller on demand as a child and keeps its frame equal to the view's bounds.
 * The visibility and screen-saver flags are stored here as well as passed on, so they can be set
 * before the controller exists. Set-up starts at alpha 0, setIsScreenSaverMode brings the view to
 * alpha 1, and the controller reports back through initCustomControlCompleted.
 */
#include "app/worldmap/QXMapsWorldClockContainerView.h"

#include "app/worldmap/ZVMapController.h"

#include <QResizeEvent>

QXMapsWorldClockContainerView::QXMapsWorldClockContainerView(QWidget* parent)
    : QXViewLightPlus(parent)
{
}

QXMapsWorldClockContainerView::~QXMapsWorldClockContainerView() = default;

void QXMapsWorldClockContainerView::initCustomControl()
{
    if (m_controller)
        return;
    setAlphaValue(0);
    auto* controller = new ZVMapController(this);
    m_controller = controller;
    // Must come before initCustomControlInContainer, which calls the delegate's
    // initCustomControlCompleted before it returns.
    controller->setDelegate(this);
    controller->setIsScreenSaverMode(m_isScreenSaverMode);
    controller->initCustomControlInContainer(this);
    controller->setIsLargeContainerVisible(m_isLargeContainerVisible);
}

void QXMapsWorldClockContainerView::initCustomControlCompleted()
{
    m_isInitCompleted = true;
    if (m_updateResponsiveLargeDesign)
        m_updateResponsiveLargeDesign();
}

void QXMapsWorldClockContainerView::setIsLargeContainerVisible(bool visible)
{
    m_isLargeContainerVisible = visible;
    if (m_controller)
        m_controller->setIsLargeContainerVisible(visible);
}

void QXMapsWorldClockContainerView::setIsScreenSaverMode(bool on)
{
    m_isScreenSaverMode = on;
    setIsLargeContainerVisible(on);
    if (m_controller)
        m_controller->setIsScreenSaverMode(on);
    setAlphaValue(1);
}

void QXMapsWorldClockContainerView::removeCustomControl()
{
    // The controller tears itself down on a later turn and then deletes itself; until then it is
    // still a child of this view, so it also goes if this view goes first.
    if (!m_controller)
        return;
    m_controller->removeCustomControl();
    m_controller->setDelegate(nullptr);
    // With the pointer cleared, a later initCustomControl can build a new controller while the old
    // one still waits for its teardown.
    m_controller = nullptr;
}

void QXMapsWorldClockContainerView::qxlayout()
{
    if (m_controller)
        m_controller->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

void QXMapsWorldClockContainerView::resizeEvent(QResizeEvent* event)
{
    QXViewLightPlus::resizeEvent(event);
    qxlayout();
}
