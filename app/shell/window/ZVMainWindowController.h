#pragma once

#include "app/core/support/ZVSettingsKeys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <functional>
#include <optional>

class ZVMainWindow;
class ZVTemporaryMessage;

// Owns the main window and decides how it lives by the window mode:
//   0  a frameless window under the status item (above it with a bottom panel), closed when the
//      program loses activation unless floating on top;
//   1  the same with a title bar, left where the user puts it;
//   2  an ordinary window;
//   3  an ordinary window without the status item.
// Saves the frame of the decorated modes in the settings, y-up, and restores it.
class ZVMainWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* frameKey = ZVSettingsKeys::extraWindowFrame;

    // The screens as the placement sees them, y-up.
    struct ScreenInfo {
        QRectF screen;
        QRectF available;
        double primaryBottom = 0; // y-down bottom edge of the primary screen
        int screenCount = 1; // screens connected
    };

    explicit ZVMainWindowController(QObject* parent = nullptr);
    ~ZVMainWindowController() override;

    // Where the status item is (y-down global); nothing when it has no place on a screen.
    void setItemFrameProvider(std::function<std::optional<QRect>()> provider)
    {
        m_itemFrame = std::move(provider);
    }
    // Which screen an item frame (y-down) is on; tests install fixed screens.
    void setScreenProvider(std::function<ScreenInfo(const std::optional<QRect>&)> provider)
    {
        m_screens = std::move(provider);
    }
    void setStatusItemHiddenHandler(std::function<void(bool)> handler)
    {
        m_setItemHidden = std::move(handler);
    }
    void setHighlightHandler(std::function<void(bool)> handler) { m_setHighlighted = std::move(handler); }

    // Builds the window in the stored mode and restores its frame; before this, requests do nothing.
    void completeInit();
    bool isCompleteInit() const { return m_isCompleteInit; }
    ZVMainWindow* window() const { return m_window; }
    ZVTemporaryMessage* temporaryMessage() const { return m_message; }

    int detachWindowMode() const { return m_mode; }
    void setDetachWindowMode(int mode);
    bool isFloatingOnTop() const { return m_isFloatingOnTop; }
    void setIsFloatingOnTop(bool floating);

    bool isVisibleInAllSpace() const { return m_isVisibleInAllSpace; }
    void setIsVisibleInAllSpace(bool visible);
    qint64 windowTransparency() const { return m_windowTransparency; }
    void setWindowTransparency(qint64 transparency);

    void openWindow();
    void closeWindow();
    void closeWindowAnimated();
    // A click on the status item: closes a shown attached window, else brings the window up.
    void toggleWindow();
    // The program lost activation: attached windows close unless floating.
    void applicationDidResignActive();

    // The detached window's frame kept in the settings (y-up); none before one was saved.
    static std::optional<QRectF> savedFrame();
    // The screen of the status item and the item's frame (y-up; none when not known).
    std::pair<ScreenInfo, std::optional<QRectF>> itemPlace() const;
    // The height the attached window has under (or above) its item.
    int attachedRoom() const;
    // The most height the window has in its mode: the attached window's room; none in the other
    // modes (the screen's usable height).
    std::optional<int> heightLimit() const;
    // The attached frame for the window's current size (y-down global).
    QRect attachedGeometry() const;

private:
    void updateWindowUIForMode(bool keepShown);
    void endPlannedTime();
    void windowDidResize();
    void applyWorkspaceHint();
    double windowOpacity() const;
    void windowWillClose();
    void saveWindowPosition();
    void restoreWindowPosition();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<ZVMainWindow> m_window;
    ZVTemporaryMessage* m_message = nullptr;
    int m_mode = -1;
    bool m_isFloatingOnTop = false;
    bool m_isVisibleInAllSpace = false;
    qint64 m_windowTransparency = 0;
    bool m_isCompleteInit = false;
    bool m_isApplyingMode = false;
    QElapsedTimer m_closedByDeactivation;
    std::function<std::optional<QRect>()> m_itemFrame;
    std::function<ScreenInfo(const std::optional<QRect>&)> m_screens;
    std::function<void(bool)> m_setItemHidden;
    std::function<void(bool)> m_setHighlighted;
};
