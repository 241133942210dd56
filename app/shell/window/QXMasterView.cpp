#include "app/shell/window/QXMasterView.h"

#include "app/core/texts/QXMessagesObject.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

namespace {
QAccessibleInterface* groupFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QXMasterView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}
} // namespace

QXMasterView::QXMasterView(QWidget* parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(groupFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("masterView"));
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Zonavia Window")));
}

void QXMasterView::setDetachWindowMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    updateClipping();
}

void QXMasterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateClipping();
}

void QXMasterView::updateClipping()
{
    // The clip is the window's shape, so that the corners show what lies behind the window; it
    // applies only while this view fills its window.
    QWidget* top = window();
    if (!top || top == this)
        return;
    if (!clipsToCorners() || geometry() != top->rect()) {
        if (!top->mask().isEmpty())
            top->clearMask();
        // Between new window flags and the next show the widget keeps its native window but
        // does not pass an emptied mask on to it: a window manager would then meet the window
        // still shaped when it is shown, and leave it without a frame.
        if (QWindow* native = top->windowHandle(); native && !native->mask().isEmpty())
            native->setMask(QRegion());
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    top->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}
