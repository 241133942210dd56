#include "app/shell/window/ZVResponsiveView.h"

#include "app/shell/window/ZVContainersController.h"

#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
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
    m_containers = new ZVContainersController(m_compact, m_large, this);
    setMinimumWidth(static_cast<int>(kMinWidth));
}

std::optional<int> ZVResponsiveView::layoutForWidth(double width)
{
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
    if (!m_isSetUp)
        return;
    const auto wanted = layoutForWidth(width());
    if (!wanted || wanted == m_current)
        return;
    const std::optional<int> previous = m_current;
    m_current = wanted;
    static_cast<QStackedLayout*>(layout())->setCurrentIndex(*wanted);
    const int shown = *wanted;
    QTimer::singleShot(0, m_containers, [c = m_containers, shown] { c->initCustomControlForView(shown); });
    if (previous)
        m_containers->removeCustomControlAfterDelay(*previous);
}

void ZVResponsiveView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayoutRule();
}
