/*
 * Paints the dirty area with the current window colour at a fixed opacity, reading that colour
 * afresh on every draw.
 */
#include "app/interfacekit/views/QXVisualEffectView.h"

#include "app/interfacekit/palette/QXColor.h"

#include <QPainter>

QXVisualEffectView::QXVisualEffectView(QWidget* parent)
    : platform::View(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QXVisualEffectView::setWindowTransparency(qint64 transparency)
{
    m_windowTransparency = transparency;
    m_alwaysActive = true;
    m_vibrantDark = QXColor::isBackgroundDark();
    update();
}

void QXVisualEffectView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    QColor fill = QXColor::backgroundColorWithoutTransparency(QXColor::currentWindowColor());
    // The dark flag matters only here, choosing a grey when the palette yields no valid colour.
    if (!fill.isValid())
        fill = m_vibrantDark ? QColor(40, 40, 40) : QColor(250, 250, 250);
    // Replaces whatever alpha the colour had.
    fill.setAlphaF(0.8f);
    painter.fillRect(dirtyRect, fill);
}
