/*
 * Draws a soft shadow around a card and keeps the card's content in an inner view. Painting and
 * resizing both take their geometry from cardRect, so shadow and content stay aligned. Content
 * fills the card when added and again after each resize.
 */
#include "app/addcity/QXAddCityLargeSubContainerView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>

QXAddCityLargeSubContainerView::QXAddCityLargeSubContainerView(QWidget* parent)
    : QXViewLight(parent)
{
    awakeFromNib();
}

void QXAddCityLargeSubContainerView::awakeFromNib()
{
    // A repeated call must not create a second inner view.
    if (m_inner)
        return;
    m_inner = new platform::View(this);
    m_inner->setTranslatesAutoresizingMaskIntoConstraints(true);
}

QRectF QXAddCityLargeSubContainerView::cardRect() const
{
    // The shadow needs room around the card inside this view's bounds.
    const QSizeF size = layoutGeometry().size();
    // Bounds of 420 by 300 give a card of 414 by 294 at (3, 3); bounds under 6 points give a size
    // of 0, not a negative one.
    return QRectF(kShadowRadius, kShadowRadius, std::max(0.0, size.width() - 2 * kShadowRadius),
        std::max(0.0, size.height() - 2 * kShadowRadius));
}

void QXAddCityLargeSubContainerView::addCardSubview(platform::View* view)
{
    if (!view)
        return;
    platform::View* target = m_inner ? m_inner.data() : this;
    target->addSubview(view);
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    view->setLayoutGeometry(QRectF(QPointF(0, 0), target->layoutGeometry().size()));
}

void QXAddCityLargeSubContainerView::drawRect(QPainter& painter, const QRectF&)
{
    // A soft black shadow at half opacity around the card; the card itself is its panel.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    for (int ring = 1; ring <= static_cast<int>(kShadowRadius); ++ring) {
        QPainterPath path;
        path.addRoundedRect(
            card.adjusted(-ring, -ring, ring, ring), kCornerRadius + ring, kCornerRadius + ring);
        // The fills overlap, with alphas of 0.125, 0.0625 and about 0.042. All three meet beside
        // the card and only the last reaches the outer edge, so the shadow thins outwards.
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.25f * 0.5f / ring));
    }
}

void QXAddCityLargeSubContainerView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    if (!m_inner)
        return;
    const QRectF card = cardRect();
    m_inner->setLayoutGeometry(card);
    // The inner view clips its content to the rounded card.
    QPainterPath rounded;
    // The mask is in the inner view's own coordinates, hence the origin at 0.
    rounded.addRoundedRect(QRectF(QPointF(0, 0), card.size()), kCornerRadius, kCornerRadius);
    m_inner->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    for (platform::View* view : m_inner->subviews())
        view->setLayoutGeometry(QRectF(QPointF(0, 0), card.size()));
}
