/*
 * Builds a scroll view whose geometry comes from constraints added at two moments: when it enters
 * a superview, and when its document is set. Both steps read the stacking flag, so the direction
 * must be chosen before either. The window colour arrives through a binding to the appearance
 * model and ends in the setter, which restyles the knobs and signals changes.
 */
#include "app/interfacekit/scroll/QXScrollView.h"

#include "platform/ui/ClipView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/views/QXClipView.h"
#include "app/interfacekit/views/QXViewLight.h"

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

QXScrollView::QXScrollView(QWidget* parent)
    : platform::ScrollView(parent)
{
    updateScrollStyle();
    // The clip view has to be in place before a document is set, since the document is constrained
    // to it.
    setContentView(new QXClipView);
    setHasVerticalScroller(true);
    setHasHorizontalScroller(false);
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    if (appearance) {
        qxbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding), appearance,
            QString::fromLatin1(windowColorBinding));
        // Takes the model's current colour at once, which also gives the knobs their first style.
        setWindowColor(appearance->windowColor());
    }
}

QXScrollView::~QXScrollView()
{
    qxunbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding));
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXScrollView::updateScrollStyle()
{
    // The scroll bars always float over the content (the only style this view draws), so there is
    // no system preference to follow.
    setDrawsBackground(false);
}

// Swaps the scrollers and the flag but leaves constraints already added as they are.
void QXScrollView::setIsStackingHorizontal(bool horizontal)
{
    m_isStackingHorizontal = horizontal;
    setHasVerticalScroller(!horizontal);
    setHasHorizontalScroller(horizontal);
}

void QXScrollView::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    // The knob style depends on the palette's background, not on the argument, so it is refreshed
    // even when the colour number is unchanged. Only the signal is limited to real changes, which
    // keeps listeners that write the value back from looping.
    setScrollerKnobStyle(QXColor::isBackgroundDark() ? KnobStyle::Light : KnobStyle::Dark);
    if (changed)
        emit windowColorChanged(windowColor);
}

void QXScrollView::setQXDocumentView(platform::View* view)
{
    // Must come first: the constraint step reads the document back from the view.
    setDocumentView(view);
    addConstraintToDocumentView();
}

QPointF QXScrollView::contentOffset() const
{
    return contentView()->documentVisibleRect().topLeft();
}

QRectF QXScrollView::visibleFrame() const
{
    return contentView()->documentVisibleRect();
}

// With a document 1000 high, a view 300 high and an offset of 200, y is 1000 - 200 - 300 = 500,
// and it reaches 0 at the far end. Right to left, x is mirrored the same way: width 800, view 300
// and offset 100 give 400.
QPointF QXScrollView::contentOffsetToTop() const
{
    const QSizeF document = documentView() ? documentView()->layoutGeometry().size() : QSizeF();
    const QSizeF own = layoutGeometry().size();
    const QPointF offset = contentOffset();
    const double x
        = QXViewLight::isInterfaceRightToLeft() ? document.width() - offset.x() - own.width() : offset.x();
    return QPointF(x, document.height() - offset.y() - own.height());
}

void QXScrollView::layout()
{
    platform::ScrollView::layout();
    // The hook runs after the base layout, so a subclass works with finished geometry.
    qxlayout();
}

void QXScrollView::viewDidMoveToSuperview()
{
    platform::ScrollView::viewDidMoveToSuperview();
    addConstraintToSuperView();
}

void QXScrollView::addConstraintToSuperView()
{
    platform::View* superview = this->superview();
    // A move out of a superview leaves nothing to pin to.
    if (!superview)
        return;
    auto activate = [](LayoutConstraint* c, float priority) {
        if (!c)
            return;
        // Set before activation, so the constraint never takes part with another priority.
        c->setPriority(priority);
        c->setActive(true);
    };
    if (m_isStackingHorizontal) {
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterX, superview, this);
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, superview, this);
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Bottom, superview, this);
        // Caps the width at the superview's. In an 800 wide superview, a 500 wide document gives a
        // 500 wide view and a 1200 wide one gives 800, with the rest scrolled.
        activate(LayoutConstraint::create(this, LayoutAttribute::Width, LayoutRelation::LessThanOrEqual,
                     superview, LayoutAttribute::Width),
            1000);
        // Takes the superview's width only when the document does not ask for less.
        activate(LayoutConstraint::create(
                     this, LayoutAttribute::Width, LayoutRelation::Equal, superview, LayoutAttribute::Width),
            240);
    } else {
        QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(superview, this);
    }
    platform::ClipView* clip = contentView();
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, this, clip);
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Leading, this, clip);
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Bottom, this, clip);
    // At 750 this outweighs the 240 width wish above, so a narrow clip view pulls the scroll view
    // in with it, yet it can still yield to stronger constraints.
    QXViewLight::addEdgeConstraintSuperviewSubviewWithPriority(LayoutAttribute::Trailing, this, clip, 750);
}

void QXScrollView::addConstraintToDocumentView()
{
    platform::View* document = documentView();
    platform::ClipView* clip = contentView();
    if (!document)
        return;
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Top, clip, document);
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Leading, clip, document);
    if (m_isStackingHorizontal) {
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Bottom, clip, document);
        // Keeps the clip view no wider than the document, which is what lets the scroll view
        // shrink around short content.
        LayoutConstraint* atLeast = LayoutConstraint::create(
            clip, LayoutAttribute::Width, LayoutRelation::LessThanOrEqual, document, LayoutAttribute::Width);
        atLeast->setActive(true);
    } else {
        // Pinning both sides ties the document's width to the clip view; its bottom stays free, so
        // it can grow taller and scroll.
        QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::Trailing, clip, document);
    }
}
