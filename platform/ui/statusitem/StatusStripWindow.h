#pragma once

#include <QPointer>
#include <QWidget>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_content;
};

} // namespace platform
