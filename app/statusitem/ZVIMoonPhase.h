#pragma once

#include "app/statusitem/ZVSICommonItem.h"

// The phase of the moon as a small disc: an outline ring with the lit part filled inside it,
// mirrored for the southern hemisphere on request. Redraws at most every 15 minutes from the tick.
class ZVIMoonPhase : public ZVSICommonItem {
    Q_OBJECT
public:
    explicit ZVIMoonPhase(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(26, menubarHeight); }
    void updateComplication() override;
    QString accessibilityLabel() const override { return toolTip(); }

    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    bool isSouthern() const { return m_isSouthern; }
    void setIsSouthern(bool southern) { m_isSouthern = southern; }
    bool isWaxing() const { return m_isWaxing; }
    void setIsWaxing(bool waxing) { m_isWaxing = waxing; }

    QRectF outerRect() const;
    QRectF innerRect() const { return outerRect().adjusted(1, 1, -1, -1); }
    // The terminator step: -1 new, 0 half, 1 full, in tenths.
    static float terminatorStep(float progress);
    // The width of the terminator ellipse for a progress.
    double terminatorWidth(float progress) const;
    QImage updateImage() const;

protected:
    void dateProcessing() override;
    void drawItem(QPainter& painter) const override;

private:
    float m_progress = 0;
    bool m_isSouthern = false;
    bool m_isWaxing = false;
};
