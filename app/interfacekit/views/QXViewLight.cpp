/*
 * Keeps a view registered for the program's refresh notices and turns each notice into a virtual
 * hook, which by default marks the view for redraw and then runs refreshLayer. Registration starts
 * in the constructor, ends in removeFromSuperview or the destructor, and resumes when the view
 * gains a superview; m_observing records the current state. Platform callbacks for layout and tree
 * changes run the platform's own work first, then a hook for subclasses. The static helpers build
 * layout constraints and convert frames without touching any view state.
 */
#include "app/interfacekit/views/QXViewLight.h"

#include "app/core/support/ZVMainThread.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "app/interfacekit/shellservices/QXTouchbarController.h"

#include <QScreen>

using platform::LayoutConstraint;
using platform::LayoutRelation;
using platform::NotificationCenter;

QXViewLight::QXViewLight(QWidget* parent)
    : QXViewLight(QRectF(), parent)
{
}

// A frame with zero width and height counts as null even when its origin is set, so it leaves the
// geometry alone. The other constructor relies on this by passing QRectF().
QXViewLight::QXViewLight(const QRectF& frame, QWidget* parent)
    : platform::View(parent)
{
    ZV_ASSERT_MAIN_THREAD();
    if (!frame.isNull())
        setFrame(frame);
    initControl();
}

QXViewLight::~QXViewLight()
{
    // The registered closures capture this, so they must be gone before the object is.
    stopObservingRefreshNotices();
}

void QXViewLight::initControl()
{
    // Layout is by constraints only and drawing happens when the view is marked; both are the
    // platform view's behaviour, so what is left is to follow the refresh notices.
    observeRefreshNotices();
}

void QXViewLight::observeRefreshNotices()
{
    // Both the constructor and every arrival under a superview come through here, so this test
    // keeps the view at one registration per notice.
    if (m_observing)
        return;
    m_observing = true;
    auto& center = NotificationCenter::defaultCenter();
    // The closures call the virtual hooks, so an override in a subclass receives the notice
    // without registering anything itself.
    center.addObserver(this, QString::fromLatin1(needRefreshDueToScreenDidUpdateNotice),
        [this](const platform::Notification&) { qxUINeedRefreshDueToScreenDidUpdate(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::needRefresh),
        [this](const platform::Notification&) { qxUINeedRefresh(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [this](const platform::Notification&) { qxUINeedRefreshDueToDynamicFont(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::needRefreshDueToColor),
        [this](const platform::Notification&) { qxUINeedRefreshDueToColor(); });
    // The accessibility notice has no hook of its own and shares the general one, so five notices
    // reach four hooks.
    center.addObserver(this, QString::fromLatin1(ZVNotices::accessibilityVisionChanged),
        [this](const platform::Notification&) { qxUINeedRefresh(); });
}

void QXViewLight::stopObservingRefreshNotices()
{
    if (!m_observing)
        return;
    m_observing = false;
    // One call with the view as observer drops the registrations made in observeRefreshNotices.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QXViewLight::qxUINeedRefresh()
{
    qxSetneedsDisplay();
}
void QXViewLight::qxUINeedRefreshDueToDynamicFont()
{
    qxSetneedsDisplay();
}
void QXViewLight::qxUINeedRefreshDueToColor()
{
    qxSetneedsDisplay();
}
void QXViewLight::qxUINeedRefreshDueToScreenDidUpdate()
{
    qxSetneedsDisplay();
}

// The default hooks all end here. A subclass that overrides a hook without calling its base
// version, or this method, gets neither the redraw nor refreshLayer for that notice.
void QXViewLight::qxSetneedsDisplay()
{
    setNeedsDisplay();
    refreshLayer();
}

void QXViewLight::layout()
{
    platform::View::layout();
    // Runs after the platform's pass, so a subclass places its parts on top of that result and
    // need not override layout itself.
    qxlayout();
}

void QXViewLight::viewDidMoveToWindow()
{
    platform::View::viewDidMoveToWindow();
    qxViewDidMoveToWindow();
}

void QXViewLight::viewDidMoveToSuperview()
{
    platform::View::viewDidMoveToSuperview();
    // A view taken out of the tree stops following the notices; once it is back it follows them
    // again, so it keeps up with font, colour and screen changes.
    if (superview())
        observeRefreshNotices();
}

// qxViewDidRemoveFromSuperview runs once the platform has detached the view but before the notices
// stop, so isObservingRefreshNotices can still be true inside it.
void QXViewLight::removeFromSuperview()
{
    platform::View::removeFromSuperview();
    qxViewDidRemoveFromSuperview();
    stopObservingRefreshNotices();
}

// Works in one direction only: once the view has a layer, passing false changes nothing.
void QXViewLight::qxWantsLayer(bool wants)
{
    if (!wantsLayer())
        setWantsLayer(wants);
}

void QXViewLight::qxWindowLayoutIfNeeded()
{
    // The window's layout is the layout of its content view's tree, which includes this view.
    layoutSubtreeIfNeeded();
}

bool QXViewLight::isWindowFullScreen() const
{
    const QWidget* w = window();
    // In Qt a widget without a parent window is its own window(), so the comparison with this
    // makes a free-standing view answer false.
    return w && w != this && w->isFullScreen();
}

QString QXViewLight::addCommaToString(const QString& text)
{
    return QStringLiteral(", %1").arg(text);
}

QObject* QXViewLight::makeTouchBar() const
{
    return QXTouchbarController::sharedInstance().appTouchBar();
}

QXViewLight::Constraint* QXViewLight::addEdgeConstraintSuperviewSubview(
    Attribute attribute, platform::View* superview, platform::View* subview)
{
    return addEdgeConstraintSuperviewSubviewWithConstant(attribute, superview, subview, 0.0f);
}

// The priority goes in before activation, so the constraint never takes part in layout at its
// default priority. Null views yield nullptr and nothing is activated.
QXViewLight::Constraint* QXViewLight::addEdgeConstraintSuperviewSubviewWithPriority(
    Attribute attribute, platform::View* superview, platform::View* subview, unsigned priority)
{
    Constraint* c = edgeConstraintSuperviewSubviewWithConstant(attribute, superview, subview, 0.0f);
    if (!c)
        return nullptr;
    c->setPriority(static_cast<float>(priority));
    c->setActive(true);
    return c;
}

// The helpers whose names start with "add" activate the constraint; those starting with "edge"
// only create it and leave activation to the caller.
QXViewLight::Constraint* QXViewLight::addEdgeConstraintSuperviewSubviewWithConstant(
    Attribute attribute, platform::View* superview, platform::View* subview, float constant)
{
    Constraint* c = edgeConstraintSuperviewSubviewWithConstant(attribute, superview, subview, constant);
    if (c)
        c->setActive(true);
    return c;
}

QXViewLight::Constraint* QXViewLight::edgeConstraintSuperviewSubviewWithConstant(
    Attribute attribute, platform::View* superview, platform::View* subview, float constant)
{
    return edgeConstraintSuperviewSubviewWithConstantAndMultiplier(
        attribute, superview, subview, constant, 1.0f);
}

QXViewLight::Constraint* QXViewLight::edgeConstraintSuperviewSubviewWithConstantAndMultiplier(
    Attribute attribute, platform::View* superview, platform::View* subview, float constant, float multiplier)
{
    if (!superview || !subview)
        return nullptr;
    // Reads as subview edge = superview edge * multiplier + constant. With the superview's
    // trailing edge at 300, a constant of -8 puts the subview's at 292, so trailing and bottom
    // insets are negative.
    return LayoutConstraint::create(
        subview, attribute, LayoutRelation::Equal, superview, attribute, multiplier, constant);
}

QXViewLight::Constraint* QXViewLight::edgeConstraintViewWithConstant(
    Attribute attribute, platform::View* view, float constant)
{
    if (!view)
        return nullptr;
    // There is no second item, so the constant is the whole value; this suits width and height.
    return LayoutConstraint::create(view, attribute, LayoutRelation::Equal, nullptr,
        platform::LayoutAttribute::NotAnAttribute, 1.0, constant);
}

void QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(
    platform::View* superview, platform::View* subview)
{
    for (Attribute a : { Attribute::Leading, Attribute::Trailing, Attribute::Top, Attribute::Bottom })
        addEdgeConstraintSuperviewSubview(a, superview, subview);
}

// Ties viewA to viewB directly; the superview argument is not read.
QXViewLight::Constraint* QXViewLight::addEdgeConstraintSuperviewFromViewAToViewB(
    Attribute attribute, platform::View* /*superview*/, platform::View* viewA, platform::View* viewB)
{
    Constraint* c
        = LayoutConstraint::create(viewA, attribute, LayoutRelation::Equal, viewB, attribute, 1.0, 0.0);
    if (c)
        c->setActive(true);
    return c;
}

void QXViewLight::addEdgeToEdgeConstraintsForSuperviewFromViewAToViewB(
    platform::View* superview, platform::View* viewA, platform::View* viewB)
{
    for (Attribute a : { Attribute::Leading, Attribute::Trailing, Attribute::Top, Attribute::Bottom })
        addEdgeConstraintSuperviewFromViewAToViewB(a, superview, viewA, viewB);
}

void QXViewLight::removeView(platform::View* view)
{
    if (!view)
        return;
    // The constraints are deactivated while the view is still in the tree, before it is detached.
    LayoutConstraint::deactivate(view->constraints());
    view->removeFromSuperview();
}

bool QXViewLight::isInterfaceRightToLeft()
{
    return platform::View::isRightToLeft();
}

// Each key is present with an invalid QVariant, so a reader has to test with contains(); looking
// at the value alone cannot tell these keys from absent ones.
QVariantMap QXViewLight::noAnimActionForLayer()
{
    QVariantMap actions;
    for (const char* key : { "onOrderIn", "onOrderOut", "sublayers", "contents", "bounds", "frame",
             "position", "transform", "backgroundColor" })
        actions.insert(QString::fromLatin1(key), QVariant());
    return actions;
}

// Takes the scale of the first program window found, such as 1.25 on a screen with that ratio, and
// falls back to 2 without a window, a screen or a positive ratio.
float QXViewLight::layerContentScale()
{
    QWidget* window = platform::Window::firstWindowOfClasses({ "QXWindow", "QXWindowOffScreen" });
    if (!window)
        return 2.0f;
    QScreen* screen = window->screen();
    const double scale = screen ? screen->devicePixelRatio() : 0.0;
    return scale > 0 ? static_cast<float>(scale) : 2.0f;
}

QRectF QXViewLight::flipFrameCoordinatesInView(const QRectF& frame, const platform::View* view)
{
    if (!view)
        return frame;
    return flipFrameCoordinatesInRect(frame, view->bounds());
}

// Moves the origin between the top and bottom edge: a frame at y 20, 30 high, in a rect 200 high
// goes to 200 - 20 - 30 = 150. Applying it again gives 20 back. Only the rect's height counts, not
// its origin.
QRectF QXViewLight::flipFrameCoordinatesInRect(const QRectF& frame, const QRectF& rect)
{
    return QRectF(frame.x(), rect.height() - frame.y() - frame.height(), frame.width(), frame.height());
}
