/*
 * Ties the view's window colour to the appearance settings for its lifetime: set-up binds and
 * applies the current value, and the destructor releases the binding.
 */
#include "app/interfacekit/views/QXViewLightPlus.h"

#include "platform/ui/Layer.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"

QXViewLightPlus::QXViewLightPlus(QWidget* parent)
    : QXViewLight(parent)
{
    initControl();
}

QXViewLightPlus::~QXViewLightPlus()
{
    qxUnbindWindowColor(this);
}

void QXViewLightPlus::initControl()
{
    qxWantsLayer(true);
    setWindowColor(qxBindWindowColor(this));
    layer()->setMasksToBounds(false);
}

void QXViewLightPlus::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    if (layer())
        layer()->setBackgroundColor(QColor(Qt::transparent));
    // Equal values still refresh the view; only the signal waits for a real change.
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}
