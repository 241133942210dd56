#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"

#include "platform/ui/Layer.h"
#include "app/interfacekit/palette/QXColor.h"

QXInnerContainerForPaddingView::QXInnerContainerForPaddingView(QWidget* parent)
    : QXView(parent)
{
    initControl();
}

void QXInnerContainerForPaddingView::initControl()
{
    layer()->setCornerRadius(4.0);
    // The base set its colour before this class existed; apply the overlay now.
    setWindowColor(windowColor());
}

void QXInnerContainerForPaddingView::setWindowColor(qint64 windowColor)
{
    QXView::setWindowColor(windowColor);
    if (layer())
        layer()->setBackgroundColor(QXColor::darkerBackgroundOverlay());
    qxUINeedRefresh();
}
