#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QXMasterView;
class ZVGearMenu;
class ZVResponsiveView;
class ZVGearButton;
namespace platform {
class WindowNotices;
}

// The main window: the gear button over the responsive content. Escape first closes what is open
// inside the window (delete mode, full screen, the go-to-date panel) and only then the window.
class ZVMainWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZVMainWindow(QWidget* parent = nullptr);

    QXMasterView* masterView() const { return m_master; }
    ZVResponsiveView* responsiveView() const { return m_content; }
    // Before the window shows: its content takes the layout for the window's width, with its
    // panels built, so that the window shows at the height of what it holds.
    void prepareToShow();
    ZVGearMenu* gearMenu() const { return m_gear; }
    ZVGearButton* gearButton() const { return m_gearButton; }

    // What the last step of Escape does (the controller's animated close).
    void setCloseHandler(std::function<void()> handler) { m_close = std::move(handler); }
    // Escape: runs the first rule that applies.
    void cancelOperation();
    // Fills the window with its colour setting and redraws the gear in the matching label colour.
    void updateWindowColors();
    // The compact layout is as tall as its panels want, the large one as the user makes it; both
    // at most as tall as the usable height of the window's screen, or the height limit when one
    // is set.
    void fitContent();
    // The most height the window has where it is placed (the attached window under its item);
    // none: the screen's usable height.
    void setHeightLimit(std::optional<int> limit) { m_heightLimit = limit; }
    // The height of a frame brought back from the settings, which the large layout takes when it
    // is first in place (the compact one keeps the height of its panels).
    void setRestoredHeight(int height) { m_restoredHeight = height; }
    // The window mode, for the master view's corners; the window fits its content again, since
    // the menu bar comes or goes with the mode.
    void setDetachWindowMode(int mode);
    platform::WindowNotices* notices() const { return m_notices; }

    static constexpr int kMinContentHeight = 44;

signals:
    void moved();
    void resized();
    void activationChanged(bool active);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueFitContent();
    void placeGearButton();
    // The height the window adds to its panels: the gear strip, the margins and the menu bar.
    int chromeHeight() const;

    QXMasterView* m_master = nullptr;
    ZVResponsiveView* m_content = nullptr;
    ZVGearMenu* m_gear = nullptr;
    ZVGearButton* m_gearButton = nullptr;
    std::function<void()> m_close;
    platform::WindowNotices* m_notices = nullptr;
    bool m_fitQueued = false;
    std::optional<int> m_heightLimit;
    std::optional<int> m_restoredHeight;
};
