#pragma once

#include "app/interfacekit/layers/QXShapeLayer.h"

#include <QColor>
#include <QPointer>

namespace platform {
class GradientLayer;
}

// The time a dial shows, in the calendar of its clock.
struct QXClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool isDay() const { return hour >= 6 && hour <= 17; }
    bool operator==(const QXClockTime&) const = default;
};

// The host of the dial layers: every sublayer covers it, centred on whole points.
class QXClockLayer : public platform::Layer {
    Q_OBJECT
public:
    explicit QXClockLayer(QObject* parent = nullptr);
    QRectF oldBounds() const { return m_oldBounds; }
    void resetOldBounds() { m_oldBounds = QRectF(); }
    void layoutSublayers();

private:
    QRectF m_oldBounds;
};

// One part of the dial, designed on a canvas of 100 units (y up, centre (50, 50), dial radius 40)
// and scaled to the layer's width.
class QXClockCommonSublayer : public QXShapeLayer {
    Q_OBJECT
public:
    explicit QXClockCommonSublayer(QObject* parent = nullptr);
    static constexpr float canvas_width = 100.0f;
    static constexpr float background_padding = 10.0f;
    float scale() const { return m_scale; }
    const QXClockTime& dateComponents() const { return m_dateComponents; }
    virtual void setDateComponents(const QXClockTime& time) { m_dateComponents = time; }
    // Whether what the part shows changes within a minute; the others follow the hour and minute.
    virtual bool followsSeconds() const { return false; }
    void setLayerBounds(const QRectF& bounds);
    virtual void updateShape() { }
    void shapeColor(const QColor& color);
    // The dial disc in points.
    QRectF discRect() const;

protected:
    QXClockTime m_dateComponents;

private:
    float m_scale = 0.0f;
};

// Dial discs, filled by day and by night.
class QXClockDiscLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    QXClockDiscLayer(QColor day, QColor night, QObject* parent = nullptr);
    void setDateComponents(const QXClockTime& time) override;
    void updateShape() override;

private:
    QColor m_day;
    QColor m_night;
};

class QXClockBackgroundLayer : public QXClockDiscLayer {
    Q_OBJECT
public:
    explicit QXClockBackgroundLayer(QObject* parent = nullptr);
};

class QXClockiOSBackgroundLayer : public QXClockDiscLayer {
    Q_OBJECT
public:
    explicit QXClockiOSBackgroundLayer(QObject* parent = nullptr);
};

class QXClockHourBackgroundLayer : public QXClockDiscLayer {
    Q_OBJECT
public:
    explicit QXClockHourBackgroundLayer(QObject* parent = nullptr);
};

// The ring of numerals 1 to 12; redrawn only when its digit colour changes.
class QXClockDigitsCommonLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    QXClockDigitsCommonLayer(bool isPhoneStyle, QObject* parent = nullptr);
    void setDateComponents(const QXClockTime& time) override;
    void updateShape() override { setNeedsDisplay(); }
    QColor digitColor() const { return m_digitColor; }
    QColor clBackgroundColor() const { return m_clBackgroundColor; }
    QFont digitFont() const;
    // Where numeral n is drawn, in the layer's coordinates (y up).
    QRectF numeralRect(int n) const;

protected:
    void drawInContext(QPainter& painter) override;
    bool drawsContent() const override { return true; }

private:
    bool m_isPhoneStyle;
    QColor m_digitColor;
    QColor m_clBackgroundColor;
};

class QXClockDigitsLayer : public QXClockDigitsCommonLayer {
    Q_OBJECT
public:
    explicit QXClockDigitsLayer(QObject* parent = nullptr)
        : QXClockDigitsCommonLayer(false, parent)
    {
    }
};

class QXClockiOSDigitsLayer : public QXClockDigitsCommonLayer {
    Q_OBJECT
public:
    explicit QXClockiOSDigitsLayer(QObject* parent = nullptr)
        : QXClockDigitsCommonLayer(true, parent)
    {
    }
};

// The bezel ring, with a shadow and a top-to-bottom gradient.
class QXClockCoverLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    struct Style {
        double shadowAlpha;
        double shadowOpacity;
        QColor fill;
        QColor top;
        QColor bottom;
    };
    QXClockCoverLayer(const Style& style, QObject* parent = nullptr);
    void updateShape() override;

private:
    Style m_style;
    QPointer<platform::GradientLayer> m_gradientL;
};

class QXClockTopCoverLayer : public QXClockCoverLayer {
    Q_OBJECT
public:
    explicit QXClockTopCoverLayer(QObject* parent = nullptr);
};

class QXClockHourTopCoverLayer : public QXClockCoverLayer {
    Q_OBJECT
public:
    explicit QXClockHourTopCoverLayer(QObject* parent = nullptr);
};

// The red centre cap.
class QXClockTopLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    using QXClockCommonSublayer::QXClockCommonSublayer;
    void updateShape() override;
};

// The land of the day/night world-map dial, grey by day and light grey by night.
class QXClockHourWorldMapLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    using QXClockCommonSublayer::QXClockCommonSublayer;
    void setDateComponents(const QXClockTime& time) override;
    void updateShape() override;
    // The continents in a 100 x 100 box, y up, inside the dial disc.
    static QPainterPath bezierPathWorldMap();
};

// A hand: turns to the whole-degree angle of the time shown.
class QXClockHandsLayer : public QXClockCommonSublayer {
    Q_OBJECT
public:
    QXClockHandsLayer(double width, double heightBelowRadius, bool isSecondLayer, QObject* parent = nullptr);
    float angle() const { return m_angle; }
    void setAngle(float angle);
    bool isSecondLayer() const { return m_isSecondLayer; }
    void updateShape() override { addShape(); }
    void addShape();
    void setDateComponents(const QXClockTime& time) override;
    virtual float angleForTime(const QXClockTime& time) const = 0;
    int transformCount() const { return m_transformCount; }

protected:
    // A hand is its path: a tick repaints the strip it sweeps, not the whole face.
    bool showsOnlyContent() const override { return true; }

private:
    double m_width;
    double m_heightBelowRadius;
    bool m_isSecondLayer;
    float m_angle = 0.0f;
    int m_transformCount = 0;
};

class QXClockHourHandLayer : public QXClockHandsLayer {
    Q_OBJECT
public:
    explicit QXClockHourHandLayer(QObject* parent = nullptr)
        : QXClockHandsLayer(3, 20, false, parent)
    {
    }
    float angleForTime(const QXClockTime& time) const override
    {
        return (time.hour % 12) * 30.0f + time.minute / 2.0f;
    }
};

class QXClockMinuteHandLayer : public QXClockHandsLayer {
    Q_OBJECT
public:
    explicit QXClockMinuteHandLayer(QObject* parent = nullptr)
        : QXClockHandsLayer(3, 10, false, parent)
    {
    }
    bool followsSeconds() const override { return true; }
    float angleForTime(const QXClockTime& time) const override
    {
        return time.minute * 6.0f + time.second / 10.0f;
    }
};

class QXClockSecondHandLayer : public QXClockHandsLayer {
    Q_OBJECT
public:
    explicit QXClockSecondHandLayer(QObject* parent = nullptr)
        : QXClockHandsLayer(1.5, 5, true, parent)
    {
    }
    bool followsSeconds() const override { return true; }
    float angleForTime(const QXClockTime& time) const override { return time.second * 6.0f; }
};
