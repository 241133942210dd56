#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QWidget;

namespace platform {

// What happens to a top-level window that the views inside it follow, as notices on the default
// notification centre with the window as object. X11 tells a window about full screen only once it
// is there, so each "will" notice comes right before its "did".
namespace windownotice {
inline constexpr const char* willStartLiveResize = "QXWindowWillStartLiveResize";
inline constexpr const char* didEndLiveResize = "QXWindowDidEndLiveResize";
inline constexpr const char* willEnterFullScreen = "QXWindowWillEnterFullScreen";
inline constexpr const char* didEnterFullScreen = "QXWindowDidEnterFullScreen";
inline constexpr const char* willExitFullScreen = "QXWindowWillExitFullScreen";
inline constexpr const char* didExitFullScreen = "QXWindowDidExitFullScreen";
} // namespace windownotice

// Watches one window and posts its notices. A live resize is a run of resizes that the program
// did not ask for itself (the user dragging an edge), ended by a quiet spell.
class WindowNotices : public QObject {
    Q_OBJECT
public:
    static constexpr int kLiveResizeQuietMs = 300;

    explicit WindowNotices(QWidget* window);
    ~WindowNotices() override;

    // The program gives the window this size itself: reaching it starts no live resize.
    void expectSize(const QSize& size) { m_expected = size; }
    bool isLiveResizing() const { return m_isLiveResizing; }
    bool isFullScreen() const { return m_isFullScreen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void post(const char* name);
    void endLiveResize();

    QPointer<QWidget> m_window;
    QTimer m_quiet;
    QSize m_expected;
    bool m_isLiveResizing = false;
    bool m_isFullScreen = false;
};

} // namespace platform
