#include "app/calendar/QXGoToTodayButton.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/icons/QXCALayerMiniIcons.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QFontMetricsF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kDayBelowCentre = 2;
} // namespace

QXGoToTodayButton::QXGoToTodayButton(QWidget* parent)
    : QXTodayTextButton(parent)
{
    initControl();
}

QXGoToTodayButton::~QXGoToTodayButton()
{
    removeCustomControl();
}

void QXGoToTodayButton::initControl()
{
    QXTodayTextButton::initControl();
    layer()->setBackgroundColor(Qt::transparent);
    if (!m_icon) {
        m_icon = new QXCALayerMiniIcons;
        m_icon->setIconPath(13);
        // The sheet's path grows upwards while the button is flipped: turn it upright in place.
        m_icon->setAnchorPoint(QPointF(0.5, 0.5));
        m_icon->setTransform(QTransform::fromScale(1, -1));
        layer()->addSublayer(m_icon);
    }
    if (!m_boundToTimer) {
        m_boundToTimer = true;
        QXTimer& timer = QXTimer::sharedTimer();
        m_date = timer.windowDate();
        connect(&timer, &QXTimer::windowDateChanged, this,
            [this] { setDate(QXTimer::sharedTimer().windowDate()); });
        connect(&timer, &QXTimer::lastTodayDateDidChangeChanged, this,
            [this] { setLastTodayDateDidChange(QXTimer::sharedTimer().lastTodayDateDidChange()); });
        platform::NotificationCenter::defaultCenter().addObserver(this,
            QString::fromLatin1(ZVNotices::formatterToUpdate),
            [this](const platform::Notification&) { refreshLayer(); });
    }
    refreshLayer();
}

void QXGoToTodayButton::removeCustomControl()
{
    if (!m_boundToTimer)
        return;
    m_boundToTimer = false;
    disconnect(&QXTimer::sharedTimer(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXGoToTodayButton::qxUINeedRefresh()
{
    QXTodayTextButton::qxUINeedRefresh();
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
    refreshLayer();
}

void QXGoToTodayButton::layout()
{
    QXTodayTextButton::layout();
    if (!m_icon)
        return;
    // The sheet is a centred square a little narrower than the button, its path rebuilt for it.
    const QSizeF size = bounds().size();
    const double side = std::max(0.0, size.width() - 5);
    m_icon->setIconFrame(QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    fitTitleFont();
}

void QXGoToTodayButton::fitTitleFont()
{
    const QXTextAttributes style = QXTextAttribute::sharedInstance().complicationTodayButtonAttribute();
    if (!style.font)
        return;
    QFont font = *style.font;
    const double side = std::max(0.0, bounds().width() - 5);
    if (side > 0 && !title().isEmpty()) {
        // The page under the binding: the sheet less its frame, and about half its height for the
        // digits.
        const QFontMetricsF metrics(font);
        const double scale = std::min({ 1.0, (side - 5) / std::max(1.0, metrics.horizontalAdvance(title())),
            side * 0.5 / std::max(1.0, metrics.capHeight()) });
        if (scale < 1) {
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
            else
                font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        }
    }
    if (font != titleFont())
        setTitleFont(font);
}

void QXGoToTodayButton::drawContent(QPainter& painter, const QRectF& rect)
{
    // The day sits 2 points below the centre, in the sheet's page under its binding.
    QXTodayTextButton::drawContent(painter, rect.translated(0, kDayBelowCentre));
}

void QXGoToTodayButton::refreshLayer()
{
    ++m_redraws;
    // Always today's day, also while the planner shows another day.
    // The engine's calendar is in the menu-bar clock's zone: it takes the day of the live instant
    // (the shifted "today" of the clocks would count the zone's offset twice).
    const qint64 day = QXDateCalendarTimeZone::sharedInstance().dayForDate(platform::Clock::current().now());
    const QXTextAttributes style = QXTextAttribute::sharedInstance().complicationTodayButtonAttribute();
    setTitle(QXDateTimeFormatter::sharedInstance().convertDigitToLocale(day));
    // A screen reader hears the day the sheet shows after the button's name.
    setAccessibleDescription(title());
    fitTitleFont();
    setTitleColor(style.foregroundColor.value_or(QXColor::qxLabelColor()));
    if (m_icon)
        m_icon->setPathColor(QXColor::qxSecondaryLabelColor());
    update();
}

bool QXGoToTodayButton::isRefreshDue() const
{
    return std::abs(m_date - m_lastDateUpdate) > 60;
}

void QXGoToTodayButton::setDate(double seconds)
{
    m_date = seconds;
    // Redrawn at most once a minute: the other ticks need no turn of the loop.
    if (!isRefreshDue())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isRefreshDue()) {
                m_lastDateUpdate = m_date;
                refreshLayer();
            }
        },
        Qt::QueuedConnection);
}

void QXGoToTodayButton::setLastTodayDateDidChange(bool changed)
{
    QMetaObject::invokeMethod(
        this,
        [this, changed] {
            if (!changed)
                return;
            m_lastDateUpdate = m_date;
            refreshLayer();
        },
        Qt::QueuedConnection);
}

QString QXGoToTodayButton::accessibilityLabel() const
{
    return QXDateTimeFormatter::sharedInstance().localizedToday();
}
