#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "platform/core/Dispatch.h"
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

void QXComplicationCommonNoTextLayer::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    m_isOnMars = -1;
    updateView();
    refreshLayer();
    forceUpdateComplication();
}

void QXComplicationCommonNoTextLayer::setIsActiveVisible(bool visible)
{
    if (visible == m_isActiveVisible)
        return;
    m_isActiveVisible = visible;
    if (visible)
        forceUpdateComplication();
}

void QXComplicationCommonNoTextLayer::forceUpdateComplication()
{
    if (m_removed || m_bundleIdentifier.isNull() || !m_isActiveVisible)
        return;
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
}

void QXComplicationCommonNoTextLayer::setDate(double date)
{
    m_date = date;
    if (m_removed || !m_isActiveVisible)
        return;
    // One search of the clocks by identifier serves both questions below: every bound view asks
    // them on every tick.
    const std::optional<QVariantMap> record = modelData();
    if (!record)
        return;
    // Most ticks keep the minute of a clock without seconds: they need no turn of the loop at all.
    // The queued block decides again, with the options of the moment it runs.
    if (m_throttle.needsDecision(date, m_recordCache.generation(),
            [this, &record] { return isOnMars() || (clockOptionForRecord(*record) & secondsBit); }))
        platform::Dispatch::mainQueue(this, [this] { throttledRedraw(); });
}

void QXComplicationCommonNoTextLayer::throttledRedraw()
{
    if (m_removed)
        return;
    m_throttle.decide(
        m_date, (clockOption() & secondsBit) || isOnMars(), [this] { runUpdateComplication(); });
}

void QXComplicationCommonNoTextLayer::runUpdateComplication()
{
    ++m_updateCount;
    updateComplication();
}

std::optional<QVariantMap> QXComplicationCommonNoTextLayer::modelData() const
{
    return m_recordCache.record(m_bundleIdentifier);
}

std::shared_ptr<ZVClockUnitClockTimeZoneObject> QXComplicationCommonNoTextLayer::timeZoneObject() const
{
    return ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier(m_bundleIdentifier);
}

quint32 QXComplicationCommonNoTextLayer::clockOptionForRecord(const QVariantMap& record) const
{
    const quint32 custom = customTimeFormat(record);
    const quint32 field = (custom & overrideActiveBit) ? custom : globalClockOption();
    return addMarsBits(field, custom, isOnMars());
}

bool QXComplicationCommonNoTextLayer::isOnMars() const
{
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
    if (option & marsLocalMeanBit)
        return QStringLiteral("LMST");
    if (option & marsLocalTrueBit)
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
    m_qxStringValue = value.isNull() ? QString(QLatin1String("")) : value;
    refreshLayer();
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
        m_oldbounds = bounds();
        resizeSubLayer();
    }
}
