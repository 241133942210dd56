#include "platform/ui/Window.h"

#include "platform/ui/View.h"

#include <QApplication>
#include <QScreen>

namespace platform {

Window::Window(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void Window::setContentView(View* view)
{
    if (view == m_contentView)
        return;
    delete m_contentView.data();
    m_contentView = view;
    if (view) {
        view->setParent(this);
        view->setLayoutGeometry(QRectF(QPointF(), QSizeF(size())));
        view->show();
    }
}

double Window::backingScaleFactor() const
{
    QScreen* s = screen();
    return s ? s->devicePixelRatio() : 0.0;
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setLayoutGeometry(QRectF(QPointF(), QSizeF(size())));
}

bool Window::inheritsClassNamed(const QObject* object, const char* className)
{
    if (!object)
        return false;
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

QWidget* Window::firstWindowOfClasses(const QList<QByteArray>& classNames)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        for (const QByteArray& name : classNames) {
            if (inheritsClassNamed(window, name.constData()))
                return window;
        }
    }
    return nullptr;
}

} // namespace platform
