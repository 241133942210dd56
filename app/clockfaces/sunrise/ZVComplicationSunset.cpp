/*
 * Shows the next sunrise or sunset of a clock's place as text with a small icon.
 * updateComplication recalculates only after the date has moved far enough, while
 * forceUpdateComplication does so at once. The calculation gets both events for Earth or Mars,
 * picks the one to show, then sets the text and the icon state. The icon's place follows from the
 * label's width and is set when the bounds change. updateView makes the icon layer; until then the
 * code that uses it passes over it.
 */
#include "app/clockfaces/sunrise/ZVComplicationSunset.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/core/astronomy/QXSunsetSunriseModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/time/ZVMars.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/time/Calendar.h"
#include "platform/ui/Layer.h"

#include <QDateTime>
#include <cmath>

using namespace ZVClockFaceOptions;

ZVComplicationSunsetLayer::ZVComplicationSunsetLayer(QObject* parent)
    : QXCALayerMiniIcons(parent)
{
}

void ZVComplicationSunsetLayer::setIsSunRising(qint32 state)
{
    if (state == m_isSunRising)
        return;
    m_isSunRising = state;
    updateIconShape();
}

void ZVComplicationSunsetLayer::updateIconShape()
{
    // Indexed by the state from updateComplicationCalculate: 1 sunrise, 2 sunset, 3 sun always up,
    // 4 sun always down. A sunset, state 2, picks icon 6; state 0 or one out of range clears the
    // path.
    static constexpr qint32 icons[] = { -1, 7, 6, 8, 9 };
    const qint32 icon = (m_isSunRising >= 1 && m_isSunRising <= 4) ? icons[m_isSunRising] : -1;
    if (icon < 0) {
        setPath(QPainterPath());
        return;
    }
    setIconPath(icon);
}

void ZVComplicationSunsetLayer::setWindowColor(qint64 windowColor)
{
    QXCALayerMiniIcons::setWindowColor(windowColor);
    // Comes after the base call, so the background ends up transparent whatever the base sets for
    // the window colour.
    setBackgroundColor(Qt::transparent);
}

ZVComplicationSunset::ZVComplicationSunset(QWidget* parent)
    : QXComplicationCommon(parent)
{
}

quint32 ZVComplicationSunset::clockOptionForRecord(const QVariantMap& record) const
{
    return addMarsBits(globalClockOption(), customTimeFormat(record), isOnMars());
}

void ZVComplicationSunset::updateView()
{
    if (!m_sunsetIconLayer) {
        m_sunsetIconLayer = new ZVComplicationSunsetLayer;
        layer()->addSublayer(m_sunsetIconLayer);
    }
    setHidden(bundleIdentifier() == QLatin1String("OS Time"));
}

void ZVComplicationSunset::updateComplication()
{
    // The absolute difference also catches a date moved backwards. A step of exactly 900 seconds
    // recalculates nothing, one of 901 does.
    if (std::fabs(date() - m_lastDateUpdate) > 900) {
        m_lastDateUpdate = date();
        updateComplicationCalculate();
    }
}

void ZVComplicationSunset::forceUpdateComplication()
{
    QXComplicationCommon::forceUpdateComplication();
    if (!isRemoved())
        updateComplicationCalculate();
}

void ZVComplicationSunset::calculateSunriseSunsetAtDate(std::optional<platform::Date> date)
{
    // This and the other early returns keep the events and flags of the previous calculation.
    if (!date)
        return;
    auto object = timeZoneObject();
    if (!object)
        return;
    // QDate counts in the Gregorian calendar, so the day numbers come from
    // unitClockCalendarGregorian, while unitClockCalendar is used later to format the time.
    const platform::DateComponents day = object->unitClockCalendarGregorian().components(
        platform::CalendarUnitYear | platform::CalendarUnitMonth | platform::CalendarUnitDay, *date);
    if (!day.year || !day.month || !day.day)
        return;
    const auto riseSet = QXSunsetSunriseModel::sunRiseSetForYearMonthDayLongitudeLatitude(
        *day.year, *day.month, *day.day, longitude(), latitude());
    const platform::Date midnight = platform::Date::fromQDateTime(
        QDateTime(QDate(*day.year, *day.month, *day.day), QTime(0, 0), Qt::UTC));
    // The model's values count as hours from midnight UTC of that day: a rise of 4.5 adds 16200
    // seconds and gives 04:30 UTC. A negative value would fall on the day before.
    m_localSunrise = midnight + riseSet.rise * 3600.0;
    m_localSunset = midnight + riseSet.set * 3600.0;
    m_sunalwaysup = riseSet.alwaysUp;
    m_sunalwaysdown = riseSet.alwaysDown;
}

void ZVComplicationSunset::calculateSunriseSunsetForMarsAtEarthDate(platform::Date date)
{
    const quint32 option = clockOption();
    const ZVMars& mars = ZVMars::sharedInstance();
    QList<platform::Date> events;
    // The mean solar time bit is tested first and wins if both bits are set; with neither, the
    // LMZT events are used.
    if (option & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
        events = mars.LMST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(date, longitude(), latitude());
    else if (option & ZVTimeFormatOptions::MarsLocalTrueSolarTime)
        events = mars.LTST_sunrise_sunsetatEarthDateForLongitudeAndLatitude(date, longitude(), latitude());
    else
        events = mars.LMZT_sunrise_sunsetatEarthDateForLongitudeAndLatitude(date, longitude(), latitude());
    if (events.isEmpty())
        return;
    // The first event is taken as the sunrise and the last as the sunset; an empty list has left
    // both unchanged.
    m_localSunrise = events.first();
    m_localSunset = events.last();
}

void ZVComplicationSunset::updateComplicationCalculate()
{
    ++m_calculationCount;
    const platform::Date now(date());
    const bool mars = isOnMars();
    const platform::Date marsNow = mars ? adjustedDate() : now;
    auto compute = [&](platform::Date at) {
        if (mars)
            calculateSunriseSunsetForMarsAtEarthDate(at);
        else
            calculateSunriseSunsetAtDate(at);
    };
    // A missing event counts as past, so the choice moves on to the next one. An event exactly at
    // the present moment is not past and is still shown.
    auto isPast = [&](const std::optional<platform::Date>& event) {
        if (!event)
            return true;
        if (mars)
            return ZVMars::marsTimeIntervalForDateSinceDate(*event, marsNow) < 0;
        return event->timeIntervalSinceDate(now) < 0;
    };
    compute(now);
    std::optional<platform::Date> shown;
    // With a rise at 06:00 and a set at 20:00, the view shows 06:00 at five, 20:00 at noon, and at
    // 21:00 computes again one day ahead to show the next rise. The fields then hold the events of
    // that later day.
    if (!isPast(m_localSunrise)) {
        shown = m_localSunrise;
        m_isSunset = false;
    } else if (!isPast(m_localSunset)) {
        shown = m_localSunset;
        m_isSunset = true;
    } else {
        compute(now + 86400.0);
        shown = m_localSunrise;
        m_isSunset = false;
    }
    qint32 state = 0;
    // The flags come from the latest calculation. When the sun stays up or down all day there is
    // no time to show, so a word replaces it.
    if (!m_sunalwaysup && !m_sunalwaysdown) {
        auto object = timeZoneObject();
        setQxStringValue(shown && object
                ? QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
                    *shown, object->unitClockCalendar(), clockOption())
                : QString(QLatin1String("")));
        state = m_isSunset ? 2 : 1;
    } else if (m_sunalwaysup) {
        setQxStringValue(QXMessagesObject::QXLocalizeString(QStringLiteral("Day")));
        state = 3;
    } else {
        setQxStringValue(QXMessagesObject::QXLocalizeString(QStringLiteral("Night")));
        state = 4;
    }
    if (m_sunsetIconLayer) {
        m_sunsetIconLayer->setIsSunRising(state);
        // setIsSunRising returns early for an unchanged state, so this call is what sets the path
        // again in that case.
        m_sunsetIconLayer->updateIconShape();
    }
}

void ZVComplicationSunset::refreshLayer()
{
    QXComplicationCommon::refreshLayer();
    if (m_sunsetIconLayer && cachedAttributes() && cachedAttributes()->foregroundColor)
        m_sunsetIconLayer->setPathColor(*cachedAttributes()->foregroundColor);
    resizeSubLayer();
}

void ZVComplicationSunset::setQxStringValue(const QString& value)
{
    QXComplicationCommon::setQxStringValue(value);
    refreshLayer();
}

// Mode 0 puts the icon before a label at the right end, mode 1 after a text at the left end, mode
// 2 before a centred text. A right-to-left interface swaps 0 and 1 but leaves 2 as it is.
int ZVComplicationSunset::positionMode() const
{
    const bool rtl = QXViewLight::isInterfaceRightToLeft();
    const bool left = isComplicationOnLeftSide();
    const bool horizontal = isComplicationForHorizontalView();
    if (left && horizontal)
        return 2;
    if (left)
        return rtl ? 0 : 1;
    if (horizontal)
        return rtl ? 0 : 1;
    return rtl ? 1 : 0;
}

float ZVComplicationSunset::postionLayerForRectBounds(int mode, const QRectF& rect) const
{
    const double width = bounds().width();
    const double labelWidth = textLabel() ? textLabel()->minimumBoundingSize().width() : 0.0;
    const double side = rect.width();
    switch (mode) {
    case 0:
        // With a view 100 wide, a label of 40 and an icon of 18, this gives 39: the icon ends at
        // 57, 3 short of the label at 60.
        return static_cast<float>(width - labelWidth - side - 1 - 2);
    case 1: {
        const double textWidth
            = textLabel() && textLabel()->string() ? textLabel()->string()->boundingSize().width() : 0.0;
        return static_cast<float>(textWidth + 1 + 2);
    }
    case 2:
        return static_cast<float>((width - labelWidth) * 0.5 - side - 1 - 2);
    default:
        return 0.0f;
    }
}

QRectF ZVComplicationSunset::targetSunsetIconRect() const
{
    const QRectF b = bounds();
    const double side = b.height() - 2;
    QRectF rect(0, 0, side, side);
    const int mode = positionMode();
    double x = postionLayerForRectBounds(mode, rect);
    // Matches the half side by which addExternalAnimDuringBoundsChangeWithAnim moves the centred
    // text. With the same numbers, mode 2 gives 9 and this makes it 18.
    if (isComplicationOnLeftSide() && isComplicationForHorizontalView())
        x += side / 2;
    const float smallHeight = QXLayoutContraintsForTextAttribute::sharedInstance()
                                  .heightConstraintForComplicationSmallAttributes();
    const float y = static_cast<float>(b.y() + std::ceil((b.height() - smallHeight / 1.5) / 2));
    const double left = std::floor(x), top = std::floor(y);
    // Widens the frame to whole units: an x of 10.4 with a side of 18 runs from 10 to 29, so it is
    // 19 wide.
    return QRectF(left, top, std::ceil(x + side) - left, std::ceil(y + side) - top);
}

void ZVComplicationSunset::addExternalAnimDuringBoundsChangeWithAnim()
{
    // The icon's side is the height less 2, so at this height or below nothing would be left to
    // draw.
    if (!m_sunsetIconLayer || bounds().height() <= 2)
        return;
    if (isComplicationOnLeftSide() && isComplicationForHorizontalView() && textLabel()) {
        // The centred text makes room for the icon on its left in both directions: the icon's
        // place does not mirror, so a text moved the other way would run over it.
        const double side = bounds().height() - 2;
        textLabel()->updateCenterX(static_cast<float>(side / 2));
    }
    m_sunsetIconLayer->setIconFrame(targetSunsetIconRect());
    m_sunsetIconLayer->updateIconShape();
}

void ZVComplicationSunset::removeCustomControl()
{
    QXComplicationCommon::removeCustomControl();
    if (m_sunsetIconLayer) {
        m_sunsetIconLayer->removeFromSuperlayer();
        m_sunsetIconLayer->deleteLater();
    }
    // deleteLater only schedules the deletion, so the pointer is cleared here for the null tests
    // in the other methods to skip the layer.
    m_sunsetIconLayer = nullptr;
    m_localSunrise.reset();
    m_localSunset.reset();
}

QSizeF ZVComplicationSunset::minimumBoundingSize() const
{
    const QSizeF label = QXComplicationCommon::minimumBoundingSize();
    // Reserves a square of the view's height for the icon, plus the same gaps of 1 and 2: a label
    // 40 wide in a view 20 high asks for 63.
    return QSizeF(label.width() + bounds().height() + 1 + 2, label.height());
}

QString ZVComplicationSunset::qxDescription() const
{
    QString prefix;
    // The prefix announces a time, so it is left out when the text is the word for a sun that
    // stays up or down.
    if (!m_sunalwaysup && !m_sunalwaysdown)
        prefix = QXMessagesObject::QXLocalizeString(
            m_isSunset ? QStringLiteral("the sun will set at") : QStringLiteral("the sun will rise at"));
    return QStringLiteral("%1 %2").arg(prefix, qxStringValue());
}
