#pragma once

#include "app/statusitem/ZVSICommonItem.h"

// The week number in a small rounded frame. Redraws on the first tick of each minute only.
class ZVSIWeeks : public ZVSICommonItem {
    Q_OBJECT
public:
    explicit ZVSIWeeks(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(26, menubarHeight); }
    void updateComplication() override;
    QString accessibilityLabel() const override { return m_week; }
    QString week() const { return m_week; }
    QRectF titleTextRect() const { return m_titleTextRect; }

protected:
    void dateProcessing() override;
    void drawItem(QPainter& painter) const override;

private:
    QImage updateImage() const;

    QString m_week;
    QRectF m_titleTextRect;
};
