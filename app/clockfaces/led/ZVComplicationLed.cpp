/*
 * Draws the business-hours light of a clock and the selection marker behind a row. For the light,
 * updateComplication asks the time object for a status and setLedcolor passes changes on to a
 * shape layer, which maps them to a fill and an outline. The view places the layer and hides it
 * while the status is unknown; updateView has to create it before anything shows. The marker
 * colours its own layer, and asks the world clocks model again on a selection notice or a new
 * clock.
 */
#include "app/clockfaces/led/ZVComplicationLed.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"

#include <QPainterPath>

ZVComplicationLedLayer::ZVComplicationLedLayer(QObject* parent)
    : QXShapeLayer(parent)
{
    setAnchorPoint(QPointF(0, 0));
    setFillColor(Qt::transparent);
    setLineWidth(0.5);
    setStrokeColor(QColor::fromRgbF(0, 0, 0, 0.1));
    // Without an accessibility model the value stays 0 and the outline stays a circle.
    if (RBPrefAccessibilityModel* model = QXPreferencesModel::sharedInstance().accessibilityModel())
        qxbindToObjectWithKeyPath(this, QStringLiteral("differentiateWithoutColor"), model,
            QStringLiteral("differentiateWithoutColor"));
}

void ZVComplicationLedLayer::setLedcolor(qint32 status)
{
    m_ledcolor = status;
    switch (status) {
    case LedStatus::BusinessHours:
        setLedShape(LedShapeCircle);
        setFillColor(QXColor::ledGreenColor());
        break;
    case LedStatus::OutsideBusinessHours:
        setLedShape(LedShapeTriangle);
        setFillColor(QXColor::ledAmberColor());
        break;
    case LedStatus::DoNotDisturb:
        setLedShape(LedShapeRoundedSquare);
        setFillColor(QXColor::ledRedColor());
        break;
    // Other statuses, Unknown included, keep the last shape and fill; hiding the light is left to
    // updateIconLayer in the view.
    default:
        break;
    }
    // m_currentShape starts at 3, which is no LedShape, so the first comparison succeeds even for
    // a circle unless setLedFrame has already built a path.
    if (m_currentShape != m_ledShape)
        updateShape();
}

void ZVComplicationLedLayer::setLedShape(qint32 shape)
{
    // The requested shape only counts while the preference is on: the amber status gives a
    // triangle with a value of 1 and a circle with 0.
    m_ledShape = m_differentiateWithoutColor != 0 ? shape : LedShapeCircle;
}

void ZVComplicationLedLayer::setDifferentiateWithoutColor(qint64 value)
{
    m_differentiateWithoutColor = value;
    // Sends the stored status through again, because the outline depends on the preference just
    // changed.
    setLedcolor(m_ledcolor);
}

void ZVComplicationLedLayer::updateShape()
{
    m_currentShape = m_ledShape;
    updateContentScale();
    // The outline is measured by the width alone. With a side of 9 the triangle runs through (4.5,
    // 9), (9, 0) and (0, 0).
    const double side = bounds().width();
    const QRectF square(0, 0, side, side);
    QPainterPath path;
    if (m_ledShape == LedShapeRoundedSquare) {
        path.addRoundedRect(square, 1, 1);
    } else if (m_ledShape == LedShapeTriangle) {
        // Apex at the middle of the top edge (y grows upwards), base along the bottom edge.
        path.moveTo(side / 2, side);
        path.lineTo(side, 0);
        path.lineTo(0, 0);
        path.closeSubpath();
    } else {
        path.addEllipse(square);
    }
    setPath(path);
}

void ZVComplicationLedLayer::setLedFrame(const QRectF& frame)
{
    // The frame must be set first, since updateShape reads the side from bounds().
    setFrame(frame);
    updateShape();
}

void ZVComplicationLedLayer::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("differentiateWithoutColor"));
}

ZVComplicationLed::ZVComplicationLed(QWidget* parent)
    : QXComplicationCommonNoTextLayer(parent)
{
}

ZVComplicationLed::~ZVComplicationLed()
{
    removeCustomControlLayer();
}

void ZVComplicationLed::setLedcolor(qint32 status)
{
    // An equal status stops here, so repeated updates cost nothing; refreshLayer has to work
    // around this check.
    if (status == m_ledcolor)
        return;
    m_ledcolor = status;
    if (m_ledLayer) {
        m_ledLayer->setLedcolor(status);
        updateIconLayer();
    }
}

void ZVComplicationLed::setIsStatic(bool value)
{
    m_isStatic = value;
    // Names the base version on purpose: this class's own override would delete the light's layer
    // as well, and a static light keeps it.
    if (value)
        QXComplicationCommonNoTextLayer::removeCustomControl();
}

void ZVComplicationLed::updateView()
{
    if (m_ledLayer)
        return;
    m_ledLayer = new ZVComplicationLedLayer;
    layer()->addSublayer(m_ledLayer);
    updateIconLayer();
}

void ZVComplicationLed::updateComplication()
{
    // A clock without a time object has no business hours to tell: the light stays unknown
    // rather than claiming business hours.
    auto object = timeZoneObject();
    setLedcolor(
        object ? object->ledColorForDate(adjustedDate().timeIntervalSince1970()) : LedStatus::Unknown);
}

void ZVComplicationLed::refreshLayer()
{
    // Dropping to Unknown first gets past the equality check in setLedcolor, so the layer receives
    // its status again. If the remembered status is Unknown itself, nothing is sent.
    const qint32 remembered = m_ledcolor;
    m_ledcolor = LedStatus::Unknown;
    setLedcolor(remembered);
}

void ZVComplicationLed::updateIconLayer()
{
    if (!m_ledLayer)
        return;
    const QRectF b = bounds();
    // In a view 30 high the light starts at 16 and ends at 25; static lights and pins put it at 0.
    const double y = (m_isStatic || isMapPin()) ? 0.0 : b.height() - 14;
    m_ledLayer->setLedFrame(QRectF(b.x(), y, b.width(), 9));
    m_ledLayer->setHidden(m_ledcolor == LedStatus::Unknown);
}

void ZVComplicationLed::removeCustomControl()
{
    QXComplicationCommonNoTextLayer::removeCustomControl();
    removeCustomControlLayer();
}

void ZVComplicationLed::removeCustomControlLayer()
{
    if (!m_ledLayer)
        return;
    // The layer gives up its binding and its place in the layer tree before it is deleted. The
    // deletion is immediate, and the null check above makes a second call harmless, as when the
    // destructor follows removeCustomControl.
    m_ledLayer->removeCustomControl();
    m_ledLayer->removeFromSuperlayer();
    delete m_ledLayer.data();
    m_ledLayer = nullptr;
}

QString ZVComplicationLed::qxDescription() const
{
    return LedStatus::description(m_ledcolor);
}

ZVComplicationSelection::ZVComplicationSelection(QWidget* parent)
    : QXComplicationCommonNoTextLayer(parent)
{
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::worldClockSelectionDidChange),
        [this](const platform::Notification&) { forceUpdateComplication(); });
}

void ZVComplicationSelection::forceUpdateComplication()
{
    if (!layer())
        return;
    const bool selected
        = ZVWorldClocksModel::sharedInstance().isWorldClockForBundleIdentifierSelected(bundleIdentifier());
    layer()->setBackgroundColor(selected ? QXColor::tintColor() : QColor(Qt::transparent));
}

void ZVComplicationSelection::setWindowColor(qint64 windowColor)
{
    QXComplicationCommonNoTextLayer::setWindowColor(windowColor);
    // Clears the marker without asking for the selection; the tint returns with the next
    // forceUpdateComplication.
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
}

void ZVComplicationSelection::setClock(const ZVShownClock& clock)
{
    // The base takes the clock first, because the selection is then looked up by
    // bundleIdentifier().
    QXComplicationCommonNoTextLayer::setClock(clock);
    forceUpdateComplication();
}

void ZVComplicationSelection::removeCustomControl()
{
    QXComplicationCommonNoTextLayer::removeCustomControl();
    // The observer's handler captures this view, so it must not stay registered after removal.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}
