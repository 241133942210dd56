#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "platform/ui/WindowNotices.h"

#include <QPointer>

// The strip along the top of the compact window. It moves up out of the way in full screen and in
// the menu-bar look, and a double click on it zooms or minimises the window as the double-click
// setting says. Main thread.
class QXViewCompactContainerTop : public QXViewLight {
    Q_OBJECT
public:
    static constexpr const char* windowWillEnterFullScreenNotice = platform::windownotice::willEnterFullScreen;
    static constexpr const char* windowWillExitFullScreenNotice = platform::windownotice::willExitFullScreen;
    // What a double click on a window's top does: "Maximize", "Minimize" or anything else (nothing).
    // Read from the program's settings; when unset, the usual desktop behaviour, "Maximize".
    static constexpr const char* actionOnDoubleClickKey = "AppleActionOnDoubleClick";
    static constexpr double hiddenOffset = -16;
    static constexpr double menuBarAnimationDuration = 0.25;

    explicit QXViewCompactContainerTop(QWidget* parent = nullptr);
    ~QXViewCompactContainerTop() override;

    // Registers the observations; they last as long as the strip.
    void awakeFromNib();
    platform::LayoutConstraint* topConstraint() const { return m_topConstraint; }
    void setTopConstraint(platform::LayoutConstraint* constraint) { m_topConstraint = constraint; }
    static QString actionOnDoubleClick();

    void notificationGoFullScreen();
    void notificationExitFullScreen();
    void notificationGoMenuBarMode();
    void notificationExitMenuBarMode();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void moveTop(double constant, bool animated);
    QPointer<platform::LayoutConstraint> m_topConstraint;
    bool m_isDoubleClick = false;
};
