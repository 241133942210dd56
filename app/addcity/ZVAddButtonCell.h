#pragma once

#include "app/interfacekit/buttons/QXButton.h"

// The add button of the add-city panel: a plus sign, dimmed while disabled, on a small rounded
// bezel that darkens or lightens while pressed.
class ZVAddButtonCell : public QXButton {
    Q_OBJECT
public:
    explicit ZVAddButtonCell(QWidget* parent = nullptr);

protected:
    void drawBezel(QPainter& painter, const QRectF& rect) override;
    void drawContent(QPainter& painter, const QRectF& rect) override;
    void enabledDidChange() override;
};
