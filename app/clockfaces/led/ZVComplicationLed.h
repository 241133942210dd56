#pragma once

#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"
#include "app/core/worldclocks/LedStatus.h"
#include "app/interfacekit/layers/QXShapeLayer.h"

#include <QPointer>

// The outline of a business-hours light.
enum LedShape : qint32 { LedShapeCircle = 0, LedShapeTriangle = 1, LedShapeRoundedSquare = 2 };

// The light's shape layer: a circle, or one shape per state while the user asked for
// differentiation without colour.
class ZVComplicationLedLayer : public QXShapeLayer {
    Q_OBJECT
    Q_PROPERTY(
        qint64 differentiateWithoutColor READ differentiateWithoutColor WRITE setDifferentiateWithoutColor)
public:
    explicit ZVComplicationLedLayer(QObject* parent = nullptr);
    qint32 ledcolor() const { return m_ledcolor; }
    void setLedcolor(qint32 status);
    qint32 ledShape() const { return m_ledShape; }
    void setLedShape(qint32 shape);
    qint32 currentShape() const { return m_currentShape; }
    qint64 differentiateWithoutColor() const { return m_differentiateWithoutColor; }
    void setDifferentiateWithoutColor(qint64 value);
    void updateShape();
    void setLedFrame(const QRectF& frame);
    void removeCustomControl();

private:
    qint32 m_currentShape = 3;
    qint32 m_ledShape = LedShapeCircle;
    qint32 m_ledcolor = LedStatus::Unknown;
    qint64 m_differentiateWithoutColor = 0;
};

// The business-hours light of a clock: green within business hours, amber outside them, red in
// do-not-disturb time; nothing while the state is unknown.
class ZVComplicationLed : public QXComplicationCommonNoTextLayer {
    Q_OBJECT
public:
    explicit ZVComplicationLed(QWidget* parent = nullptr);
    ~ZVComplicationLed() override;

    qint32 ledcolor() const { return m_ledcolor; }
    void setLedcolor(qint32 status);
    bool isStatic() const { return m_isStatic; }
    void setIsStatic(bool value);
    ZVComplicationLedLayer* ledLayer() const { return m_ledLayer; }

    void updateView() override;
    void updateComplication() override;
    void refreshLayer() override;
    void resizeSubLayer() override { updateIconLayer(); }
    void removeCustomControl() override;
    void removeCustomControlLayer();
    QString qxDescription() const override;
    void updateIconLayer();

private:
    QPointer<ZVComplicationLedLayer> m_ledLayer;
    bool m_isStatic = false;
    qint32 m_ledcolor = LedStatus::Unknown;
};

// The selection marker behind a row: the tint colour while its clock is selected.
class ZVComplicationSelection : public QXComplicationCommonNoTextLayer {
    Q_OBJECT
public:
    explicit ZVComplicationSelection(QWidget* parent = nullptr);
    void forceUpdateComplication() override;
    void setWindowColor(qint64 windowColor) override;
    void setClock(const ZVShownClock& clock) override;
    void removeCustomControl() override;
};
