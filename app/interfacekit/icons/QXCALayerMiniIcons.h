#pragma once

#include "app/interfacekit/layers/QXShapeLayer.h"

// A shape layer showing one mini icon scaled to its bounds (mirrored on request), filled with a
// colour that follows the window colour through the settings binding.
class QXCALayerMiniIcons : public QXShapeLayer {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    explicit QXCALayerMiniIcons(QObject* parent = nullptr);
    ~QXCALayerMiniIcons() override;

    qint32 iconPath() const { return m_iconPath; }
    // Stores the id; an id without icon keeps the path already shown.
    void setIconPath(qint32 iconId);
    bool isHorizontalFlipped() const { return m_isHorizontalFlipped; }
    void setIsHorizontalFlipped(bool flipped);
    QColor pathColor() const { return m_pathColor; }
    void setPathColor(const QColor& color);
    qint64 windowColor() const { return m_windowColor; }
    virtual void setWindowColor(qint64 windowColor);
    // Rebuilds the path at the current bounds; owners call it after changing the bounds (the
    // platform layer has no layout pass of its own).
    void layoutSublayers();
    // Sets the frame and lays the icon out at the new size.
    void setIconFrame(const QRectF& frame);

signals:
    void windowColorChanged(qint64 windowColor);

protected:
    // For subclasses that run their own colour choice once their construction is complete.
    void applyWindowColor() { setWindowColor(m_windowColor); }

private:
    qint32 m_iconPath = -1;
    bool m_isHorizontalFlipped = false;
    qint64 m_windowColor = 0;
    QColor m_pathColor;
};
