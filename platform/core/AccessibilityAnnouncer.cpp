#include "platform/core/AccessibilityAnnouncer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QWindow>
#include <QtGlobal>

namespace platform {

namespace {

AccessibilityAnnouncer::Sink& sink()
{
    static AccessibilityAnnouncer::Sink instance;
    return instance;
}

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
    // This Qt has no event that carries the text, so the reader is only alerted on the window.
    Q_UNUSED(text);
    Q_UNUSED(priority);
    QAccessibleEvent event(window, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
#endif
}

void AccessibilityAnnouncer::setSink(Sink newSink)
{
    sink() = std::move(newSink);
}

} // namespace platform
