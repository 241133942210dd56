#pragma once

#include <QAbstractButton>

// The Cancel button of a break shield: a ring holding a cross under the title "Cancel". Pressed
// with the pointer, or with Space or Return once it has the keyboard focus.
class ZVTakeBreakShieldButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ZVTakeBreakShieldButton(QWidget* parent = nullptr);

    bool isForcedDark() const { return m_isForcedDark; }
    void setIsForcedDark(bool value);
    QColor textColor() const;
    QSize sizeHint() const override { return QSize(120, 60); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_isForcedDark = false;
};
