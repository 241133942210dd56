/*
 * Ties a view's layer background to a window colour: construction creates the layer, binds the
 * view and applies the colour the binding returns, and destruction unbinds it.
 */
#include "app/interfacekit/views/QXView.h"

#include "app/core/support/ZVMainThread.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"

#include "platform/ui/Layer.h"

QXView::QXView(QWidget* parent)
    : QXView(Background::Palette, parent)
{
}

QXView::QXView(Background background, QWidget* parent)
    : QXViewLight(parent)
    , m_background(background)
{
    ZV_ASSERT_MAIN_THREAD();
    initControl();
}

QXView::~QXView()
{
    qxUnbindWindowColor(this);
}

void QXView::initControl()
{
    qxWantsLayer(true);
    // During construction this virtual call runs QXView's own version, not a subclass's override.
    setWindowColor(qxBindWindowColor(this));
    if (m_background == Background::Clear)
        layer()->setMasksToBounds(false);
}

void QXView::setWindowColor(qint64 windowColor)
{
    // Compared before the store: an equal colour still refreshes the layer, but only a different
    // one emits the signal.
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    // The palette already answers the transparent variant when transparency is on; a colour outside
    // the table gives no background at all.
    if (layer())
        layer()->setBackgroundColor(m_background == Background::Clear
                ? QColor(Qt::transparent)
                : QXColor::backgroundColor(windowColor));
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}
