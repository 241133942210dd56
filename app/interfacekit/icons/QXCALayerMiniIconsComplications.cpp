#include "app/interfacekit/icons/QXCALayerMiniIconsComplications.h"

#include "app/interfacekit/palette/QXColor.h"

QXCALayerMiniIconsComplications::QXCALayerMiniIconsComplications(QObject* parent)
    : QXCALayerMiniIcons(parent)
{
    // The base's constructor ran its own colour choice; this class's applies from here on.
    applyWindowColor();
}

void QXCALayerMiniIconsComplications::setWindowColor(qint64 windowColor)
{
    QXCALayerMiniIcons::setWindowColor(windowColor);
    setPathColor(m_isIconHighlighted ? QXColor::qxSecondaryLabelColor() : QXColor::qxSeptenaryLabelColor());
    setNeedsDisplay();
}

void QXCALayerMiniIconsComplications::setIsIconHighlighted(bool highlighted)
{
    m_isIconHighlighted = highlighted;
    setWindowColor(windowColor());
}
