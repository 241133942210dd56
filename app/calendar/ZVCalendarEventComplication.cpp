/*
 * Picks one event from the day's records and hands its parts to three child views for title, time
 * and meeting icon, which it then lays out in a row. Date changes from the timer go through
 * setDate(), which drops small steps and puts the lookup off to a later turn of the event loop. A
 * notice of new events goes straight to updateComplication(), because the records can change while
 * the date stands still. Both routes end in fill() or showNoEvent(), then placeParts().
 */
#include "app/calendar/ZVCalendarEventComplication.h"

#include "app/calendar/ZVEventActions.h"
#include "app/calendar/ZVEventDetails.h"
#include "app/calendar/ZVEventTimeView.h"
#include "app/calendar/ZVEventTitleView.h"
#include "app/calendar/ZVEventVideoIconView.h"
#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessibleWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 8;
constexpr double kIconTop = 4;
// Between the icon and the title's first letter.
constexpr double kIconGap = 4;
constexpr double kDateStepGate = 60;
constexpr float kDayLength = 86400;

// Read as one line of text, "title, time"; the icon stays reachable as a button of its own.
class AccessibleComplication : public QAccessibleWidget {
public:
    explicit AccessibleComplication(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        auto* view = static_cast<ZVCalendarEventComplication*>(widget());
        if (t == QAccessible::Name)
            return view->qxDescription();
        if (t == QAccessible::Description)
            return view->toolTip();
        return QAccessibleWidget::text(t);
    }
    // With no event to tell, there is nothing to read.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Adds to the base's answer, so a widget that is hidden anyway stays invisible to
        // assistive tools.
        s.invisible = s.invisible || !static_cast<ZVCalendarEventComplication*>(widget())->hasContent();
        return s;
    }
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<ZVCalendarEventComplication*>(object))
        return new AccessibleComplication(view);
    // Null lets Qt go on to the other installed factories for objects of other classes.
    return nullptr;
}
} // namespace

ZVCalendarEventComplication::ZVCalendarEventComplication(Kind kind, QXTimer* timer, QWidget* parent)
    : QXViewLight(parent)
    , m_kind(kind)
    , m_timer(timer ? timer : &QXTimer::sharedTimer())
{
    // The static's initializer runs once per process, so further views don't install the factory
    // again.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)accessible;
    setTranslatesAutoresizingMaskIntoConstraints(true);
    m_timeView = new ZVEventTimeView(true, this);
    m_titleView = new ZVEventTitleView(true, this);
    // In the room the title keeps on its leading side; a sibling, as the title lets clicks through.
    m_iconView = new ZVEventVideoIconView(true, this);
    m_iconView->hide();
    const double side = m_iconView->iconWidth();
    // The room is that of the clickable target around the icon, which placeParts() also uses, so
    // the title has the right indent before the first layout.
    m_titleView->setIconRoom(ZVEventVideoIconView::targetFrameForIcon(QRectF(0, 0, side, side)).width() + kIconGap);
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::needRefreshCalendarEvents),
        [this](const platform::Notification&) { updateComplication(); });
    connect(m_timer, &QXTimer::windowDateChanged, this, [this] { setDate(m_timer->windowDate()); });
    setDate(m_timer->windowDate());
}

ZVCalendarEventComplication::~ZVCalendarEventComplication()
{
    // The observer's lambda holds a bare this, so it has to go before the object does; the timer
    // connection is ended by Qt itself.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<qsizetype> ZVCalendarEventComplication::chosenEventIndex(
    Kind kind, const QVariantList& events, double date)
{
    std::optional<qsizetype> chosen;
    // Single precision, as the times were always compared; a tie goes to the later record.
    float best = kDayLength;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QVariantMap event = events.at(i).toMap();
        // Subtracted in double and narrowed afterwards: a float can't hold a large absolute time
        // to the second, but a distance within a day it can.
        const float s = static_cast<float>(event.value(QStringLiteral("startDate")).toDouble() - date);
        const float e = static_cast<float>(event.value(QStringLiteral("endDate")).toDouble() - date);
        // With starts 600 and 1800 seconds ahead, best drops to 600 and the second is passed over.
        // A start more than 86400 seconds ahead never qualifies.
        if (kind == Kind::UpNext && s >= 0 && s <= best) {
            best = s;
            // Of the events in progress, one that ends in 300 seconds beats one that ends in 3600.
            // All-day records aren't left out here, so one can win by its times before the
            // fallback below.
            chosen = i;
        } else if (kind == Kind::Now && e >= 0 && s <= 0 && e <= best) {
            best = e;
            chosen = i;
        }
    }
    if (chosen)
        return chosen;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events.at(i).toMap().value(QStringLiteral("allDay")).toBool())
            return i;
    }
    return std::nullopt;
}

void ZVCalendarEventComplication::setDate(double date)
{
    m_date = date;
    // Within the step nothing is looked up again: a date that stays there asks for no turn.
    if (m_updateQueued || std::abs(m_date - m_lastDateUpdate) <= kDateStepGate)
        return;
    // Further calls before the queued turn just store their date, so a burst of changes costs one
    // lookup, made with the latest date.
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        // Tested again as the date may have moved back: with the last update at 1000, 1061 queues
        // a turn, but a return to 1050 before it runs makes the lookup needless.
        if (std::abs(m_date - m_lastDateUpdate) > kDateStepGate) {
            updateComplication();
            // Not set by a refresh from a notice, so that doesn't shift the point from which the
            // next step is measured.
            m_lastDateUpdate = m_date;
        }
    });
}

void ZVCalendarEventComplication::updateComplication()
{
    // Without access the parts keep what they show; the container decides whether it is seen.
    if (QXEventAccess::sharedInstance()->isAuthorizedCalendars() != QXEventAccess::fullAccess)
        return;
    const auto day = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(m_date));
    if (!day) {
        showNoEvent();
        return;
    }
    const QVariantList events = ZVEventActions::eventsForDay(*day);
    const std::optional<qsizetype> chosen = chosenEventIndex(m_kind, events, m_date);
    if (chosen)
        fill(events.at(*chosen).toMap(), *day);
    else
        showNoEvent();
    // Has to follow the new contents, since the title's width depends on the width of the time
    // text.
    placeParts();
    update();
}

void ZVCalendarEventComplication::fill(const QVariantMap& event, platform::Date day)
{
    const ZVEventDetails details = ZVEventDetails::fromRecord(event);
    m_titleView->setTitle(details.title);
    m_timeView->setDate(day);
    m_timeView->setStartDate(details.startDate);
    m_timeView->setEndDate(details.endDate);
    m_timeView->setAllDay(details.allDay);
    // A meeting of a service without an icon still gets the (empty) icon, which opens the link.
    m_titleView->setIsVideoEvent(details.hasLink());
    m_iconView->setIconId(details.iconId);
    m_iconView->setLinkStringValue(details.link);
    m_iconView->setVisible(details.hasLink());
    // A stale tool tip would describe another event.
    setToolTip(details.toolTip());
}

void ZVCalendarEventComplication::showNoEvent()
{
    m_timeView->setIsNoEventFound(true);
    m_titleView->setIsNoEventFound(true);
    m_titleView->setIsVideoEvent(false);
    // Clears the link as well as hiding the icon, so the view doesn't hold on to the previous
    // event's meeting.
    m_iconView->setLinkStringValue(QString());
    m_iconView->hide();
    setToolTip(QString());
}

void ZVCalendarEventComplication::removeCustomControl()
{
    // Both sources of updates are cut before the parts go. The part pointers turn null once their
    // views are deleted, which is why the measuring and placing methods test them.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_timer)
        disconnect(m_timer.data(), nullptr, this, nullptr);
    for (QXViewLight* part : std::initializer_list<QXViewLight*> { m_iconView, m_titleView, m_timeView }) {
        if (part)
            removeView(part);
    }
}

double ZVCalendarEventComplication::preferredHeight() const
{
    const double title = m_titleView ? m_titleView->preferredHeightForWidth(width()) : 0;
    const double time = m_timeView ? m_timeView->preferredSize().height() : 0;
    // Tall enough for the whole of the join button while it shows.
    const double button = m_iconView && !m_iconView->isHidden() ? ZVEventVideoIconView::kMinimumTarget : 0;
    return std::ceil(std::max({ title, time, button }));
}

QSize ZVCalendarEventComplication::sizeHint() const
{
    return QSize(320, static_cast<int>(preferredHeight()));
}

bool ZVCalendarEventComplication::hasContent() const
{
    return (m_titleView && !m_titleView->stringValue().isEmpty())
        || (m_timeView && !m_timeView->stringValue().isEmpty());
}

QString ZVCalendarEventComplication::qxDescription() const
{
    const QString title = m_titleView ? m_titleView->stringValue() : QString();
    const QString time = m_timeView ? m_timeView->stringValue() : QString();
    return title + QStringLiteral(", ") + time;
}

void ZVCalendarEventComplication::placeParts()
{
    if (!m_titleView || !m_timeView)
        return;
    const double w = width();
    const double h = height();
    const QSizeF time = m_timeView->preferredSize();
    const bool rtl = isInterfaceRightToLeft();
    // Frames are worked out for left-to-right and flipped here: at width 320, one from 252 to 312
    // moves to 8 to 68.
    auto mirrored = [w, rtl](QRectF frame) {
        if (rtl)
            frame.moveLeft(w - frame.right());
        return frame;
    };
    m_timeView->setLayoutGeometry(mirrored(QRectF(w - kMargin - time.width(), 0, time.width(), h)));
    // Three margins: before the title, between title and time, and after the time. At width 320
    // with a time 60 wide the title gets 236 and ends at 244, 8 before the time. In a narrow view
    // it stops at 0.
    const double titleWidth = std::max(0.0, w - kMargin - kMargin - kMargin - time.width());
    m_titleView->setLayoutGeometry(mirrored(QRectF(kMargin, 0, titleWidth, h)));
    if (m_iconView) {
        const double side = m_iconView->iconWidth();
        QRectF target = ZVEventVideoIconView::targetFrameForIcon(
            QRectF(kMargin, std::max(0.0, std::min(kIconTop, (h - side) / 2)), side, side));
        // Keeps the target inside the row. The inner max is needed because std::clamp requires its
        // upper bound not to be below the lower; a target taller than the row starts at 0.
        target.moveTop(std::clamp(target.top(), 0.0, std::max(0.0, h - target.height())));
        m_titleView->setIconRoom(target.width() + kIconGap);
        m_iconView->setLayoutGeometry(mirrored(target));
        // The icon lies over the title's frame, so it must be stacked above it.
        m_iconView->raise();
    }
}

void ZVCalendarEventComplication::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    placeParts();
}
