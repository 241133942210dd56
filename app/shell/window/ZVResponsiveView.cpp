/*
 * Swaps the window's content between two stacked pages as its width changes, and has the
 * containers controller build the new page's panels and remove the old one's. Each resize first
 * repositions the top strip, then runs the width rule, which does nothing until initCustomControl
 * has set the controller up. m_current holds the page last chosen, so resizes within one layout
 * rebuild nothing.
 */
#include "app/shell/window/ZVResponsiveView.h"

#include "app/shell/window/ZVContainersController.h"
#include "app/worldclocks/QXViewCompactContainerTop.h"
#include "platform/ui/LayoutConstraint.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <QStackedLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

ZVResponsiveView::ZVResponsiveView(QWidget* parent)
    : QWidget(parent)
    , m_compact(new QWidget(this))
    , m_large(new QWidget(this))
{
    m_compact->setObjectName(QStringLiteral("compactMainSubView"));
    m_large->setObjectName(QStringLiteral("largeMainSubView"));
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_compact);
    stack->addWidget(m_large);
    // The compact layout stacks its panels under the top strip.
    auto* column = new QVBoxLayout(m_compact);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topSlot = new QWidget(m_compact);
    m_topSlot->setObjectName(QStringLiteral("compactTopSlot"));
    m_top = new QXViewCompactContainerTop(m_topSlot);
    m_top->setObjectName(QStringLiteral("compactContainerTop"));
    m_topConstraint = platform::LayoutConstraint::create(
        m_top, platform::LayoutAttribute::Top, platform::LayoutRelation::Equal);
    m_topConstraint->setParent(m_top);
    m_top->setTopConstraint(m_topConstraint);
    m_top->awakeFromNib();
    // The strip is positioned by hand from the constraint's constant, so each change of it has to
    // run placeCompactTop again.
    connect(m_topConstraint, &platform::LayoutConstraint::constantChanged, this, [this] { placeCompactTop(); });
    column->addWidget(m_topSlot);
    placeCompactTop();
    m_containers = new ZVContainersController(m_compact, m_large, this);
    setMinimumWidth(static_cast<int>(kMinWidth));
}

std::optional<int> ZVResponsiveView::layoutForWidth(double width)
{
    // NaN would fail the comparison below and come out as Large; no answer keeps the current
    // layout. The limit itself is compact: 550 gives Compact, 550.5 gives Large.
    if (std::isnan(width))
        return std::nullopt;
    return width <= kMaxCompactWidth ? ZVContainersController::Compact : ZVContainersController::Large;
}

void ZVResponsiveView::initCustomControl()
{
    m_containers->initCustomControl();
    m_isSetUp = true;
    applyLayoutRule();
}

void ZVResponsiveView::applyLayoutRule()
{
    applyLayoutRuleFor(width());
}

void ZVResponsiveView::prepareForWidth(double width)
{
    // When the layout changes here, its deferred build is queued as well, so
    // initCustomControlForView runs again for it after the direct call below.
    applyLayoutRuleFor(width);
    if (m_isSetUp && m_current)
        m_containers->initCustomControlForView(*m_current);
}

void ZVResponsiveView::applyLayoutRuleFor(double width)
{
    if (!m_isSetUp)
        return;
    const auto wanted = layoutForWidth(width);
    if (!wanted || wanted == m_current)
        return;
    const std::optional<int> previous = m_current;
    m_current = wanted;
    // The layout value doubles as the page index, so the controller's constants must match the
    // order in which the pages were added to the stack.
    static_cast<QStackedLayout*>(layout())->setCurrentIndex(*wanted);
    const int shown = *wanted;
    QTimer::singleShot(0, m_containers, [c = m_containers, shown] { c->initCustomControlForView(shown); });
    if (previous)
        m_containers->removeCustomControlAfterDelay(*previous);
    emit layoutDidChange(shown);
}

void ZVResponsiveView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCompactTop();
    applyLayoutRule();
}

void ZVResponsiveView::placeCompactTop()
{
    // The strip is as tall as the hidden offset is deep; its offset slides it above the slot's top,
    // and the slot shrinks with it so the panels below move up.
    const double height = -QXViewCompactContainerTop::hiddenOffset;
    // For a strip 40 tall, an offset of -10 leaves 30 visible and puts its top at -10; clamping
    // keeps the slot between 0 and 40.
    const double offset = m_topConstraint ? m_topConstraint->constant() : 0;
    const int visible
        = m_showsTop ? static_cast<int>(std::lround(std::clamp(height + offset, 0.0, height))) : 0;
    m_topSlot->setFixedHeight(visible);
    m_top->setGeometry(0, visible - static_cast<int>(height), width(), static_cast<int>(height));
}

void ZVResponsiveView::setShowsCompactTop(bool shows)
{
    if (shows == m_showsTop)
        return;
    m_showsTop = shows;
    m_top->setVisible(shows);
    placeCompactTop();
}
