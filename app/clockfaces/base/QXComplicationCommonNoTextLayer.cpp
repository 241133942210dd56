/*
 * Decides when a complication redraws and with which date. The shared timer's windowDate is bound
 * to date, so a tick arrives in setDate, which lets the throttle choose whether the subclass's
 * updateComplication runs. A new clock, a return to visibility or the update notification goes
 * through forceUpdateComplication instead, which bypasses the throttle. Along the way
 * m_secondsShown is kept in line with the view's state. After removeCustomControl neither path
 * redraws, as m_removed is not set back.
 */
#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/Layer.h"

#include <cmath>

using namespace ZVClockFaceOptions;

QXComplicationCommonNoTextLayer::QXComplicationCommonNoTextLayer(QWidget* parent)
    : QXViewLightPlus(parent)
{
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("date"), &QXTimer::sharedTimer(), QStringLiteral("windowDate"));
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication),
        [this](const platform::Notification&) { forceUpdateComplication(); });
}

QXComplicationCommonNoTextLayer::~QXComplicationCommonNoTextLayer() = default;

void QXComplicationCommonNoTextLayer::setClock(const ZVShownClock& clock)
{
    // The clock has to be taken first, because the steps below read its record. Taken alone,
    // clockDidChange draws nothing.
    clockDidChange(clock);
    updateView();
    refreshLayer();
    forceUpdateComplication();
    // The date came before the clock, when nothing could be decided for it: the minute it shows
    // is settled now, not on the next tick.
    setDate(m_date);
}

void QXComplicationCommonNoTextLayer::clockDidChange(const ZVShownClock& clock)
{
    if (!m_clock.take(clock))
        return;
    // Back to -1, meaning not read yet, before the next call asks isOnMars through showsSeconds;
    // otherwise the previous clock's planet would decide.
    m_isOnMars = -1;
    tellWhetherSecondsShow();
}

void QXComplicationCommonNoTextLayer::setIsActiveVisible(bool visible)
{
    if (visible == m_isActiveVisible)
        return;
    m_isActiveVisible = visible;
    tellWhetherSecondsShow();
    // Ticks that came while the view was hidden only stored the date, so what it shows may be long
    // out of date.
    if (visible)
        forceUpdateComplication();
}

bool QXComplicationCommonNoTextLayer::showsSeconds() const
{
    // The qualifier selects the free function; the bare name would find this member, which takes
    // no arguments.
    return ZVClockFaceOptions::showsSeconds(clockOption(), isOnMars());
}

void QXComplicationCommonNoTextLayer::tellWhetherSecondsShow()
{
    // A removed, hidden or recordless view reports false whatever its options ask for.
    m_secondsShown.set(!m_removed && m_isActiveVisible && modelData() && showsSeconds());
}

void QXComplicationCommonNoTextLayer::forceUpdateComplication()
{
    // The options may have changed, and with them the seconds shown.
    tellWhetherSecondsShow();
    // A clock without a stored identifier (the settings' preview) is still a clock to draw.
    if (m_removed || !modelData() || !m_isActiveVisible)
        return;
    // Attributes are renewed first, since a subclass that sets its text in updateComplication has
    // it drawn at once with the cached ones.
    refreshAttributes();
    runUpdateComplication();
}

void QXComplicationCommonNoTextLayer::stopFollowingTime()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("date"));
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXComplicationCommonNoTextLayer::removeCustomControl()
{
    stopFollowingTime();
    m_removed = true;
    tellWhetherSecondsShow();
}

void QXComplicationCommonNoTextLayer::setDate(double date)
{
    // Stored before the checks, so a hidden view or one without a clock has the latest date ready
    // when it can draw again.
    m_date = date;
    if (m_removed || !m_isActiveVisible)
        return;
    const std::optional<QVariantMap>& record = modelData();
    if (!record)
        return;
    // Most ticks keep the minute of a clock without seconds: they skip the decision altogether.
    if (m_throttle.needsDecision(date, m_clock.generation(),
            [this, &record] { return ZVClockFaceOptions::showsSeconds(clockOptionForRecord(*record), isOnMars()); }))
        throttledRedraw();
}

// Runs only from setDate, which has already made sure of a record and a visible view. The redraw
// is handed to the throttle as a callback, so updateCount grows only when the throttle runs it.
void QXComplicationCommonNoTextLayer::throttledRedraw()
{
    if (m_removed)
        return;
    const bool seconds = showsSeconds();
    m_secondsShown.set(m_isActiveVisible && seconds);
    m_throttle.decide(m_date, seconds, [this] { runUpdateComplication(); });
}

void QXComplicationCommonNoTextLayer::runUpdateComplication()
{
    ++m_updateCount;
    updateComplication();
}

quint32 QXComplicationCommonNoTextLayer::clockOptionForRecord(const QVariantMap& record) const
{
    const quint32 custom = customTimeFormat(record);
    // The clock's own format counts only with its ClockOverrideActive bit set; otherwise the
    // global options replace it whole. The own field still goes to addMarsBits in both cases.
    const quint32 field = (custom & ZVTimeFormatOptions::ClockOverrideActive) ? custom : globalClockOption();
    return addMarsBits(field, custom, isOnMars());
}

bool QXComplicationCommonNoTextLayer::isOnMars() const
{
    // Read from the record once and kept until clockDidChange, because the ticks ask for it
    // repeatedly. Without a record an empty map is read.
    if (m_isOnMars == -1)
        m_isOnMars = WorldClockRecord::integerValue(
            modelData().value_or(QVariantMap()), WorldClockRecord::isOnMarsKey);
    return m_isOnMars != 0;
}

QString QXComplicationCommonNoTextLayer::marsTimeZone() const
{
    return WorldClockRecord::stringValue(modelData().value_or(QVariantMap()), WorldClockRecord::timeZoneKey);
}

float QXComplicationCommonNoTextLayer::longitude() const
{
    // A missing record or key yields an invalid QVariant, which toFloat turns into 0.
    return modelData()
        .value_or(QVariantMap())
        .value(QString::fromLatin1(WorldClockRecord::longitudeKey))
        .toFloat();
}

float QXComplicationCommonNoTextLayer::latitude() const
{
    return modelData()
        .value_or(QVariantMap())
        .value(QString::fromLatin1(WorldClockRecord::latitudeKey))
        .toFloat();
}

QString QXComplicationCommonNoTextLayer::marsTimeFormat() const
{
    const quint32 option = clockOption();
    // Tested first, so LMST wins when both bits are set; LMZT is the answer when neither is.
    if (option & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
        return QStringLiteral("LMST");
    if (option & ZVTimeFormatOptions::MarsLocalTrueSolarTime)
        return QStringLiteral("LTST");
    return QStringLiteral("LMZT");
}

platform::Date QXComplicationCommonNoTextLayer::adjustedDateForDate(double date) const
{
    const platform::Date earth(date);
    if (!isOnMars())
        return earth;
    return ZVClockFaceTime::marsDateForEarthDate(earth, clockOption(), modelData().value_or(QVariantMap()));
}

platform::Date QXComplicationCommonNoTextLayer::adjustedEndDate() const
{
    return adjustedDateForDate(QXTimer::sharedTimer().dateIncludingTimeScrubRightValue());
}

void QXComplicationCommonNoTextLayer::setQxStringValue(const QString& value)
{
    const QString next = value.isNull() ? QString(QLatin1String("")) : value;
    // An unset optional differs from every string, so the first call signals a change even for
    // empty text. Later calls with equal text refresh the layer without a signal.
    const bool changed = m_qxStringValue != next;
    m_qxStringValue = next;
    // The layer gets the text before the signal goes out, so a holder that measures in response
    // sees the new text.
    refreshLayer();
    if (changed)
        emit qxStringValueChanged();
}

void QXComplicationCommonNoTextLayer::setWindowColor(qint64 windowColor)
{
    QXViewLightPlus::setWindowColor(windowColor);
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
    refreshAttributes();
    refreshLayer();
}

void QXComplicationCommonNoTextLayer::qxUINeedRefreshDueToDynamicFont()
{
    refreshAttributes();
    refreshLayer();
    // A new font can change the space the text needs while the bounds stay equal, a case qxlayout
    // would skip.
    resizeSubLayer();
}

void QXComplicationCommonNoTextLayer::qxUINeedRefreshDueToColor()
{
    refreshAttributes();
    refreshLayer();
}

void QXComplicationCommonNoTextLayer::qxlayout()
{
    if (bounds() != m_oldbounds) {
        // Set before the hook, so a layout pass started from inside it finds equal bounds and
        // stops. During the hook oldbounds() therefore already returns the new rectangle.
        m_oldbounds = bounds();
        resizeSubLayer();
    }
}
