/*
 * Turns the resize and state events of one watched window into notices. The first unexpected
 * resize of a visible window outside full screen posts the start, and the quiet timer's timeout
 * posts the end. Full-screen changes are posted directly from the event filter.
 */
#include "platform/ui/WindowNotices.h"

#include "platform/core/NotificationCenter.h"

#include <QResizeEvent>
#include <QWidget>

namespace platform {

WindowNotices::WindowNotices(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kLiveResizeQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &WindowNotices::endLiveResize);
    if (window) {
        // Taken as the starting point, so a window already in full screen causes no notice.
        m_isFullScreen = window->isFullScreen();
        window->installEventFilter(this);
    }
}

WindowNotices::~WindowNotices()
{
    // A window that goes mid-resize leaves no one waiting for the end.
    if (m_isLiveResizing)
        post(windownotice::didEndLiveResize);
}

bool WindowNotices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && m_window->isVisible()) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (m_isLiveResizing) {
            // Each further resize restarts the 300 ms wait: resizes at 0, 200 and 400 ms end the
            // live resize at about 700 ms.
            m_quiet.start();
        } else if (size != m_expected && !m_isFullScreen) {
            m_isLiveResizing = true;
            post(windownotice::willStartLiveResize);
            m_quiet.start();
        }
    } else if (event->type() == QEvent::WindowStateChange) {
        const bool fullScreen = m_window->isFullScreen();
        // State changes also come for minimizing and maximizing; the comparison lets only a real
        // full-screen change through.
        if (fullScreen != m_isFullScreen) {
            m_isFullScreen = fullScreen;
            post(fullScreen ? windownotice::willEnterFullScreen : windownotice::willExitFullScreen);
            post(fullScreen ? windownotice::didEnterFullScreen : windownotice::didExitFullScreen);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowNotices::endLiveResize()
{
    if (!m_isLiveResizing)
        return;
    m_isLiveResizing = false;
    post(windownotice::didEndLiveResize);
}

void WindowNotices::post(const char* name)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), m_window.data());
}

} // namespace platform
