#include "platform/core/AccessibilityAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGlobal>
#include <deque>

namespace platform {

namespace {

AccessibilityAnnouncer::Sink& sink()
{
    static AccessibilityAnnouncer::Sink instance;
    return instance;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Where Qt has no announcement event, each text goes out as a notification of the window that
// shows: screen readers speak a notification as it appears.
class Notification final : public QAccessibleObject {
public:
    Notification(QObject* carrier, QWindow* window, const QString& text)
        : QAccessibleObject(carrier)
        , m_window(window)
        , m_text(text)
    {
    }
    QAccessibleInterface* parent() const override
    {
        return m_window ? QAccessible::queryAccessibleInterface(m_window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override
    {
        return m_window ? QRect(m_window->geometry().topLeft(), QSize(1, 1)) : QRect();
    }

private:
    QPointer<QWindow> m_window;
    QString m_text;
};

void showNotification(QWindow* window, const QString& text)
{
    // A reader asks for the text after the event: the last few notifications stay to answer.
    // Each lives as long as the object that carries it (the accessibility framework deletes it
    // with that object), and the application owns the carriers.
    static std::deque<QPointer<QObject>> carriers;
    auto* carrier = new QObject(QCoreApplication::instance());
    auto* shown = new Notification(carrier, window, text);
    QAccessible::registerAccessibleInterface(shown);
    QAccessibleEvent event(shown, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
    carriers.emplace_back(carrier);
    while (carriers.size() > 8) {
        delete carriers.front().data();
        carriers.pop_front();
    }
}
#endif

} // namespace

void AccessibilityAnnouncer::announce(const QString& text, int priority)
{
    if (sink()) {
        sink()(text, priority);
        return;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QAccessible::isActive())
        return;
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    event.setPoliteness(priority >= highPriority ? QAccessible::AnnouncementPoliteness::Assertive
                                                 : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(priority);
    showNotification(window, text);
#endif
}

void AccessibilityAnnouncer::setSink(Sink newSink)
{
    sink() = std::move(newSink);
}

} // namespace platform
