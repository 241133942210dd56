#pragma once

#include "app/interfacekit/buttons/QXButton.h"

class QXAboutButtonLayer;

// The round icon button of the about view: a mark (social network, maker or store, chosen by the
// tag 200-203) in white on a circle that lightens under the pointer. Its links go through the
// link allow-list.
class QXAboutButton : public QXButton {
    Q_OBJECT
public:
    static QColor restColor() { return QColor(86, 97, 115); }
    static QColor hoverColor() { return QColor(123, 137, 160); }

    explicit QXAboutButton(QWidget* parent = nullptr);
    void initControl() override;
    void layout() override;
    // No spoken label of its own: the about view names the buttons.
    QString qxDescription() const override { return QString(); }

    QXAboutButtonLayer* circleLayer() const { return m_circleLayer; }
    QXAboutButtonLayer* socialLayer() const { return m_socialLayer; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void qxlayout();
    QXAboutButtonLayer* m_circleLayer = nullptr; // owned by the button's layer
    QXAboutButtonLayer* m_socialLayer = nullptr; // owned by the button's layer
};
