#pragma once

#include "app/popups/KVFloatingPanelWindow.h"
#include "app/popups/QXFloatingPanelContentView.h"
#include "app/popups/QXFloatingPanelGeometry.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>

// One open pop-up: builds its window around the hosted view, places it beside the main window or
// under the asking view (kept on the screen's visible area), follows the window and the view while
// open, hands the main window's key presses to it, and fades it out on close.
class QXFloatingPanelController : public QObject {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.15;

    // The desktop as the placement sees it: the visible frame of the calling window's screen, y-up,
    // and the y-down bottom edge of the primary screen that y-up is measured from.
    struct Screen {
        QRectF visible;
        double primaryBottom = 0;
    };
    using ScreenProvider = std::function<Screen(const QWidget* window)>;
    static void setScreenProvider(ScreenProvider provider);

    // Builds and shows the panel for `content` next to `sender`, the pointer on `edge` (0 left,
    // 1 bottom, 2 right, 3 top) unless the screen makes it change side.
    QXFloatingPanelController(platform::View* content, QWidget* sender, int edge, QObject* parent = nullptr);
    ~QXFloatingPanelController() override;

    void positionPanel();
    void showPanel();
    // Closes the panel: at once when the flag is set, else fading out over 0.15 seconds.
    void closeFloatingPanelAnimated(bool immediately);
    void closeFloatingPanelNoAnim();

    QWidget* callingWindow() const { return m_callingWindow; }
    QWidget* senderView() const { return m_sender; }
    KVFloatingPanelWindow* panel() const { return m_panel; }
    QXFloatingPanelContentView* panelContentView() const { return m_contentView; }
    // The last placement, y-up.
    const qxfloatingpanel::PositionResult& lastPosition() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerNotification();
    void removeNotification();

    QPointer<KVFloatingPanelWindow> m_panel;
    QPointer<QXFloatingPanelContentView> m_contentView;
    QPointer<platform::View> m_hosted;
    QPointer<QWidget> m_sender;
    QPointer<QWidget> m_callingWindow;
    QList<QPointer<QWidget>> m_followed;
    QSizeF m_hostedSize;
    int m_edge = 2;
    qxfloatingpanel::PositionResult m_last;
    bool m_registered = false;
};
