#pragma once

#include "app/interfacekit/icons/QXCALayerMiniIcons.h"
#include "app/interfacekit/layers/QXShapeLayer.h"

// The icon layers the shape buttons host.

// The arrow of the arrow buttons: mini icon 14 points right as drawn; facing left mirrors it.
class QXArrowButtonLayer : public QXCALayerMiniIcons {
    Q_OBJECT
public:
    explicit QXArrowButtonLayer(QObject* parent = nullptr);
    bool isFacingLeft() const { return m_isFacingLeft; }
    void setIsFacingLeft(bool facingLeft);
    bool isLargeButton() const { return m_isLargeButton; }
    void setIsLargeButton(bool large) { m_isLargeButton = large; }

private:
    bool m_isFacingLeft = false;
    bool m_isLargeButton = false;
};

// The calendar's open/close chevron, turned by how far the calendar is collapsed.
class QXOpenCloseButtonLayer : public QXCALayerMiniIcons {
    Q_OBJECT
public:
    explicit QXOpenCloseButtonLayer(QObject* parent = nullptr);
    float collapsingPercentage() const { return m_collapsingPercentage; }
    void setCollapsingPercentage(float percentage);
    // Degrees; 0 collapsed points the chevron at 90, fully open at 0 (180 right-to-left).
    float arrowRotation() const { return m_arrowRotation; }
    void updateContentScale();

private:
    float m_collapsingPercentage = 0;
    float m_arrowRotation = 90;
};

// The three dots of the more-options button, at their design size, mirrored right-to-left.
class QXGearPrefButtonLayer : public QXShapeLayer {
    Q_OBJECT
public:
    explicit QXGearPrefButtonLayer(QObject* parent = nullptr);
    void updateShapePath();
};

// One mark of the about panel's buttons, scaled to the layer, with its own colour.
class QXAboutButtonLayer : public QXShapeLayer {
    Q_OBJECT
public:
    explicit QXAboutButtonLayer(QObject* parent = nullptr);
    qint32 iconPath() const { return m_iconPath; }
    void setIconPath(qint32 iconId);
    QColor pathColor() const { return m_pathColor; }
    void setPathColor(const QColor& color);
    bool isHorizontalFlipped() const { return m_isHorizontalFlipped; }
    void setIsHorizontalFlipped(bool flipped);
    void layoutSublayers() { setIconPath(m_iconPath); }

private:
    qint32 m_iconPath = -1;
    QColor m_pathColor;
    bool m_isHorizontalFlipped = false;
};

// The bin of the rows' delete button, drawn with its slots open (even-odd) and mirrored
// vertically at the stored scale.
class QXDeleteTrashLayer : public QXShapeLayer {
    Q_OBJECT
public:
    explicit QXDeleteTrashLayer(QObject* parent = nullptr);
    float scale() const { return m_scale; }
    // Only stored; the next setTrashBounds applies it.
    void setScale(float scale) { m_scale = scale; }
    void setTrashBounds(const QRectF& bounds);
    void updateTransform();

private:
    float m_scale = 1;
};
