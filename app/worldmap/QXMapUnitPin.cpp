#include "app/worldmap/QXMapUnitPin.h"

#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/Calendar.h"
#include "platform/time/TimeZone.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
QFont cardFont(bool bold)
{
    QFont font;
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
constexpr double kLineOverlap = 3.0;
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

void QXMapUnitPinCard::setBundleIdentifier(const QString& id, const QVariantMap& record, QXTimer* timer)
{
    m_id = id;
    const QString alias = WorldClockRecord::stringValue(record, WorldClockRecord::cityAliasKey);
    m_city = !alias.isEmpty() ? alias : WorldClockRecord::stringValue(record, WorldClockRecord::cityKey);
    m_zone = WorldClockRecord::stringValue(record, WorldClockRecord::timeZoneKey);
    m_timer = timer;
    if (timer)
        m_timeBinding = connect(timer, &QXTimer::windowDateChanged, this, [this] { updateTime(); });
    updateTime();
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVWorldClocksModel::forceUpdateWorldClockComplicationNotice),
        [this](const platform::Notification&) { forceUpdateComplication(); });
    setPlacement(1);
}

void QXMapUnitPinCard::updateTime()
{
    if (!m_active || !m_timer)
        return;
    platform::Calendar calendar = platform::Calendar::current();
    if (auto zone = platform::TimeZone::named(m_zone))
        calendar.setTimeZone(*zone);
    const QString text = QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
        platform::Date(m_timer->windowDate()), calendar, QXDateTimeFormatter::defaultGlobalOptions);
    if (text != m_time) {
        m_time = text;
        setNeedsDisplay();
    }
}

QSizeF QXMapUnitPinCard::cardSize() const
{
    const QFontMetricsF city(cardFont(true)), time(cardFont(false));
    const double width = std::ceil(std::max(city.horizontalAdvance(m_city), time.horizontalAdvance(m_time)));
    return QSizeF(width, std::ceil(city.height() + time.height() - kLineOverlap));
}

void QXMapUnitPinCard::setPlacement(std::int32_t location)
{
    m_placement = location;
    if (location >= 1 && location <= 6) {
        m_onLeftSide = location == 4 || location == 5;
        m_horizontal = location != 3 && location != 6;
    }
    setNeedsDisplay();
}

void QXMapUnitPinCard::setIsInBackgroundModeOnly(bool on)
{
    m_active = !on;
    if (m_active)
        updateTime();
}

void QXMapUnitPinCard::forceUpdateComplication()
{
    setFrame(QRectF(frame().topLeft(), cardSize()));
    setNeedsDisplay();
}

void QXMapUnitPinCard::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    disconnect(m_timeBinding);
    m_timer = nullptr;
    m_active = false;
}

void QXMapUnitPinCard::drawRect(QPainter& painter, const QRectF&)
{
    // Texts align towards the pin: leading on the right of it, trailing on its left, centred above
    // and below. The complication row of the card fills this area once the complications exist.
    const Qt::Alignment h
        = !m_horizontal ? Qt::AlignHCenter : (m_onLeftSide ? Qt::AlignRight : Qt::AlignLeft);
    const QFontMetricsF cityMetrics(cardFont(true));
    const QRectF all = bounds();
    const QRectF cityRect(all.left(), all.bottom() - cityMetrics.height(), all.width(), cityMetrics.height());
    const QRectF timeRect(
        all.left(), all.top(), all.width(), all.height() - cityMetrics.height() + kLineOverlap);
    painter.setPen(QXColor::qxLabelColor());
    painter.setFont(cardFont(true));
    drawText(painter, cityRect, int(h | Qt::AlignVCenter), m_city);
    painter.setPen(QXColor::qxSecondaryLabelColor());
    painter.setFont(cardFont(false));
    drawText(painter, timeRect, int(h | Qt::AlignVCenter), m_time);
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
    auto* card = new QXMapUnitPinCard(parentWidget());
    m_card = card;
    card->setBundleIdentifier(id, record, timer);
    card->show();
    setLabelPlacement(1);
}

void QXMapUnitPin::setLabelPlacement(std::int32_t location)
{
    m_labelPlacement = location;
    if (m_card) {
        m_card->setPlacement(location);
        if (location >= 1 && location <= 6)
            m_card->setFrame(cardFrameForPin(frame(), m_card->cardSize(), location));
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
    m_active = !on;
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
    if (m_card) {
        m_card->removeCustomControl();
        m_card->removeFromSuperview();
        delete m_card.data();
    }
}

void QXMapUnitPin::drawRect(QPainter& painter, const QRectF&)
{
    // The business-hours light; its colour comes with the light complication.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QXColor::qxLabelColor());
    painter.drawEllipse(bounds().adjusted(1, 1, -1, -1));
}
