#pragma once

#include <QWidget>

// A borderless window covering one screen during a break. It stays above normal windows (a screen
// locker still goes above it) and takes no keyboard or pointer grab: the desktop's own ways out
// keep working. Its frame is set once: later screen changes do not move it.
class ZVTakeBreakShieldWindowPanel : public QWidget {
    Q_OBJECT
public:
    ZVTakeBreakShieldWindowPanel(const QRect& screenFrame, const QColor& background);

    // The view filling the panel (a quotes view or a world-map view).
    QWidget* contentView() const { return m_content; }
    void setContentView(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content = nullptr;
};
