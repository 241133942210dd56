#include "app/worldmap/QXMapUnitPin.h"

#include "app/clockfaces/base/ZVClockHandOver.h"
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLineOverlap = 3.0;

// The complications follow the application's timer unless the map runs on another one (the
// planner's preview, tests): then they take its date instead.
void followTimer(QXComplicationCommonNoTextLayer* complication, QXTimer* timer)
{
    if (timer && timer != &QXTimer::sharedTimer())
        qxbindToObjectWithKeyPath(complication, QStringLiteral("date"), timer, QStringLiteral("windowDate"));
}
} // namespace

// ---- Card ----

QXMapUnitPinCard::QXMapUnitPinCard(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
}

QXMapUnitPinCard::~QXMapUnitPinCard()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXMapUnitPinCard::setBundleIdentifier(const QString& id, const QVariantMap&, QXTimer* timer)
{
    m_id = id;
    // Made before the views, so that on an announced change they redraw with the new clock.
    auto* handOver = new ZVClockHandOver(this);
    handOver->setBundleIdentifier(id);
    auto* city = new ZVCityName;
    auto* time = new ZVClockDigitalRegular;
    m_city = city;
    m_time = time;
    for (QXComplicationCommon* complication :
        { static_cast<QXComplicationCommon*>(city), static_cast<QXComplicationCommon*>(time) }) {
        complication->setTranslatesAutoresizingMaskIntoConstraints(true);
        addSubview(complication);
        followTimer(complication, timer);
        complication->setIsMapPin(true);
    }
    city->setIsComplicationForHorizontalView(true);
    time->setIsComplicationForHorizontalView(false);
    handOver->handTo(city);
    handOver->handTo(time);
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication),
        [this](const platform::Notification&) { forceUpdateComplication(); });
    setPlacement(1);
    applyTextHeights();
    // The card shrinks to its content: a time that gets wider (9:59 to 10:00) or narrower measures
    // it again.
    for (QXComplicationCommon* complication :
        { static_cast<QXComplicationCommon*>(city), static_cast<QXComplicationCommon*>(time) })
        connect(complication, &QXComplicationCommon::qxStringValueChanged, this, [this] { fitToContent(); });
}

QString QXMapUnitPinCard::cityText() const
{
    return m_city ? m_city->qxStringValue() : QString();
}

QString QXMapUnitPinCard::timeText() const
{
    return m_time ? m_time->qxStringValue() : QString();
}

QSizeF QXMapUnitPinCard::cardSize() const
{
    const double city = m_city ? m_city->minimumBoundingSize().width() : 0.0;
    const double time = m_time ? m_time->minimumBoundingSize().width() : 0.0;
    return QSizeF(std::ceil(std::max(city, time)), 2 * m_textHeight - kLineOverlap);
}

void QXMapUnitPinCard::applyTextHeights()
{
    m_textHeight = QXLayoutContraintsForTextAttribute::sharedInstance()
                       .heightConstraintForComplicationMediumAttributes();
    layoutComplications();
}

void QXMapUnitPinCard::layout()
{
    layoutComplications();
}

void QXMapUnitPinCard::layoutComplications()
{
    // y grows upward: the city line at the top, the time at the bottom, the city's bottom 3 points
    // below the time's top.
    const QRectF all = bounds();
    if (m_time)
        m_time->setFrame(QRectF(all.left(), all.top(), all.width(), m_textHeight));
    if (m_city)
        m_city->setFrame(
            QRectF(all.left(), all.top() + m_textHeight - kLineOverlap, all.width(), m_textHeight));
}

void QXMapUnitPinCard::setPlacement(std::int32_t location)
{
    // The pins view re-applies every card's side on each layout pass (a live resize runs one per
    // frame): the same side again would only churn the text labels' constraints.
    if (location == m_placement && m_placementApplied)
        return;
    m_placementApplied = true;
    m_placement = location;
    if (location >= 1 && location <= 6) {
        m_onLeftSide = location == 4 || location == 5;
        m_horizontal = location != 3 && location != 6;
        for (QXComplicationCommon* complication : { static_cast<QXComplicationCommon*>(m_city.data()),
                 static_cast<QXComplicationCommon*>(m_time.data()) }) {
            if (!complication)
                continue;
            complication->setIsComplicationOnLeftSide(m_onLeftSide);
            complication->setIsComplicationForHorizontalView(m_horizontal);
        }
    }
    if (m_city)
        m_city->refreshLayer();
    if (m_time) {
        m_time->resizeSubLayer();
        m_time->refreshLayer();
    }
}

void QXMapUnitPinCard::setIsInBackgroundModeOnly(bool on)
{
    if (m_city)
        m_city->setIsActiveVisible(!on);
    if (m_time)
        m_time->setIsActiveVisible(!on);
}

void QXMapUnitPinCard::forceUpdateComplication()
{
    applyTextHeights();
    fitToContent();
}

void QXMapUnitPinCard::fitToContent()
{
    const QSizeF size = cardSize();
    const bool changed = size != frame().size();
    setFrame(QRectF(frame().topLeft(), size));
    layoutComplications();
    if (changed)
        emit cardSizeChanged();
}

void QXMapUnitPinCard::qxUINeedRefreshDueToDynamicFont()
{
    QXViewLight::qxUINeedRefreshDueToDynamicFont();
    // The two lines take the new fonts in their own handlers of this notice, some of which run
    // after this one: the card measures them once they all have.
    platform::Dispatch::mainQueue(this, [this] { forceUpdateComplication(); });
}

void QXMapUnitPinCard::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (QXComplicationCommon* complication : { static_cast<QXComplicationCommon*>(m_city.data()),
             static_cast<QXComplicationCommon*>(m_time.data()) }) {
        if (!complication)
            continue;
        complication->removeCustomControl();
        complication->removeFromSuperview();
        delete complication;
    }
}

// ---- Pin ----

QXMapUnitPin::QXMapUnitPin(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
}

QXMapUnitPin::~QXMapUnitPin()
{
    delete m_card.data();
}

QPointF QXMapUnitPin::centreInSize(const QSizeF& size, double longitude, double latitude)
{
    // Proportional placement of the centre, not a multiplier on an edge: longitude -180 and
    // latitude -90 (a multiplier of 0) sit on the left and bottom edges like any other value.
    const float x = float(size.width() * 0.5) * (float(longitude) / 180.0f + 1.0f);
    const float yFromTop = float(size.height() * 0.5) * (1.0f - float(latitude) / 90.0f);
    return QPointF(x, size.height() - yFromTop);
}

QRectF QXMapUnitPin::cardFrameForPin(const QRectF& pin, const QSizeF& card, std::int32_t location)
{
    // y grows upward: the pin's top is pin.bottom() in QRectF terms (its larger y).
    const double pinTop = pin.y() + pin.height(), pinBottom = pin.y();
    const double right = pin.x() + pin.width() + 4, left = pin.x() - 4 - card.width();
    const double centred = pin.center().x() - card.width() / 2;
    const double hangingTop = pinTop + 4.5; // card top 4.5 above the pin's top
    const double risingBottom = pinBottom - 4.5; // card bottom 4.5 below the pin's bottom
    switch (location) {
    case 2:
        return QRectF(right, risingBottom, card.width(), card.height());
    case 3:
        return QRectF(centred, pinTop + 2, card.width(), card.height());
    case 4:
        return QRectF(left, hangingTop - card.height(), card.width(), card.height());
    case 5:
        return QRectF(left, risingBottom, card.width(), card.height());
    case 6:
        return QRectF(centred, pinBottom - 2 - card.height(), card.width(), card.height());
    default:
        return QRectF(right, hangingTop - card.height(), card.width(), card.height());
    }
}

void QXMapUnitPin::setBundleIdentifier(const QString& id, const QVariantMap& record, QXTimer* timer)
{
    m_id = id;
    m_latitude = double(float(record.value(QString::fromLatin1(WorldClockRecord::latitudeKey)).toDouble()));
    m_longitude = double(float(record.value(QString::fromLatin1(WorldClockRecord::longitudeKey)).toDouble()));
    // The pin has its size before the light goes in: frames count from the bottom, so a light
    // placed in an empty pin would end up below it once the pin grew.
    setFrame(QRectF(frame().topLeft(), QSizeF(pinSize, pinSize)));
    auto* handOver = new ZVClockHandOver(this);
    handOver->setBundleIdentifier(id);
    auto* led = new ZVComplicationLed;
    m_led = led;
    led->setTranslatesAutoresizingMaskIntoConstraints(true);
    addSubview(led);
    led->setFrame(QRectF(0, 0, pinSize, pinSize));
    followTimer(led, timer);
    led->setIsComplicationForHorizontalView(false);
    led->setIsComplicationOnLeftSide(false);
    led->setIsMapPin(true);
    handOver->handTo(led);
    led->resizeSubLayer();
    auto* card = new QXMapUnitPinCard(parentWidget());
    m_card = card;
    connect(card, &QXMapUnitPinCard::cardSizeChanged, this, [this] { setLabelPlacement(m_labelPlacement); });
    card->setBundleIdentifier(id, record, timer);
    card->show();
    setLabelPlacement(1);
}

void QXMapUnitPin::setLabelPlacement(std::int32_t location)
{
    m_labelPlacement = location;
    if (m_card) {
        m_card->setPlacement(location);
        if (location >= 1 && location <= 6) {
            m_card->setFrame(cardFrameForPin(frame(), m_card->cardSize(), location));
            m_card->layoutComplications();
        }
    }
}

void QXMapUnitPin::updateGeometryProterty()
{
    const QRectF pin = frame();
    const QSizeF card = m_card ? m_card->cardSize() : QSizeF();
    m_pinPlacementRectangle = QRectF(pin.center().x(), pin.center().y(), card.width(), card.height());
}

void QXMapUnitPin::setIsInBackgroundModeOnly(bool on)
{
    if (m_led)
        m_led->setIsActiveVisible(!on);
    if (m_card)
        m_card->setIsInBackgroundModeOnly(on);
}

void QXMapUnitPin::qxSetAlphaValue(double alpha)
{
    setAlphaValue(alpha);
    if (m_card)
        m_card->setAlphaValue(alpha);
}

void QXMapUnitPin::removeCustomControl()
{
    if (m_led) {
        m_led->removeCustomControl();
        m_led->removeFromSuperview();
        delete m_led.data();
    }
    if (m_card) {
        m_card->removeCustomControl();
        m_card->removeFromSuperview();
        delete m_card.data();
    }
}
