#include "app/shell/window/QXMasterView.h"

#include "app/core/texts/QXMessagesObject.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainterPath>
#include <QRegion>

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
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    top->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}
