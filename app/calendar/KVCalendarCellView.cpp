/*
 * Draws one cell of the calendar grid, either a day number with its selection and event dot or a
 * week number, and presents day cells to assistive tools as buttons. The setters and the observed
 * notices feed updateViewStatus, which condenses date, month, selection, events and days off into
 * the bits of m_viewStatus. Painting, colours and the spoken label read those bits instead of
 * asking the models again, so a change in a model shows only after the status has been recomputed.
 * A date of 0 stands for an empty cell, and row -1 for a row hidden in week mode.
 */
#include "app/calendar/KVCalendarCellView.h"

#include "app/calendar/KVCalendarObjectDates.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/views/QXAccessibleLeafButton.h"
#include "platform/core/NotificationCenter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// One provider serves all cells. Keeping it inside the function means it exists before its first
// use, whatever the order in which statics are initialised.
KVCalendarCellView::EventDaysProvider& eventDays()
{
    static KVCalendarCellView::EventDaysProvider provider;
    return provider;
}

// Offers the cell to assistive tools. The widget exists even when its cell is empty, hidden or a
// week number, so role, state, help and actions each ask isAccessibilityElement() and show nothing
// usable in those cases.
class AccessibleCell : public QXAccessibleLeafButton {
public:
    explicit AccessibleCell(QWidget* widget)
        : QXAccessibleLeafButton(widget)
    {
    }
    KVCalendarCellView* cell() const { return static_cast<KVCalendarCellView*>(widget()); }
    QAccessible::Role role() const override
    {
        return cell()->isAccessibilityElement() ? QAccessible::Button : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The widget may well be visible on screen, but marking it invisible here lets screen
        // readers pass over it.
        if (!cell()->isAccessibilityElement())
            s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // No check is needed for the name, since accessibilityLabel() itself returns an empty text
        // for a cell that is not an element.
        if (t == QAccessible::Name)
            return cell()->accessibilityLabel();
        if (t == QAccessible::Help)
            return cell()->isAccessibilityElement() ? cell()->accessibilityHelp() : QString();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        if (!cell()->isAccessibilityElement())
            return {};
        return { pressAction(), showMenuAction() };
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            cell()->accessibilityPress();
        else if (name == showMenuAction())
            cell()->accessibilityShowMenu();
    }
};

// The "date" entry carries seconds since 1970 as a double, the form in which this class also reads
// it from the selectDate notice.
void post(const char* name, double seconds)
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(name), nullptr, QVariantMap { { QStringLiteral("date"), seconds } });
}
} // namespace

void KVCalendarCellView::setEventDaysProvider(EventDaysProvider provider)
{
    eventDays() = std::move(provider);
}

bool KVCalendarCellView::hasEvents(double dayStart)
{
    // Without a provider no day has events, and calling an empty std::function would throw.
    return eventDays() && eventDays()(dayStart);
}

KVCalendarCellView::KVCalendarCellView(KVCalendarObjectDates* calendarObject, qint64 cellRow, QWidget* parent)
    : QWidget(parent)
    , m_calendarObject(calendarObject)
    , m_cellRow(cellRow)
{
    QXAccessibleLeafButton::installFor<KVCalendarCellView, AccessibleCell>();
    // Clicks pass through to the widget underneath, so this class handles no mouse input; its own
    // press and menu methods serve the accessibility actions.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto& center = platform::NotificationCenter::defaultCenter();
    // These notices can change what the status is derived from, so the bits are computed again.
    for (const char* name : { ZVNotices::needRefreshCalendarEvents,
             ZVNotices::forceUpdateWorldClockComplication, ZVNotices::needRefreshCellView })
        center.addObserver(
            this, QString::fromLatin1(name), [this](const platform::Notification&) { updateViewStatus(); });
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::selectDate), [this](const platform::Notification& n) {
            const QVariant value = n.userInfo.value(QStringLiteral("date"));
            // A notice without a date clears the selection. Every cell receives the same notice
            // and decides in updateViewStatus whether the selected day is its own.
            setSelectedDate(value.isValid() ? std::optional(platform::Date(value.toDouble())) : std::nullopt);
        });
    // These change only how a cell looks. The status bits may stay equal, in which case
    // updateViewStatus would not repaint, so the repaint is requested directly.
    for (const char* name :
        { ZVNotices::needRefresh, ZVNotices::needRefreshDueToColor, ZVNotices::needRefreshDueToDynamicFont })
        center.addObserver(
            this, QString::fromLatin1(name), [this](const platform::Notification&) { update(); });
}

double KVCalendarCellView::primaryHeight()
{
    return QXLayoutContraintsForTextAttribute::sharedInstance().heightConstraintForPrimaryDayView();
}

double KVCalendarCellView::dotHeight()
{
    return QXLayoutContraintsForTextAttribute::sharedInstance().heightConstraintForEventsDot();
}

double KVCalendarCellView::topPadding()
{
    // With a primary height of 20 the top padding is 8 and the bottom padding, ceil(3.33), is 4.
    // The text height drives both, so the cell grows with the font.
    return std::floor(primaryHeight() / 2.5);
}

double KVCalendarCellView::bottomPadding()
{
    return std::ceil(primaryHeight() / 6);
}

double KVCalendarCellView::cellHeight()
{
    // Continuing with a primary height of 20 and a dot of 4: 20 + 4 + 8 + 4 gives 36.
    return std::floor(primaryHeight() + dotHeight() + topPadding() + bottomPadding());
}

QRectF KVCalendarCellView::selectionRect(const QSizeF& size)
{
    // The largest centred square, inset by 3 on each side. A cell of 40 by 36 gives a 36 square
    // from x 2 to 38, then a 30 square from x 5 to 35 and y 3 to 33.
    const double side = std::min(size.width(), size.height());
    if (side <= 0)
        return QRectF();
    QRectF square(0, 0, side, side);
    square.moveCenter(QPointF(size.width() / 2, size.height() / 2));
    return square.adjusted(3, 3, -3, -3);
}

QRectF KVCalendarCellView::eventsCellBounds() const
{
    const double hD = dotHeight();
    // The strip ends half a dot above the bottom padding. For height 36, dot 4 and padding 4 that
    // is 30, so the strip covers 26 to 30, directly below the number, whose box ends at 26.
    const double bottom = height() - (hD / 2 + bottomPadding());
    return QRectF(0, bottom - hD, width(), hD).toAlignedRect();
}

void KVCalendarCellView::setDate(double seconds)
{
    if (seconds == m_date)
        return;
    m_date = seconds;
    if (m_isWeekCell)
        update();
    updateViewStatus();
}

void KVCalendarCellView::setStartDateForColumn(std::optional<platform::Date> start)
{
    // A row hidden in week mode keeps the day it showed.
    if (m_cellRow == -1)
        return;
    // Row n shows the day n weeks after the column's first day; row 2 is 14 days later. With no
    // start, or when the calendar cannot add the days, the date becomes 0 and the cell stays
    // empty.
    m_startDateForColumn = start;
    if (!start) {
        setDate(0);
        return;
    }
    const auto day = QXDateCalendarTimeZone::sharedInstance().calendar().dateByAdding(
        platform::CalendarUnitDay, int(7 * m_cellRow), *start);
    setDate(day ? day->timeIntervalSince1970() : 0);
}

void KVCalendarCellView::setSelectedDate(std::optional<platform::Date> selected)
{
    // Equal when both are absent or both hold the same instant. Presence is compared first, so the
    // stored value is read only when it exists.
    if (selected.has_value() == m_selectedDate.has_value()
        && (!selected || selected->timeIntervalSince1970() == m_selectedDate->timeIntervalSince1970()))
        return;
    m_selectedDate = selected;
    updateViewStatus();
}

void KVCalendarCellView::setIsWeekCell(bool week)
{
    m_isWeekCell = week;
    updateViewStatus();
}

void KVCalendarCellView::updateViewStatus()
{
    const quint32 previous = m_viewStatus;
    quint32 s = 0;
    if (m_isWeekCell) {
        // A week cell has this single bit; all day bits from an earlier use of the cell are
        // dropped.
        s = WeekCell;
    } else {
        auto& engine = QXDateCalendarTimeZone::sharedInstance();
        const platform::Date day(m_date);
        // Bits are cleared before they are decided again, otherwise a cell would stay selected or
        // today after the condition had ended. Bits not handled in this branch carry over from the
        // previous status.
        s = previous & ~quint32(InMonth | OutOfMonth | Selected | Today | WeekCell);
        if (engine.isDateToday(day))
            s |= Today;
        // Exactly one of the two month bits is set. Without a month for the column the day counts
        // as outside it and is drawn faint.
        s |= (m_monthColumn && engine.monthForDate(*m_monthColumn) == engine.monthForDate(day)) ? InMonth
                                                                                                : OutOfMonth;
        // Compared by whole days, so a selected moment in the middle of the day still selects the
        // cell, whose date is the day's start.
        if (m_selectedDate && engine.numberOfDaysBetweenDateAAndDateB(*m_selectedDate, day) == 0)
            s |= Selected;
        s &= ~quint32(WithEvents);
        if (hasEvents(m_date))
            s |= WithEvents;
        s &= ~quint32(DayOff);
        // Days off follow the active world clock. A weekday on its list or a holiday on its
        // calendar is enough, and both lead to the same bit, so drawing does not tell them apart.
        const auto& clocks = ZVWorldClocksModel::sharedInstance();
        if (const auto daysOff = clocks.activeWorldClockDaysOff();
            daysOff && daysOff->contains(engine.weekDayForDate(day)))
            s |= DayOff;
        if (const auto holidays = clocks.activeWorldClockHolidays();
            holidays && clocks.holidayKeyForDay(*holidays, day))
            s |= DayOff;
    }
    if (s == previous)
        return;
    m_viewStatus = s;
    update();
    // Spoken only when the selection arrives, not on each refresh of a cell already selected. The
    // new status must be stored before this, because the label is built from it.
    if (!(previous & Selected) && (s & Selected) && isAccessibilityElement())
        QXMessagesObject::qxAccessibilityMessage(accessibilityLabel());
}

// Later conditions override earlier ones: month gives the base style, then today, then selected,
// then day off. The font passed in is replaced only when the chosen style has one, so the caller
// must set it on the painter after this call.
QColor KVCalendarCellView::numberColor(QFont& font) const
{
    auto& texts = QXTextAttribute::sharedInstance();
    const quint32 s = m_viewStatus;
    QXTextAttributes style;
    if (s & WeekCell) {
        style = texts.primaryRegularWeekAttributes();
    } else {
        style = (s & InMonth) ? texts.primaryRegularDayAttributes()
                              : texts.primaryRegularDayAttributesOutOfMonth();
        if (s & Today) {
            QColor tint = QXColor::tintColor();
            // Today seen from a neighbouring month keeps the tint but is partly transparent, in
            // line with the fainter days around it.
            if (!(s & InMonth))
                tint.setAlphaF(0.7f);
            style.foregroundColor = tint;
        }
        // White suits the coloured fill of today and light themes; on a dark background the plain
        // selection fill takes the inverted label colour.
        if (s & Selected)
            style.foregroundColor = (QXColor::isBackgroundDark() && !(s & Today)) ? QXColor::qxInvLabelColor()
                                                                                  : QColor(Qt::white);
        if (s & DayOff) {
            // This replaces the whole style, including any colour set for today or selected, so
            // those cases are decided again below. A selected day off that is not today keeps the
            // day-off colour.
            style = (s & InMonth) ? texts.primaryRegularDayOffAttributes()
                                  : texts.primaryRegularDayOffAttributesOutOfMonth();
            if ((s & Selected) && (s & Today))
                style.foregroundColor = QColor(Qt::white);
            else if (s & Today)
                style.foregroundColor = QXColor::ledRedColor();
        }
    }
    if (style.font)
        font = *style.font;
    return style.foregroundColor.value_or(QXColor::qxLabelColor());
}

// Fills the selection square; paintEvent asks for it only when the day is selected. Today gets a
// strong colour, red on a day off, and other days a grey that is fainter outside the month.
QColor KVCalendarCellView::selectionColor() const
{
    const quint32 s = m_viewStatus;
    if (s & Today)
        return (s & DayOff) ? QXColor::ledRedColor() : QXColor::tintColor();
    return (s & InMonth) ? QXColor::qxTertiaryLabelColor() : QXColor::qxSenaryLabelColor();
}

QColor KVCalendarCellView::dotColor() const
{
    const quint32 s = m_viewStatus;
    QColor c = (s & OutOfMonth) ? QXColor::qxSenaryLabelColor() : QXColor::qxQuaternaryLabelColor();
    // The same choice as for the number, so the dot and the digits above it match on the selection
    // fill.
    if (s & Selected)
        c = (!QXColor::isBackgroundDark() || (s & Today)) ? QColor(Qt::white) : QXColor::qxInvLabelColor();
    if (s & DayOff) {
        const QColor red = (s & OutOfMonth) ? QXColor::qxSenaryledRedColor() : QXColor::ledRedColor();
        // Selecting today on a day off fills the square with red, where a red dot would vanish,
        // hence white.
        c = ((s & Selected) && (s & Today)) ? QColor(Qt::white) : red;
    }
    return c;
}

void KVCalendarCellView::paintEvent(QPaintEvent*)
{
    // An empty day cell paints nothing at all. A week cell goes on, as its text is simply empty
    // for date 0.
    if (m_date == 0 && !m_isWeekCell)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const quint32 s = m_viewStatus;
    // The fill is painted first so that the number and the dot lie on top of it.
    if ((s & Selected) && !m_isWeekCell) {
        QPainterPath path;
        path.addRoundedRect(selectionRect(size()), 4, 4);
        painter.fillPath(path, selectionColor());
    }
    QFont font = painter.font();
    const QColor color = numberColor(font);
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    QString text;
    if (m_isWeekCell) {
        text = m_date != 0 ? formatter.convertDigitToLocale(engine.weekNumberForDate(platform::Date(m_date)))
                           : QString();
    } else {
        text = formatter.convertDigitToLocale(engine.dayForDate(platform::Date(m_date)));
    }
    painter.setFont(font);
    painter.setPen(color);
    const double hP = primaryHeight();
    // Moved up by half a dot to make room below: top padding 8 and dot 4 put the box at 6, and
    // with a height of 20 it ends at 26.
    QRectF labelRect(0, topPadding() - dotHeight() / 2, width(), hP);
    // A week number has no dot under it, so it is centred in the full height.
    if (m_isWeekCell)
        labelRect.moveTop((height() - hP) / 2);
    painter.drawText(labelRect, Qt::AlignCenter, text);
    if ((s & WithEvents) && !m_isWeekCell) {
        const QRectF dots = eventsCellBounds();
        const double d = dots.height();
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor());
        // Width and height are both d, which makes a circle. In a cell 40 wide with a dot of 4 it
        // starts at x 18; rounding up keeps the offset on a whole pixel for odd differences.
        painter.drawEllipse(QRectF(dots.left() + std::ceil((dots.width() - d) / 2), dots.top(), d, d));
    }
}

bool KVCalendarCellView::isAccessibilityElement() const
{
    // The one rule for whether assistive tools see the cell: a day, in a row and column on
    // display, with a date. Label, help, actions and announcements all depend on it.
    return !m_isWeekCell && m_cellRow != -1 && m_isColumnVisible && m_date != 0;
}

QString KVCalendarCellView::accessibilityLabel() const
{
    if (!isAccessibilityElement())
        return QString();
    QString label
        = QXDateTimeFormatter::sharedInstance().stringLabelDateLocalFormatForDate(platform::Date(m_date));
    // Each part is appended to the last, so a selected day with events reads as the date, then the
    // events, then the selection.
    if (m_viewStatus & WithEvents)
        label = QStringLiteral("%1, %2").arg(
            label, QXMessagesObject::QXLocalizeString(QStringLiteral("with events")));
    if (m_viewStatus & Selected)
        label = QStringLiteral("%1, %2").arg(
            label, QXMessagesObject::QXLocalizeString(QStringLiteral("selected for meeting planner")));
    return label;
}

QString KVCalendarCellView::accessibilityHelp() const
{
    // The secondary click is mentioned only when there are events, since otherwise it has no panel
    // to open.
    return QXMessagesObject::QXLocalizeString((m_viewStatus & WithEvents)
            ? QStringLiteral(
                "Select a day for the meeting planner. Secondary click to show events for the day")
            : QStringLiteral("Select a day for the meeting planner"));
}

void KVCalendarCellView::accessibilityPress()
{
    // Dates handed to the calendar are shifted like a click's, so the planned day is this one
    // whatever the reference zone.
    post(ZVNotices::goToDate,
        QXDateCalendarTimeZone::sharedInstance()
            .dateToCurrentTimeZoneWithIntervalDate(m_date)
            .timeIntervalSince1970());
}

void KVCalendarCellView::accessibilityShowMenu()
{
    // A day without events gets a spoken message instead of an empty panel, so the action never
    // ends in silence.
    if (m_viewStatus & WithEvents)
        post(ZVNotices::showEventsPanelAtDate, m_date);
    else
        QXMessagesObject::qxAccessibilityMessage(QXDateTimeFormatter::sharedInstance().noEventsTranslated());
}
