/*
 * Owns the controller of one world clock list and passes its readiness, visibility and wanted
 * height on to the surrounding layout. initCustomControl creates the controller while the view is
 * transparent; initCustomControlCompleted then applies the stored visibility and starts forwarding
 * height changes. Visibility set before a controller exists is kept and handed over later.
 * removeCustomControl detaches and drops the controller.
 */
#include "app/worldclocks/QXWorldClocksLargeContainerView.h"

#include "platform/ui/LayoutConstraint.h"

QXWorldClocksLargeContainerView::QXWorldClocksLargeContainerView(QWidget* parent)
    : QXViewLight(parent)
{
}

QXWorldClocksLargeContainerView::~QXWorldClocksLargeContainerView()
{
    // Virtual dispatch inside a destructor stops at this class, so a subclass's override does not
    // run here.
    removeCustomControl();
}

void QXWorldClocksLargeContainerView::initCustomControl()
{
    if (m_controller)
        return;
    qxSetAlphaValue(0);
    m_controller = std::make_unique<ZVWorldClocksController>();
    m_controller->setDelegate(this);
    // The layout comes from virtual calls, so this has to run after construction or a subclass's
    // answers are missed.
    m_controller->initCustomControlInContainerIsHorizontalStackingIsMiniMode(
        this, isHorizontalStacking(), isMiniModeList());
    m_controller->setIsActiveVisible(m_isActiveVisible);
}

void QXWorldClocksLargeContainerView::initCustomControlCompleted()
{
    if (m_controller && m_controller->numberOfItems() == 0 && m_responsive)
        QMetaObject::invokeMethod(m_responsive, "updateResponsiveLargeDesign", Qt::DirectConnection);
    setIsActiveVisible(m_isActiveVisible);
    if (platform::LayoutConstraint* wanted = m_controller ? m_controller->dynamicHeightViewConstraint() : nullptr) {
        // The unique connection keeps a repeated completion from reporting each change twice.
        connect(wanted, &platform::LayoutConstraint::constantChanged, this,
            &QXWorldClocksLargeContainerView::wantedHeightChanged, Qt::UniqueConnection);
        emit wantedHeightChanged(wanted->constant());
    }
}

double QXWorldClocksLargeContainerView::wantedHeight() const
{
    platform::LayoutConstraint* wanted = m_controller ? m_controller->dynamicHeightViewConstraint() : nullptr;
    return wanted ? wanted->constant() : 0;
}

void QXWorldClocksLargeContainerView::qxUINeedRefreshDueToDynamicFont()
{
    QXViewLight::qxUINeedRefreshDueToDynamicFont();
    emit wantedHeightChanged(wantedHeight());
}

bool QXWorldClocksLargeContainerView::isInitCompleted() const
{
    if (!m_controller || !m_controller->isInitCompleted())
        return false;
    if (m_controller->numberOfItems() < 1)
        return true;
    // A list with rows counts as ready only once layout has given this view a height.
    return bounds().height() > 0;
}

void QXWorldClocksLargeContainerView::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (!m_controller)
        return;
    m_controller->setIsActiveVisible(visible);
    if (m_controller->isInitCompleted())
        qxSetAlphaValue(visible ? 1 : 0);
}

void QXWorldClocksLargeContainerView::setIsDeleteCityModeVisible(bool visible)
{
    m_isDeleteCityModeVisible = visible;
    if (m_controller)
        m_controller->setIsDeleteCityModeVisible(visible);
}

void QXWorldClocksLargeContainerView::removeCustomControl()
{
    m_responsive = nullptr;
    if (!m_controller)
        return;
    // Cleared first, so the teardown cannot call back into this view.
    m_controller->setDelegate(nullptr);
    m_controller->removeCustomControl();
    m_controller.reset();
}
