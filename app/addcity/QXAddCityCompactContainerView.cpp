/*
 * Opens and closes the add-city panel of the compact layout by animating the inherited container
 * height while the Cancel button fades. When opening, the base class has already called
 * addAddCityController before animateVisibility runs. When closing, the controller is dropped in a
 * completion handler, so it stays in view while the height shrinks. That handler reads the menu
 * flag again through isShown, because the panel may have been reopened in the meantime.
 */
#include "app/addcity/QXAddCityCompactContainerView.h"

#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/scroll/QXAnimator.h"

#include <algorithm>

namespace {
constexpr double kCancelWidth = 60;
constexpr double kCancelHeight = 18;
constexpr double kGearRoom = 34;
} // namespace

QXAddCityCompactContainerView::QXAddCityCompactContainerView(QWidget* parent)
    : QXAddCityContainerView(parent)
{
    m_cancelButton = new QXCancelButton(this);
    m_cancelButton->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_cancelButton->setTitleFont(QXFont::fontForTextWithWeightForSizeIsBold(0, 11, false));
    m_cancelButton->setTitle(QXMessagesObject::QXLocalizeString(QStringLiteral("Cancel")));
    m_cancelButton->setBordered(false);
    m_cancelButton->initControl();
    // Only the menu flag is cleared here. isShown reads the same flag, so the next
    // updateVisibilityState does the closing.
    m_cancelButton->addTargetWithActionForControlEvents(this, [](QXButton*) {
        if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
            menus->setIsAddCityPanelVisible(false);
    });
    // Comes last because the override hides the button made above.
    awakeFromNib();
}

QXAddCityCompactContainerView::~QXAddCityCompactContainerView()
{
    // Lets the controller release its source and event filters before Qt destroys this widget's
    // children.
    removeAddCityController();
}

void QXAddCityCompactContainerView::awakeFromNib()
{
    if (m_cancelButton) {
        m_cancelButton->setIsVisible(false);
        // Alpha starts at 0 so that the first opening has something to fade in from.
        m_cancelButton->setAlphaValue(0);
        m_cancelButton->hide();
    }
    QXAddCityContainerView::awakeFromNib();
}

void QXAddCityCompactContainerView::animateVisibility(bool shown, bool animated)
{
    const double duration = animated ? kAnimationDuration : 0;
    // A completion handler can outlive this view; the pointer is null by then and the handlers
    // test it first.
    QPointer<QXAddCityCompactContainerView> self(this);
    if (shown) {
        // Covers the clock list it replaces, and never opens smaller than 300 points.
        const double clocks = m_clocksHeight ? static_cast<float>(m_clocksHeight()) : 0.0;
        // A clock list of 420 points gives a target of 420, one of 180 gives 300, and without a
        // provider the fallback of 0 gives 300 too.
        const double target = std::max(clocks, kMinimumPanelHeight);
        qxWindowLayoutIfNeeded();
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            duration,
            [this, target] { QXAnimator::animatorProxyFor(this).setValue("containerHeight", target); },
            [self] {
                // If the panel was closed again during the opening animation, the flag is off and
                // no block is set.
                if (self && self->isShown())
                    self->blockWindowClose();
            });
    } else {
        qxWindowLayoutIfNeeded();
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            duration, [this] { QXAnimator::animatorProxyFor(this).setValue("containerHeight", 0.0); },
            [self] {
                // A panel reopened while closing keeps its block.
                if (self && !self->isShown())
                    self->unblockWindowClose();
            });
    }
    // Called for opening and closing alike without saying which, so the handler has to find out
    // the direction itself.
    if (m_panelChanging)
        m_panelChanging();

    QXAnimator::animateWithDurationAnimationCompletionHandler(
        duration,
        [this, shown] {
            if (!m_cancelButton)
                return;
            // The button was left hidden, so it must be shown before its fade-in. When closing, it
            // stays shown until the handler below hides it, which keeps the fade-out visible.
            if (shown)
                m_cancelButton->show();
            QXAnimator::animatorProxyFor(m_cancelButton).setAlphaValue(shown ? 1.0 : 0.0);
            qxWindowLayoutIfNeeded();
        },
        [self, shown, animated] {
            if (!self)
                return;
            if (shown) {
                if (self->m_cancelButton)
                    self->m_cancelButton->setIsVisible(true);
            } else if (!self->isShown()) {
                // Skipped when the panel was reopened during the closing animation.
                // addAddCityController makes no second controller while one exists, so the
                // reopened container still needs this one.
                self->removeAddCityController();
                if (self->m_cancelButton) {
                    self->m_cancelButton->setIsVisible(false);
                    self->m_cancelButton->hide();
                }
            }
            // The first update after initCustomControl is not animated and so announces nothing.
            if (animated)
                QXMessagesObject::qxAccessibilityMessage(QXMessagesObject::QXLocalizeString(
                    shown ? QStringLiteral("Showing Add City") : QStringLiteral("Closing Add City")));
        });
}

void QXAddCityCompactContainerView::addAddCityController()
{
    if (!canAddAddCityController())
        return;
    m_controller = new QXAddCityViewmacOSController(this);
    m_controller->setTranslatesAutoresizingMaskIntoConstraints(true);
    // With false the controller builds no Cancel button of its own; this view's button serves
    // instead.
    m_controller->initCustomControl(false, m_loader);
    m_controller->show();
    // The controller is the newer sibling and would otherwise cover the button.
    if (m_cancelButton)
        m_cancelButton->raise();
    layout();
}

void QXAddCityCompactContainerView::layout()
{
    QXAddCityContainerView::layout();
    const QRectF area(QPointF(0, 0), layoutGeometry().size());
    // The panel keeps its full height while the container opens over it, so it slides into view
    // rather than being squeezed.
    const double panelHeight = std::max(area.height(), kMinimumPanelHeight);
    // With the container at 120 points during opening, the controller still gets 300.
    if (m_controller)
        m_controller->setLayoutGeometry(QRectF(0, 0, area.width(), panelHeight));
    if (m_cancelButton) {
        // Clear of the window's gear button in the trailing corner above it.
        const double x = isInterfaceRightToLeft() ? kGearRoom : area.width() - kGearRoom - kCancelWidth;
        // In an area 320 points wide, x is 320 - 34 - 60 = 226, or 34 when the interface runs
        // right to left.
        m_cancelButton->setLayoutGeometry(QRectF(x, 4, kCancelWidth, kCancelHeight));
    }
}

void QXAddCityCompactContainerView::resizeEvent(QResizeEvent* event)
{
    QXAddCityContainerView::resizeEvent(event);
    layout();
}
