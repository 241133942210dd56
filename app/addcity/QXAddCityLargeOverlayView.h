#pragma once

#include "app/interfacekit/views/QXView.h"

// Dims the large window under the open add-city panel and swallows every click, drag and scroll,
// so nothing behind the panel reacts while it is open.
class QXAddCityLargeOverlayView : public QXView {
    Q_OBJECT
public:
    explicit QXAddCityLargeOverlayView(QWidget* parent = nullptr);
    void setWindowColor(qint64 windowColor) override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
