#include "platform/ui/Window.h"

#include "platform/ui/View.h"

#include <QScreen>

namespace platform {

namespace {
// The windows of this kind alive, oldest first. Layers ask for the first window of a kind each time
// one is made; the application's list of top-level widgets is built from every widget there is,
// which made building a list of many views quadratic.
QList<Window*>& liveWindows()
{
    static QList<Window*> windows;
    return windows;
}
} // namespace

Window::Window(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    liveWindows().append(this);
}

Window::~Window()
{
    liveWindows().removeOne(this);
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
    for (Window* window : std::as_const(liveWindows())) {
        if (!window->isWindow())
            continue;
        for (const QByteArray& name : classNames) {
            if (inheritsClassNamed(window, name.constData()))
                return window;
        }
    }
    return nullptr;
}

} // namespace platform
