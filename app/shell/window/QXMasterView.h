#pragma once

#include <QWidget>

// The root view of the main window, under its menu bar: assistive technologies see it as the group
// "Zonavia Window". In the window hung from the status item (mode 0) it rounds the window's corners
// and clips everything it holds to them; the decorated modes keep the desktop's square frame.
class QXMasterView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 10;

    explicit QXMasterView(QWidget* parent = nullptr);

    int detachWindowMode() const { return m_mode; }
    void setDetachWindowMode(int mode);
    bool clipsToCorners() const { return m_mode == 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateClipping();
    int m_mode = -1;
};
