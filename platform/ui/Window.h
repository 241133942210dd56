#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace platform {

class View;

// A top-level window whose content is a view tree: the content view fills the window and is the
// root of its constraint layout. Window kinds that other code recognises are subclasses, and they
// are recognised by class name through the meta-object chain, so a lookup needs no link to them.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Window() override;

    View* contentView() const { return m_contentView; }
    // The window takes the view (and owns it); the previous content view is deleted.
    void setContentView(View* view);
    // The backing scale factor of the window's screen; 0 when the window has no screen.
    double backingScaleFactor() const;

    // Whether the object's class is, or derives from, the class of that name.
    static bool inheritsClassNamed(const QObject* object, const char* className);
    // The first top-level window of this kind, in the order they were made, of one of the named
    // classes.
    static QWidget* firstWindowOfClasses(const QList<QByteArray>& classNames);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<View> m_contentView;
};

} // namespace platform
