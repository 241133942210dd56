#include "app/interfacekit/views/QXView.h"

#include "platform/ui/Layer.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "app/interfacekit/palette/QXColor.h"

QXView::QXView(QWidget* parent)
    : QXViewLight(parent)
{
    initControl();
}

QXView::~QXView()
{
    qxUnbindWindowColor(this);
}

void QXView::initControl()
{
    qxWantsLayer(true);
    setWindowColor(qxBindWindowColor(this));
}

void QXView::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    // The palette already answers the transparent variant when transparency is on; a colour outside
    // the table gives no background at all.
    if (layer())
        layer()->setBackgroundColor(QXColor::backgroundColor(windowColor));
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}
