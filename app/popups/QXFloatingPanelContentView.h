#pragma once

#include "app/interfacekit/views/QXView.h"

#include <QPainterPath>

// The content of a pop-up panel: a body with curved corners and a pointer toward the view the
// pop-up belongs to. Everything outside body and pointer stays transparent.
class QXFloatingPanelContentView : public QXView {
    Q_OBJECT
public:
    explicit QXFloatingPanelContentView(QWidget* parent = nullptr);

    float borderRadius() const { return m_borderRadius; }
    int pointerSide() const { return m_pointerSide; }
    void setPointerSide(int side);
    float pointerPrecentage() const { return m_pointerPrecentage; }
    // Outside 0 to 1: no pointer; otherwise kept within 0.05 to 0.95.
    void setPointerPrecentage(double fraction);
    void updatePath();
    const QPainterPath& path() const { return m_path; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath m_path;
    float m_borderRadius = 10;
    int m_pointerSide = 2;
    float m_pointerPrecentage = 0.5f;
};
