/*
 * Keeps a row's strip of mini icons in step with its clock. Two paths feed it: updateView reads
 * the record for the calendar, home and notes icons, and updateComplication compares daylight
 * saving around the shown date. Both note in m_didIconsChanged whether the wanted set differs,
 * then call rearrangeIcon, which creates missing icons and has updateMiniConstraintsIsAnim slide
 * and fade them. Icons no longer wanted are deleted in checkWhatToRemove, after the fade or at
 * once if nothing changed.
 */
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"

#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/time/Calendar.h"

#include <cmath>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

namespace {
// Two days of 24 hours in seconds (2 * 86400), the distance looked ahead of and behind the shown
// date for a daylight-saving change.
constexpr double twoDays = 172800;
}

QXMiniComplicationContainerView::QXMiniComplicationContainerView(QWidget* parent)
    : QXViewLight(parent)
{
    // The timer's windowDate arrives through setDate, which does the throttling.
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("date"), &QXTimer::sharedTimer(), QStringLiteral("windowDate"));
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication),
        [this](const platform::Notification&) { updateView(); });
}

void QXMiniComplicationContainerView::setClock(const ZVShownClock& clock)
{
    m_clock = clock;
    updateView();
    // A clock of its own is a first tick for the daylight icon: it is looked at now, not after the
    // quarter of an hour the ticks wait for.
    m_genelastDateUpdate.reset();
    // A date of 0 means that none has arrived yet.
    if (m_date != 0)
        setDate(m_date);
}

void QXMiniComplicationContainerView::clockDidChange(const ZVShownClock& clock)
{
    // The records must be compared before m_clock is overwritten on the next line.
    const bool edited = clock.record != m_clock.record;
    m_clock = clock;
    if (edited)
        updateView();
}

void QXMiniComplicationContainerView::setDate(double date)
{
    // Stored even when the look is skipped, because rearrangeIcon reads it for the highlight.
    m_date = date;
    if (m_removed)
        return;
    // The absolute difference lets a jump back in time count like one forward. The last look is
    // stored rounded down to its minute: a look at 1000 is kept as 960, so 1859 is still skipped
    // and 1860 is looked at.
    if (m_genelastDateUpdate && std::fabs(std::floor(m_date) - *m_genelastDateUpdate) < 900)
        return;
    // Before the row has its clock there is nothing to look at: the quarter of an hour starts with
    // the first look.
    if (!m_clock.timeZone)
        return;
    updateComplication();
    m_genelastDateUpdate = std::floor(m_date / 60) * 60;
}

void QXMiniComplicationContainerView::updateView()
{
    if (m_removed)
        return;
    m_didIconsChanged = false;
    // A clock without a record gives an empty map, so none of these three icons is wanted.
    const QVariantMap fields = m_clock.record.value_or(QVariantMap());
    const bool calendar
        = WorldClockRecord::boolValue(fields, WorldClockRecord::showDaysOffKey) && !m_isOnlyDaylightDisplayed;
    const bool home = WorldClockRecord::boolValue(fields, WorldClockRecord::showInMenuBarKey)
        && !m_isOnlyDaylightDisplayed;
    // The key's presence is enough, whatever its value.
    const bool notes
        = fields.contains(QString::fromLatin1(WorldClockRecord::notesKey)) && !m_isOnlyDaylightDisplayed;
    // Compared before the members take the new values; the result decides whether the strip
    // animates or merely tidies up.
    if (calendar != m_isCalendarIcon || home != m_isTimezoneIcon || notes != m_isNotesIcon)
        m_didIconsChanged = true;
    m_isCalendarIcon = calendar;
    m_isTimezoneIcon = home;
    m_isNotesIcon = notes;
    // Only for an icon that already exists; rearrangeIcon sets the tooltip of a new one.
    if (m_miniNotes)
        m_miniNotes->updateToolTipWithData(fields.value(QString::fromLatin1(WorldClockRecord::notesKey)));
    rearrangeIcon();
}

void QXMiniComplicationContainerView::updateComplication()
{
    m_didIconsChanged = false;
    const auto& object = m_clock.timeZone;
    if (!object)
        return;
    const platform::TimeZone& zone = object->unitClockTimeZone();
    const bool now = zone.isDaylightSavingTime(platform::Date(m_date));
    const bool ahead = zone.isDaylightSavingTime(platform::Date(m_date + twoDays));
    const bool behind = zone.isDaylightSavingTime(platform::Date(m_date - twoDays));
    // Holds the daylight-saving flag of two days ago. Around a single change, true therefore means
    // that daylight saving is ending, and rearrangeIcon picks the icon by it.
    m_isWinterTime = behind;
    // State 1 is a change within the coming two days, 2 one within the past two, 0 neither; the
    // coming one wins. If daylight saving starts on the 10th, the 9th has it off now and on ahead,
    // giving 1. The 11th has it on now and off behind, giving 2. On the 13th all three flags
    // agree, giving 0.
    const qint64 state = now != ahead ? 1 : (now != behind ? 2 : 0);
    if (state != m_daylightIconState)
        m_didIconsChanged = true;
    m_daylightIconState = state;
    // Refreshes an icon that is already there; one created by rearrangeIcon gets its data there.
    updateMiniDayLightInfo();
    rearrangeIcon();
}

void QXMiniComplicationContainerView::updateMiniDayLightInfo()
{
    if (!m_miniDaylight)
        return;
    const auto& object = m_clock.timeZone;
    if (!object)
        return;
    // nextTransition searches forward, so a change already past is found by starting two days
    // back. If no transition is found, the icon keeps its earlier date.
    const double from = m_daylightIconState == 1 ? m_date : m_date - twoDays;
    if (auto transition = object->unitClockTimeZone().nextTransition(platform::Date(from)))
        m_miniDaylight->daylightDate = transition->timeIntervalSince1970();
    m_miniDaylight->daylightIconState = m_daylightIconState;
    m_miniDaylight->isWinterTime = m_isWinterTime;
}

double QXMiniComplicationContainerView::numberOfHoursAtDate(double date) const
{
    const auto& object = m_clock.timeZone;
    // 24 is the ordinary length, so a missing time object or next day leads to no highlight.
    if (!object)
        return 24;
    // The day is the clock's own: its change day is highlighted whatever the user's zone.
    const platform::Calendar& calendar = object->unitClockCalendar();
    // Measures from one start of day to the next instead of assuming 24 hours: a day that skips an
    // hour gives 82800 / 3600 = 23.
    const platform::Date start = calendar.startOfDay(platform::Date(date));
    const auto next = calendar.dateByAdding(platform::CalendarUnitDay, 1, start);
    return next ? next->timeIntervalSinceDate(start) / 3600.0 : 24;
}

template <typename Icon>
Icon* QXMiniComplicationContainerView::createIcon(QPointer<LayoutConstraint>& position, qint32 iconId)
{
    // A new icon starts transparent and outside the strip, so the arrangement that follows must
    // not take its early return.
    m_didIconsChanged = true;
    auto* icon = new Icon;
    addSubview(icon);
    icon->setAlphaValue(0);
    // In a horizontal view the icons are stacked from the bottom edge, so the strip's width sets
    // their size; otherwise its height does. Icons are square either way.
    const bool vertical = m_isComplicationForHorizontalView;
    const double across = vertical ? bounds().width() : bounds().height();
    const LayoutAttribute size = vertical ? LayoutAttribute::Width : LayoutAttribute::Height;
    LayoutConstraint::create(icon, LayoutAttribute::Height, LayoutRelation::Equal, this, size)
        ->setActive(true);
    LayoutConstraint::create(icon, LayoutAttribute::Width, LayoutRelation::Equal, this, size)
        ->setActive(true);
    if (vertical) {
        LayoutConstraint::create(
            icon, LayoutAttribute::CenterX, LayoutRelation::Equal, this, LayoutAttribute::CenterX)
            ->setActive(true);
        // The strip is the first item here, the icon in the other branch, so that a growing
        // constant moves the icon inwards from its edge in both. The starting constant of minus
        // two icon sizes, -24 for a size of 12, lets the icon slide in from outside.
        position = LayoutConstraint::create(this, LayoutAttribute::Bottom, LayoutRelation::Equal, icon,
            LayoutAttribute::Bottom, 1.0, -2 * across);
    } else {
        LayoutConstraint::create(
            icon, LayoutAttribute::CenterY, LayoutRelation::Equal, this, LayoutAttribute::CenterY)
            ->setActive(true);
        position = LayoutConstraint::create(icon, LayoutAttribute::Leading, LayoutRelation::Equal, this,
            LayoutAttribute::Leading, 1.0, -2 * across);
    }
    position->setActive(true);
    icon->setIconPath(iconId);
    return icon;
}

// Only creates icons; those no longer wanted stay until checkWhatToRemove, so that they can fade
// out.
void QXMiniComplicationContainerView::rearrangeIcon()
{
    if (m_isCalendarIcon && !m_miniCalendar)
        m_miniCalendar = createIcon<ZVComplicationMiniCalendar>(m_constraintMiniCalendar, 4);
    if (m_isTimezoneIcon && !m_miniHome)
        m_miniHome = createIcon<ZVComplicationMiniHome>(m_constraintMiniHome, 3);
    if (m_isNotesIcon && !m_miniNotes) {
        m_miniNotes = createIcon<ZVComplicationNotesAvailable>(m_constraintMiniNote, 2);
        m_miniNotes->updateToolTipWithData(
            m_clock.record.value_or(QVariantMap()).value(QString::fromLatin1(WorldClockRecord::notesKey)));
    }
    if (m_daylightIconState != 0) {
        if (!m_miniDaylight) {
            m_miniDaylight
                = createIcon<ZVComplicationMiniDaylight>(m_constraintMiniDaylight, m_isWinterTime ? 0 : 1);
            updateMiniDayLightInfo();
        }
        // Asked on each pass, not just at creation, since the icon outlives the change day itself.
        m_miniDaylight->setIsIconHighlighted(numberOfHoursAtDate(m_date) != 24);
    }
    updateMiniConstraintsIsAnim(true);
}

void QXMiniComplicationContainerView::updateMiniConstraintsIsAnim(bool animated)
{
    if (!m_miniCalendar && !m_miniHome && !m_miniNotes && !m_miniDaylight)
        return;
    // With the same set wanted there is nothing to move, but an unwanted leftover is still
    // dropped.
    if (!m_didIconsChanged) {
        checkWhatToRemove();
        return;
    }
    // Settles pending layout first, so that the animation starts from the icons' present places.
    layoutSubtreeIfNeeded();
    const double size = m_isComplicationForHorizontalView ? bounds().width() : bounds().height();
    // Along the strip: daylight, home, calendar, notes, a quarter of an icon apart.
    const double sign = 1.0;
    // Only wanted icons advance the offset, so a missing one leaves no gap: at size 12, daylight,
    // home and notes sit at 0, 15 and 30. An unwanted icon keeps its constant and fades where it
    // is.
    double offset = 0;
    if (m_daylightIconState != 0 && m_constraintMiniDaylight) {
        m_constraintMiniDaylight->setConstant(0);
        offset = 1.25 * size;
    }
    if (m_isTimezoneIcon && m_constraintMiniHome) {
        m_constraintMiniHome->setConstant(sign * offset);
        offset += 1.25 * size;
    }
    if (m_isCalendarIcon && m_constraintMiniCalendar) {
        m_constraintMiniCalendar->setConstant(sign * offset);
        offset += 1.25 * size;
    }
    if (m_isNotesIcon && m_constraintMiniNote)
        m_constraintMiniNote->setConstant(sign * offset);
    // The strip may be deleted before the animation completes, so the completion handler holds a
    // guarded pointer.
    QPointer<QXMiniComplicationContainerView> self(this);
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        animated ? 0.25 : 0.0,
        [this] {
            if (m_miniCalendar)
                m_miniCalendar->setAlphaValue(m_isCalendarIcon ? 1 : 0);
            if (m_miniHome)
                m_miniHome->setAlphaValue(m_isTimezoneIcon ? 1 : 0);
            if (m_miniNotes)
                m_miniNotes->setAlphaValue(m_isNotesIcon ? 1 : 0);
            if (m_miniDaylight)
                m_miniDaylight->setAlphaValue(m_daylightIconState != 0 ? 1 : 0);
            // Laying out inside the animation block is what makes the new constants show as
            // movement.
            layoutSubtreeIfNeeded();
        },
        [self] {
            if (self)
                self->checkWhatToRemove();
        });
}

// Reads the flags when it runs, not when the fade began, so an icon wanted again in the meantime
// survives. Dropped pointers are cleared at once, which lets rearrangeIcon create a fresh icon.
void QXMiniComplicationContainerView::checkWhatToRemove()
{
    auto drop = [](auto& icon, bool wanted) {
        if (icon && !wanted) {
            QXViewLight::removeView(icon);
            icon->deleteLater();
            icon = nullptr;
        }
    };
    drop(m_miniCalendar, m_isCalendarIcon);
    drop(m_miniHome, m_isTimezoneIcon);
    drop(m_miniNotes, m_isNotesIcon);
    drop(m_miniDaylight, m_daylightIconState != 0);
}

// The leading null test keeps a null argument from matching an icon that does not exist.
std::optional<double> QXMiniComplicationContainerView::positionOf(const platform::View* icon) const
{
    if (icon && icon == m_miniDaylight && m_constraintMiniDaylight)
        return m_constraintMiniDaylight->constant();
    if (icon && icon == m_miniHome && m_constraintMiniHome)
        return m_constraintMiniHome->constant();
    if (icon && icon == m_miniCalendar && m_constraintMiniCalendar)
        return m_constraintMiniCalendar->constant();
    if (icon && icon == m_miniNotes && m_constraintMiniNote)
        return m_constraintMiniNote->constant();
    return std::nullopt;
}

void QXMiniComplicationContainerView::layout()
{
    QXViewLight::layout();
    if (frame() != m_lastBounds) {
        m_lastBounds = frame();
        // The icons follow the new size at once, after this layout pass.
        platform::Dispatch::mainQueue(this, [this] {
            // The set of icons is unchanged after a resize, so the flag is forced to get the
            // offsets computed for the new size.
            m_didIconsChanged = true;
            updateMiniConstraintsIsAnim(false);
        });
    }
}

void QXMiniComplicationContainerView::removeCustomControl()
{
    // Set first, so that a late date or notification finds setDate and updateView returning early.
    m_removed = true;
    for (platform::View* icon :
        { static_cast<platform::View*>(m_miniCalendar.data()),
            static_cast<platform::View*>(m_miniHome.data()), static_cast<platform::View*>(m_miniNotes.data()),
            static_cast<platform::View*>(m_miniDaylight.data()) })
        if (icon) {
            QXViewLight::removeView(icon);
            // The pointers are not cleared here; each QPointer becomes null when its icon is
            // really deleted.
            icon->deleteLater();
        }
    qxunbindToObjectWithKeyPath(this, QStringLiteral("date"));
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}
