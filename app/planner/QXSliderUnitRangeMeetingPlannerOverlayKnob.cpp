#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <cmath>

QXSliderUnitRangeMeetingPlannerOverlayKnob::QXSliderUnitRangeMeetingPlannerOverlayKnob(
    QXTimer* timer, QWidget* parent)
    : QXView(Background::Clear, parent)
    , m_timer(timer)
    , m_geometry(QXSliderRangeKnobGeometry::touchBarRefCityHeight)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QXSliderUnitRangeMeetingPlannerOverlayKnob::~QXSliderUnitRangeMeetingPlannerOverlayKnob()
{
    removeCustomControl();
}

QXTimer& QXSliderUnitRangeMeetingPlannerOverlayKnob::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::addOverlayKnobToContainer(QWidget* container)
{
    if (!container)
        return;
    m_container = container;
    setParent(container);
    container->installEventFilter(this);
    connect(&timer(), &QXTimer::doubleRealTimeScrubRightValueChanged, this,
        &QXSliderUnitRangeMeetingPlannerOverlayKnob::placeInContainer);
    connect(&timer(), &QXTimer::windowDateChanged, this,
        &QXSliderUnitRangeMeetingPlannerOverlayKnob::refreshTexts);
    connect(&timer(), &QXTimer::dateIncludingTimeScrubRightValueChanged, this,
        &QXSliderUnitRangeMeetingPlannerOverlayKnob::refreshTexts);
    if (!m_isLocatedInTouchBar) {
        // While a row is dragged to a new place the overlays step aside.
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, QString::fromLatin1(QXSliderRangeMeetingPlannerKnob::willDragNotice),
            [this](const platform::Notification&) { QXSliderRangeMeetingPlannerKnob::fadeViewTo(this, 0); });
        center.addObserver(this, QString::fromLatin1(QXSliderRangeMeetingPlannerKnob::didDragNotice),
            [this](const platform::Notification&) { QXSliderRangeMeetingPlannerKnob::fadeViewTo(this, 1); });
    }
    placeInContainer();
    show();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::removeCustomControl()
{
    if (m_container)
        m_container->removeEventFilter(this);
    disconnect(&timer(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_container = nullptr;
}

bool QXSliderUnitRangeMeetingPlannerOverlayKnob::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        placeInContainer();
    return QXView::eventFilter(watched, event);
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    refreshTexts();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (visible)
        refreshTexts();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setIsLocatedInTouchBar(bool value)
{
    m_isLocatedInTouchBar = value;
    m_geometry = QXSliderRangeKnobGeometry(QXSliderRangeKnobGeometry::touchBarRefCityHeight);
    placeInContainer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setRefCityHeight(double height)
{
    m_geometry = QXSliderRangeKnobGeometry(height);
    placeInContainer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::placeInContainer()
{
    if (!m_container)
        return;
    setLayoutGeometry(m_geometry.frameInContainer(
        timer().doubleRealTimeScrubRightValue(), QSizeF(m_container->size()), isInterfaceRightToLeft()));
    refreshTexts();
    setNeedsDisplay();
}

bool QXSliderUnitRangeMeetingPlannerOverlayKnob::showsEndClock() const
{
    return m_geometry.showsEndClock(width());
}

QString QXSliderUnitRangeMeetingPlannerOverlayKnob::timeText(double date) const
{
    const auto zone
        = ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier(m_bundleIdentifier);
    if (!zone || m_bundleIdentifier.isEmpty())
        return QString();
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    const quint32 options
        = model ? model->clockTimeAndDateOption() : QXDateTimeFormatter::defaultGlobalOptions;
    return QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
        platform::Date(date), zone->unitClockCalendar(), options);
}

QString QXSliderUnitRangeMeetingPlannerOverlayKnob::mainClockText() const
{
    return m_mainText;
}

QString QXSliderUnitRangeMeetingPlannerOverlayKnob::secondClockText() const
{
    return m_secondText;
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::refreshTexts()
{
    if (!m_isActiveVisible)
        return;
    const QString main = timeText(timer().windowDate());
    const QString second = showsEndClock() ? timeText(timer().dateIncludingTimeScrubRightValue()) : QString();
    // The texts change once a minute at most: a tick that leaves them as they are paints nothing.
    if (main == m_mainText && second == m_secondText)
        return;
    m_mainText = main;
    m_secondText = second;
    setNeedsDisplay();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double b = width();
    const double h = height();
    const double w = std::max(0.0, b - m_geometry.knobWidth);
    const double side = b / 2 - w / 2 - 4;
    const bool rtl = isInterfaceRightToLeft();
    if (rtl) {
        painter.translate(b, 0);
        painter.scale(-1, 1);
    }
    const QColor sides
        = m_isLocatedInTouchBar ? QColor::fromRgbF(0, 0, 0, 0.3f) : QXColor::knobOverlayColor();
    QColor tint = QXColor::tintColor();
    tint.setAlphaF(0.3f);
    if (side > 0) {
        painter.fillRect(QRectF(4, 0, side, h), sides);
        painter.fillRect(QRectF(b / 2 + w / 2, 0, side, h), sides);
    }
    if (w > 0)
        painter.fillRect(QRectF(4 + side, 0, w, h), tint);
    if (rtl) {
        painter.resetTransform();
    }
    QFont font = QApplication::font();
    font.setPointSizeF(std::max(8.0, std::min(h * 0.5, font.pointSizeF())));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_isLocatedInTouchBar ? QColor(Qt::white) : QXColor::qxLabelColor());
    const double d = m_geometry.knobWidth;
    const double clockWidth = w > 0 ? 0.9 * d : d;
    const double lift = m_isLocatedInTouchBar ? 0 : 1;
    QRectF main(0, -lift, clockWidth, h);
    QRectF second(b - clockWidth, -lift, clockWidth, h);
    if (rtl) {
        main.moveLeft(b - clockWidth);
        second.moveLeft(0);
    }
    painter.drawText(main, Qt::AlignCenter, m_mainText);
    if (!m_secondText.isEmpty())
        painter.drawText(second, Qt::AlignCenter, m_secondText);
}
