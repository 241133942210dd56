/*
 * Builds an analog dial as a stack of layers and feeds it the time. The bound date enters through
 * setDate, is converted for a Mars clock, split into hour, minute and second in the clock's zone,
 * and handed to the parts. A new clock or design rebuilds the stack, while a layout only resizes
 * it. A hidden clock stores dates without showing them and catches up when it becomes visible.
 * After removeCustomControl the view stays empty.
 */
#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"

#include "app/clockfaces/analog/ZVAnalogFaces.h"
#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "platform/core/QXBinding.h"
#include "platform/time/Calendar.h"

#include <cmath>

using namespace ZVClockFaceOptions;

QXAnalogClockComplicationCommon::QXAnalogClockComplicationCommon(QWidget* parent)
    : QXView(parent)
{
    layer()->setBackgroundColor(Qt::transparent);
    m_clockLayer = new QXClockLayer;
    layer()->addSublayer(m_clockLayer);
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("date"), &QXTimer::sharedTimer(), QStringLiteral("windowDate"));
    // Without a settings model no design can arrive through a binding, so the dial is built here
    // with the default type 0.
    if (RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel())
        qxbindToObjectWithKeyPath(
            this, QStringLiteral("analogClockType"), model, QStringLiteral("analogClockType"));
    else
        updateView();
}

QXAnalogClockComplicationCommon::~QXAnalogClockComplicationCommon() = default;

std::vector<QXClockCommonSublayer*> QXAnalogClockComplicationCommon::clockLayersForType(qint64 type)
{
    const ZVAnalogFace* face = ZVAnalogFace::forValue(type);
    return face ? face->makeLayers() : std::vector<QXClockCommonSublayer*>();
}

void QXAnalogClockComplicationCommon::setClock(const ZVShownClock& clock)
{
    storeClock(clock);
    updateView();
}

// clockDidChange calls this by itself: the layers stay, and the new zone and record take effect at
// the next update.
void QXAnalogClockComplicationCommon::storeClock(const ZVShownClock& clock)
{
    m_clock = clock;
    m_isOnMars
        = WorldClockRecord::boolValue(m_clock.record.value_or(QVariantMap()), WorldClockRecord::isOnMarsKey);
}

void QXAnalogClockComplicationCommon::setAnalogClockType(qint64 type)
{
    m_analogClockType = type;
    updateView();
}

void QXAnalogClockComplicationCommon::updateView()
{
    // A late change of clock or design must not fill a view that has been taken down.
    if (m_removed)
        return;
    removeClockLayers();
    buildClockLayers();
}

void QXAnalogClockComplicationCommon::buildClockLayers()
{
    // The clock layer skips a layout whose bounds equal the last ones, which would leave the new
    // parts without a size.
    m_clockLayer->resetOldBounds();
    int index = 0;
    m_hasSecondsHand = false;
    m_parts = clockLayersForType(m_analogClockType);
    m_secondsParts.clear();
    // The new parts have not been told a time, so the next one must reach them all, even within
    // the same minute.
    m_partsShowTime = false;
    for (QXClockCommonSublayer* part : m_parts) {
        part->setZPosition(index++);
        m_clockLayer->addSublayer(part);
        if (part->followsSeconds())
            m_secondsParts.push_back(part);
        // Only the seconds hand moves every second: the dial under it and the cover over it are
        // kept as two pictures.
        if (qobject_cast<QXClockSecondHandLayer*>(part)) {
            m_clockLayer->setMovingSublayer(part);
            m_hasSecondsHand = true;
        }
    }
    // While the layer has no width this does nothing, and layout() sizes the parts later.
    m_clockLayer->layoutSublayers();
    tellWhetherSecondsShow();
    updateComplication();
}

void QXAnalogClockComplicationCommon::tellWhetherSecondsShow()
{
    m_secondsShown.set(m_hasSecondsHand && m_isActiveVisible && !m_removed);
}

void QXAnalogClockComplicationCommon::removeClockLayers()
{
    // These lists point at the layers deleted below, so they are emptied first.
    m_parts.clear();
    m_secondsParts.clear();
    if (!m_clockLayer)
        return;
    // A copy of the list, because taking a part out changes the layer's own.
    const std::vector<platform::Layer*> parts = m_clockLayer->sublayers();
    for (platform::Layer* part : parts) {
        part->removeAllAnimations();
        part->removeFromSuperlayer();
        delete part;
    }
}

void QXAnalogClockComplicationCommon::setDate(double date)
{
    // Stored even while hidden, so that setIsActiveVisible can show the latest date without
    // waiting for a tick.
    m_date = date;
    if (m_isActiveVisible && !m_removed)
        updateComplication();
}

void QXAnalogClockComplicationCommon::setIsActiveVisible(bool visible)
{
    if (visible == m_isActiveVisible)
        return;
    m_isActiveVisible = visible;
    tellWhetherSecondsShow();
    if (visible)
        updateComplication();
}

void QXAnalogClockComplicationCommon::setDateComponents(const QXClockTime& time)
{
    // Must be worked out before the old time is overwritten. From 10:15:07 to 10:15:08 only the
    // parts that follow the seconds are told; 10:16:00 goes to all of them.
    const bool sameMinute
        = m_partsShowTime && time.hour == m_dateComponents.hour && time.minute == m_dateComponents.minute;
    m_dateComponents = time;
    if (!m_clockLayer)
        return;
    m_partsShowTime = true;
    for (QXClockCommonSublayer* part : sameMinute ? m_secondsParts : m_parts)
        part->setDateComponents(time);
}

QXClockTime QXAnalogClockComplicationCommon::timeComponentsForDateForCalendar(platform::Date date) const
{
    auto object = timeZoneObject();
    if (!object)
        return QXClockTime();
    // Zones change their offsets between minutes: within the minute last worked out through the
    // calendar, a tick only moves the second.
    const double intoMinute = date.secondsSince1970 - m_minuteStart;
    // A date of 1220.4 in UTC is 00:20:20, so the minute starts at 1200. At 1221.4 the offset is
    // 21.4 and the second 21; at 1260 it is 60 and the calendar is asked again. A date before the
    // start also goes to the calendar.
    if (object == m_minuteZone && intoMinute >= 0 && intoMinute < 60) {
        QXClockTime time = m_minuteTime;
        time.second = static_cast<int>(intoMinute);
        return time;
    }
    const platform::DateComponents c = object->unitClockCalendar().components(
        platform::CalendarUnitHour | platform::CalendarUnitMinute | platform::CalendarUnitSecond, date);
    m_minuteTime = QXClockTime { c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0) };
    // Holding the zone keeps it alive, so another zone cannot turn up at the same address and
    // match by mistake.
    m_minuteZone = object;
    m_minuteStart = std::floor(date.secondsSince1970) - m_minuteTime.second;
    return m_minuteTime;
}

void QXAnalogClockComplicationCommon::updateComplication()
{
    if (m_removed)
        return;
    ++m_updateCount;
    setDateComponents(timeComponentsForDateForCalendar(adjustedDate()));
}

void QXAnalogClockComplicationCommon::removeCustomControl()
{
    // The bindings go first, so neither a date nor a design can come in while the parts are
    // deleted.
    qxunbindToObjectWithKeyPath(this, QStringLiteral("date"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("analogClockType"));
    removeClockLayers();
    m_removed = true;
    // Has to follow the flag, which makes the answer false whatever the hand and visibility say.
    tellWhetherSecondsShow();
}

quint32 QXAnalogClockComplicationCommon::clockOption() const
{
    // The clock's own format counts only on Mars and only with its override bit set; it then
    // replaces the global options entirely.
    const quint32 custom = customTimeFormat(modelData().value_or(QVariantMap()));
    if (isOnMars() && (custom & ZVTimeFormatOptions::MarsOverrideActive))
        return custom;
    return globalClockOption();
}

platform::Date QXAnalogClockComplicationCommon::adjustedDate() const
{
    const platform::Date earth(m_date);
    if (!isOnMars())
        return earth;
    return ZVClockFaceTime::marsDateForEarthDate(earth, clockOption(), modelData().value_or(QVariantMap()));
}

QString QXAnalogClockComplicationCommon::qxDescription() const
{
    return ZVClockFaceTime::faceDescription(timeZoneObject().get(), clockOption(), m_date, adjustedDate());
}

void QXAnalogClockComplicationCommon::qxUINeedRefresh()
{
    QXView::qxUINeedRefresh();
    // Set again after the base class has refreshed, so that the background ends up transparent.
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
}

void QXAnalogClockComplicationCommon::qxUINeedRefreshDueToDynamicFont()
{
    if (!m_clockLayer)
        return;
    // The shapes are rebuilt directly, because the size is unchanged and setLayerBounds would
    // return early.
    for (platform::Layer* part : m_clockLayer->sublayers())
        if (auto* dial = qobject_cast<QXClockCommonSublayer*>(part))
            dial->updateShape();
}

void QXAnalogClockComplicationCommon::layout()
{
    QXView::layout();
    if (!m_clockLayer)
        return;
    // The dial is square: it takes the largest square centred in the view.
    const QRectF b = bounds();
    const double side = std::min(b.width(), b.height());
    m_clockLayer->setBounds(QRectF(0, 0, side, side));
    // The clock layer is anchored at its corner, so this is a corner and not a centre. A view of
    // 200 by 120 at the origin gives a side of 120 placed at (40, 0); rounding down keeps it on
    // whole coordinates.
    m_clockLayer->setPosition(
        QPointF(std::floor(b.x() + (b.width() - side) / 2), std::floor(b.y() + (b.height() - side) / 2)));
    m_clockLayer->layoutSublayers();
}
