#pragma once

#include "app/interfacekit/buttons/QXButton.h"

class QXArrowButtonLayer;

// The arrow buttons beside the calendar's title: the previous week/month (facing left) and the
// next (facing right). They face the other way in a right-to-left interface.
class QXLeftArrowButton : public QXButton {
    Q_OBJECT
public:
    explicit QXLeftArrowButton(bool facingLeft = true, QWidget* parent = nullptr);
    void initControl() override;
    void layout() override;
    bool isFacingLeft() const { return m_facingLeft; }
    QString qxDescription() const override;
    QSize sizeHint() const override { return QSize(22, 22); }

private:
    bool m_facingLeft = true;
    QXArrowButtonLayer* m_arrow = nullptr; // owned by the button's layer
};
