#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

namespace platform {

// The small frameless window that shows the status item's own content when no panel host is
// there: at the top right of the primary screen, above other windows, as wide as its content.
class StatusStripWindow final : public QWidget {
    Q_OBJECT
public:
    explicit StatusStripWindow(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Moves the window to the top right of the primary screen (kept as it is without a screen).
    void placeAtTopRight();
    // Where the user last put the window; used while it lies on a screen, else the top right.
    void setRememberedPosition(const std::optional<QPoint>& position);

signals:
    // The user moved the window (a drag with the middle button) to this position.
    void moved(const QPoint& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    std::optional<QPoint> m_remembered;
    std::optional<QPoint> m_grabOffset;
};

} // namespace platform
