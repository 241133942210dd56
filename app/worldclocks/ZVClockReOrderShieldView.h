#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

// A transparent sheet over a list's scroll view that holds the row being dragged and clips it to
// the list. Presses that land on it belong to the list under it, so it passes them on; it refers
// to that list through a guarded pointer, and a press after the list is gone reaches nothing.
class ZVClockReOrderShieldView : public QXViewLight {
    Q_OBJECT
public:
    explicit ZVClockReOrderShieldView(QWidget* parent = nullptr);

    platform::View* underView() const { return m_underView; }
    void setUnderView(platform::View* view) { m_underView = view; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pass(QMouseEvent* event);
    QPointer<platform::View> m_underView;
};
