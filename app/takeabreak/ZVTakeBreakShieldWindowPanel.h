#pragma once

#include <QWidget>

class QTimer;

// A borderless window covering one screen during a break. The window manager does not place it,
// so it stays above every window it places: the program's own, other programs' (also those kept
// above others) and the desktop's panels; a window placed above it later is covered again within
// a second. A screen locker, which the window manager does not place either, still goes above it.
// It takes no keyboard or pointer grab: the desktop's own ways out keep working. Its frame is set
// once: later screen changes do not move it.
class ZVTakeBreakShieldWindowPanel : public QWidget {
    Q_OBJECT
public:
    ZVTakeBreakShieldWindowPanel(const QRect& screenFrame, const QColor& background);

    // The view filling the panel (a quotes view or a world-map view).
    QWidget* contentView() const { return m_content; }
    void setContentView(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void keepOnTop();

    QWidget* m_content = nullptr;
    QTimer* m_onTop = nullptr;
};
