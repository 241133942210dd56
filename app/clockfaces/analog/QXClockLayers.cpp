/*
 * Draws the parts of an analog dial, with shapes given in design units around a centre at (50,
 * 50). The clock layer hands its bounds to the parts, which derive a scale from the width and
 * rebuild their paths with it. The time comes separately: it picks day or night colours and turns
 * the hands without touching their paths. The y axis grows upwards, so twelve o'clock lies at the
 * larger y.
 */
#include "app/clockfaces/analog/QXClockLayers.h"

#include "app/clockfaces/analog/QXClockWorldMapData.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace {
QColor grey(double value)
{
    return QColor::fromRgbF(value, value, value, 1.0);
}
} // namespace

QXClockLayer::QXClockLayer(QObject* parent)
    : platform::Layer(parent)
{
    setAnchorPoint(QPointF(0, 0));
}

void QXClockLayer::layoutSublayers()
{
    // A zero width would give the parts a scale of 0. Equal bounds are skipped, so sublayers added
    // later need resetOldBounds first.
    if (bounds().width() == 0 || bounds() == m_oldBounds)
        return;
    m_oldBounds = bounds();
    // Rounded down to whole coordinates: a side of 121 has its centre at 60.5, which becomes 60.
    const QPointF centre(std::floor(bounds().center().x()), std::floor(bounds().center().y()));
    for (platform::Layer* sublayer : sublayers()) {
        // Parts go through setLayerBounds, which also renews their scale and shape; plain layers
        // only take the bounds.
        if (auto* part = qobject_cast<QXClockCommonSublayer*>(sublayer))
            part->setLayerBounds(bounds());
        else
            sublayer->setBounds(bounds());
        sublayer->setPosition(centre);
    }
}

QXClockCommonSublayer::QXClockCommonSublayer(QObject* parent)
    : QXShapeLayer(parent)
{
    setFillColor(Qt::transparent);
}

void QXClockCommonSublayer::setLayerBounds(const QRectF& bounds)
{
    if (bounds == this->bounds())
        return;
    setBounds(bounds);
    // The scale has to be set before updateShape, which multiplies its measures by it.
    m_scale = static_cast<float>(bounds.width() / canvas_width);
    updateShape();
}

void QXClockCommonSublayer::shapeColor(const QColor& color)
{
    // This is called with new times, mostly with the colour already in place, so an equal one is
    // left alone.
    if (fillColor() != color)
        setFillColor(color);
}

QRectF QXClockCommonSublayer::discRect() const
{
    // The padding is taken off both sides, hence twice from the width, and scaled along with the
    // rest.
    const double s = m_scale;
    return QRectF(background_padding * s, background_padding * s, (canvas_width - 2 * background_padding) * s,
        (canvas_width - 2 * background_padding) * s);
}

QXClockDiscLayer::QXClockDiscLayer(QColor day, QColor night, QObject* parent)
    : QXClockCommonSublayer(parent)
    , m_day(day)
    , m_night(night)
{
}

void QXClockDiscLayer::setDateComponents(const QXClockTime& time)
{
    QXClockCommonSublayer::setDateComponents(time);
    shapeColor(time.isDay() ? m_day : m_night);
}

void QXClockDiscLayer::updateShape()
{
    QPainterPath path;
    path.addEllipse(discRect());
    setPath(path);
}

QXClockBackgroundLayer::QXClockBackgroundLayer(QObject* parent)
    : QXClockDiscLayer(QXColor::whiteColor(), QXColor::blackColor(), parent)
{
}

QXClockiOSBackgroundLayer::QXClockiOSBackgroundLayer(QObject* parent)
    : QXClockDiscLayer(grey(0.95), grey(0.1), parent)
{
}

QXClockHourBackgroundLayer::QXClockHourBackgroundLayer(QObject* parent)
    : QXClockDiscLayer(grey(0.95), grey(0.1), parent)
{
}

QXClockDigitsCommonLayer::QXClockDigitsCommonLayer(bool isPhoneStyle, QObject* parent)
    : QXClockCommonSublayer(parent)
    , m_isPhoneStyle(isPhoneStyle)
{
}

void QXClockDigitsCommonLayer::setDateComponents(const QXClockTime& time)
{
    QXClockCommonSublayer::setDateComponents(time);
    const bool day = time.isDay();
    const QColor digit = day ? QXColor::blackColor() : QXColor::whiteColor();
    // Matches the disc colours of the two styles, so that the patches behind the numerals blend
    // into the dial.
    m_clBackgroundColor = m_isPhoneStyle ? (day ? grey(0.95) : grey(0.1))
                                         : (day ? QXColor::whiteColor() : QXColor::blackColor());
    // The patch colour turns on the same day flag as the digit colour, so this one test covers
    // both, and a tick that stays within day or night causes no redraw.
    if (digit != m_digitColor) {
        m_digitColor = digit;
        setNeedsDisplay();
    }
}

QFont QXClockDigitsCommonLayer::digitFont() const
{
    // Dark numerals on the light dial get more weight, 0.2 or 0.4 by style; at night it stays 0.
    // The size rounds up: a scale of 1.25 gives 12.5, hence 13.
    double weight = 0.0;
    if (!m_isPhoneStyle && m_clBackgroundColor == QXColor::whiteColor())
        weight = 0.2;
    else if (m_isPhoneStyle && m_clBackgroundColor == grey(0.95))
        weight = 0.4;
    return QXFont::fontForTextWithWeightForSizeIsBold(
        static_cast<float>(weight), std::ceil(scale() * 10.0f), QXFontManager::sharedInstance().isBold());
}

QRectF QXClockDigitsCommonLayer::numeralRect(int n) const
{
    const QFont font = digitFont();
    const QFontMetricsF metrics(font);
    const double s = scale();
    // The angle starts at twelve and is shifted back a quarter turn: 3 gives 0 degrees and lies to
    // the right, 12 gives 270. The minus signs below make the numerals run clockwise with y
    // upwards, so 12 lands at y = 50 * s + r.
    const double a = (30.0 * n) * M_PI / 180.0 - M_PI / 2;
    const double k = metrics.capHeight();
    // At scale 1 with a capital height of 7, the radius is 50 - 10 - 3.5 - 6 = 30.5.
    const double r = 50 * s - 10 * s - k / 2 - 6 * s;
    const double x = 50 * s + r * std::cos(-a);
    const double y = 50 * s + r * std::sin(-a);
    const QString text = QLocale().toString(n);
    const QSizeF size = metrics.boundingRect(text).size();
    // Back to clock degrees, 30 for 1 up to 360 for 12, which becomes 0. Numerals on the right end
    // half a capital height beyond x, those on the left start as far before it, and 12 and 6 are
    // centred. A wide 10 thus grows towards the middle, not over the rim.
    int d = static_cast<int>(std::lround(a * 180.0 / M_PI + 90.0));
    if (d == 360)
        d = 0;
    double left;
    if (d > 0 && d < 180)
        left = x + k / 2 - size.width();
    else if (d == 0 || d == 180)
        left = x - size.width() / 2;
    else
        left = x - k / 2;
    double bottom = y - size.height() / 2 - 0.5;
    // Rounded to tenths first, then to a whole number: 12.46 becomes 12.5 and then 13, where a
    // single rounding would give 12.
    left = std::round(std::round(left * 10) / 10);
    bottom = std::round(std::round(bottom * 10) / 10);
    return QRectF(left, bottom, size.width(), size.height());
}

void QXClockDigitsCommonLayer::drawInContext(QPainter& painter)
{
    // Until the first time there is no colour, and until the first layout no scale.
    if (!m_digitColor.isValid() || scale() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(digitFont());
    QColor background = m_clBackgroundColor;
    background.setAlphaF(1.0);
    for (int n = 1; n <= 12; ++n) {
        const QRectF rect = numeralRect(n);
        // The opaque patch covers whatever lower layers show behind the numeral.
        painter.fillRect(rect, background);
        painter.setPen(m_digitColor);
        platform::View::drawText(painter, rect, Qt::AlignCenter, QLocale().toString(n));
    }
    painter.restore();
}

QXClockCoverLayer::QXClockCoverLayer(const Style& style, QObject* parent)
    : QXClockCommonSublayer(parent)
    , m_style(style)
{
}

void QXClockCoverLayer::updateShape()
{
    const double s = scale();
    const QRectF disc = discRect();
    QPainterPath ring;
    // With odd-even filling the inner ellipse cuts a hole in the outer one. What is left straddles
    // the disc's edge, one unit to either side: at scale 1.5 the ring is 3 wide.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(disc.adjusted(-s, -s, s, s));
    ring.addEllipse(disc.adjusted(s, s, -s, -s));
    setFillRule(Qt::OddEvenFill);
    setPath(ring);
    setShadowColor(QColor::fromRgbF(0, 0, 0, m_style.shadowAlpha));
    setShadowOffset(QPointF(0, -s));
    setShadowRadius(s);
    setShadowOpacity(m_style.shadowOpacity);
    setFillColor(m_style.fill);
    // The gradient layer is made once and only resized afterwards.
    if (!m_gradientL) {
        m_gradientL = new platform::GradientLayer;
        m_gradientL->setStartPoint(QPointF(0.5, 1));
        m_gradientL->setEndPoint(QPointF(0.5, 0));
        m_gradientL->setColors({ m_style.top, m_style.bottom });
        addSublayer(m_gradientL);
    }
    m_gradientL->setAnchorPoint(QPointF(0, 0));
    m_gradientL->setFrame(QRectF(QPointF(0, 0), bounds().size()));
    // The gradient fills the whole square, so it is cut to the ring. The mask's path is in
    // absolute sizes and has to be renewed with the scale.
    auto* mask = new platform::ShapeLayer;
    mask->setAnchorPoint(QPointF(0, 0));
    mask->setFrame(QRectF(QPointF(0, 0), bounds().size()));
    mask->setFillColor(Qt::black);
    mask->setFillRule(Qt::OddEvenFill);
    mask->setPath(ring);
    m_gradientL->setMask(mask);
}

QXClockTopCoverLayer::QXClockTopCoverLayer(QObject* parent)
    : QXClockCoverLayer({ 0.5, 1.0, QColor::fromRgbF(0.759, 0.903, 0.9), QColor::fromRgbF(0.759, 0.903, 0.9),
                            QColor::fromRgbF(0.523, 0.611, 0.607) },
        parent)
{
}

QXClockHourTopCoverLayer::QXClockHourTopCoverLayer(QObject* parent)
    : QXClockCoverLayer({ 0.3, 0.7, grey(0.559), grey(0.559), grey(0.223) }, parent)
{
}

void QXClockTopLayer::updateShape()
{
    const double s = scale();
    setFillColor(QXColor::redColor());
    QPainterPath path;
    // A dot of radius 3 on the point the hands turn about.
    path.addEllipse(QPointF(50 * s, 50 * s), 3 * s, 3 * s);
    setPath(path);
}

void QXClockHourWorldMapLayer::setDateComponents(const QXClockTime& time)
{
    QXClockCommonSublayer::setDateComponents(time);
    const int value = time.isDay() ? 90 : 170;
    shapeColor(QColor(value, value, value, qRound(0.8 * 255)));
}

QPainterPath QXClockHourWorldMapLayer::bezierPathWorldMap()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QXClockWorldMapRing& ring : qxClockWorldMapRings()) {
        // Fewer than three points enclose no area. The coordinates lie flat as x, y pairs, so
        // point i is found at 2 * i and 2 * i + 1.
        if (ring.count < 3)
            continue;
        path.moveTo(ring.points[0], ring.points[1]);
        for (int i = 1; i < ring.count; ++i)
            path.lineTo(ring.points[2 * i], ring.points[2 * i + 1]);
        path.closeSubpath();
    }
    return path;
}

void QXClockHourWorldMapLayer::updateShape()
{
    QTransform scaling;
    // The map is drawn on a square of 100: with a side of 150, the point (40, 60) moves to (60,
    // 90).
    scaling.scale(bounds().width() / 100.0, bounds().height() / 100.0);
    setPath(scaling.map(bezierPathWorldMap()));
}

QXClockHandsLayer::QXClockHandsLayer(
    double width, double heightBelowRadius, bool isSecondLayer, QObject* parent)
    : QXClockCommonSublayer(parent)
    , m_width(width)
    , m_heightBelowRadius(heightBelowRadius)
    , m_isSecondLayer(isSecondLayer)
{
    setFillColor(isSecondLayer ? QXColor::redColor() : QXColor::blackColor());
    // A hand is only its shape: every clock of one size shows the same picture at each angle.
    setSharesDrawing(true);
}

void QXClockHandsLayer::setAngle(float angle)
{
    const float whole = std::floor(angle);
    // Angles of 12.0 and 12.5 both become 12, and the second causes no new transform. The count
    // lets the first call through even when its angle equals the initial value.
    if (whole == m_angle && m_transformCount > 0)
        return;
    m_angle = whole;
    ++m_transformCount;
    // With y upwards a positive rotation runs anticlockwise, so the sign is turned: 90 degrees
    // becomes minus a quarter turn.
    setRotation(-whole * M_PI / 180.0);
}

void QXClockHandsLayer::addShape()
{
    const double s = scale();
    const double radius = (canvas_width - 2 * background_padding) / 2;
    // Drawn pointing at twelve, which is angle 0. It starts half a width below the centre so that
    // its rounded end sits on the pivot: a width of 4 starts at 48 and has the middle of its round
    // end at 50.
    const QRectF rect(
        (50 - m_width / 2) * s, (50 - m_width / 2) * s, m_width * s, (radius - m_heightBelowRadius) * s);
    QPainterPath path;
    path.addRoundedRect(rect, m_width / 2 * s, m_width / 2 * s);
    setPath(path);
    if (m_isSecondLayer)
        setFillColor(QXColor::redColor());
}

void QXClockHandsLayer::setDateComponents(const QXClockTime& time)
{
    QXClockCommonSublayer::setDateComponents(time);
    setAngle(angleForTime(time));
    // Fixed colours, made once: the minute hand is told the time every second.
    static const QColor day = QXColor::blackColor();
    static const QColor night = QXColor::whiteColor();
    // The second hand stays red, while the others contrast with the dial, black by day and white
    // by night.
    if (!m_isSecondLayer)
        shapeColor(time.isDay() ? day : night);
}
