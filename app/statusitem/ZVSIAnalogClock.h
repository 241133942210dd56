#pragma once

#include "app/statusitem/ZVSICommonItem.h"

// A small dial with hour and minute hands; the hands move once a minute whatever the display options.
class ZVSIAnalogClock : public ZVSICommonItem {
    Q_OBJECT
public:
    explicit ZVSIAnalogClock(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(28, menubarHeight); }
    void updateComplication() override;
    QString accessibilityLabel() const override;

    float hour() const { return m_hour; }
    float minutes() const { return m_minutes; }
    QRectF outerRect() const;
    QImage updateImage() const;

protected:
    void dateProcessing() override;
    void drawItem(QPainter& painter) const override;

private:
    float m_hour = 0;
    float m_minutes = 0;
};
