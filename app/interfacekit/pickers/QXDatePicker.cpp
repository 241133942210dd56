/*
 * A date and time control that draws itself, either as a row of fields with a stepper or as a
 * month grid. All edits end in m_date: field steps, typed digits and picked days are split into
 * calendar components, changed, and rejoined in setFromComponents, while arrow keys in the grid
 * move the date by whole days. Both paths finish in valueDidChange, which runs the owner's action.
 * Drawing and mouse handling use the same rectangle helpers, so a change to the layout reaches
 * both. initControl connects the control to font, colour and clock settings, and removeControl
 * releases the font observer and colour binding.
 */
#include "app/interfacekit/pickers/QXDatePicker.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/buttons/QXAccessibleControls.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using platform::Date;
using platform::DateComponents;

namespace {
constexpr double fieldInset = 5.0;
constexpr double stepperWidth = 13.0;
// With these sizes the calendar takes 168 by 180: seven columns of 24, and 20 + 16 + 6 x 24
// downwards.
constexpr double gridCell = 24.0;
constexpr double gridHeader = 20.0;
constexpr double gridWeekdays = 16.0;
// The time units belong here even for a date-only picker. An edit splits the date and rebuilds it
// from these units, so a unit left out would lose its value on each change.
constexpr unsigned allUnits = platform::CalendarUnitYear | platform::CalendarUnitMonth
    | platform::CalendarUnitDay | platform::CalendarUnitHour | platform::CalendarUnitMinute
    | platform::CalendarUnitSecond;
} // namespace

// Sets up only what is needed to draw and take focus; the observers and bindings wait for
// initControl. The date starts as today's midnight in the shared calendar.
QXDatePicker::QXDatePicker(QWidget* parent)
    : QXViewLight(parent)
{
    qxInstallAccessibleControls();
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::SpinBox));
    // Focus is needed by click as well as by Tab, because the selected field is highlighted and
    // edited from the keyboard only while the control has focus.
    setFocusPolicy(Qt::StrongFocus);
    m_font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    m_date = QXDateCalendarTimeZone::sharedInstance().calendar().startOfDay(Date::now());
}

QXDatePicker::~QXDatePicker()
{
    // Owners call removeControl first; releasing here as well keeps no dangling observer.
    removeControl();
}

// Runs at the start of initControl and puts the elements back to the date alone, so an owner that
// wants time fields has to set them after initControl.
void QXDatePicker::modifyLook()
{
    // The style stays the owner's choice or the default.
    m_elements = YearMonthDay;
    m_bordered = false;
    setWantsLayer(true);
    layer()->setCornerRadius(3.0);
    layer()->setMasksToBounds(true);
    m_drawsBackground = true;
    m_continuous = true;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void QXDatePicker::initControl()
{
    modifyLook();
    // The two flags keep the observer and the colour binding from being registered a second time,
    // and tell removeControl what there is to undo.
    if (!m_observing) {
        m_observing = true;
        platform::NotificationCenter::defaultCenter().addObserver(this,
            QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
            [this](const platform::Notification&) { qxUINeedRefreshDueToDynamicFont(); });
    }
    if (!m_bound) {
        m_bound = true;
        // The value returned by the binding is applied at once, so the colours are filled in
        // before the first change of the setting arrives.
        setWindowColor(qxBindWindowColor(this));
    }
    qxUINeedRefreshDueToDynamicFont();
    // The hour field follows the 24-hour setting as it changes.
    if (RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel())
        connect(model, &RBPrefTimeFormatModel::clockTimeAndDateOptionChanged, this,
            [this] { setDatePickerElements(m_elements); });
    // A name given by the owner beforehand is kept.
    if (accessibleName().isEmpty())
        setAccessibleName(m_elements & YearMonthDay ? QStringLiteral("Date") : QStringLiteral("Time"));
    setAccessibleDescription(accessibilityValue());
}

// Each part is undone only if its flag is set, so the call from the destructor does nothing after
// an owner's own call. Clearing the flags also lets initControl register again.
void QXDatePicker::removeControl()
{
    if (m_bound) {
        m_bound = false;
        qxUnbindWindowColor(this);
    }
    if (m_observing) {
        m_observing = false;
        platform::NotificationCenter::defaultCenter().removeObserver(this);
    }
}

// The argument is only stored. The colours come from QXColor, which reads the settings itself, so
// the new window colour must already be in the settings when this runs.
void QXDatePicker::setWindowColor(qint64 windowColor)
{
    m_windowColor = windowColor;
    m_vibrantDark = QXColor::isBackgroundDark();
    m_textColor = QXColor::qxLabelColor();
    m_backgroundColor = QXColor::qxDenaryPlusLabelColor();
    setNeedsDisplay();
}

// A new font changes the field widths and the height, so the owner's layout has to ask for the
// size again, not just repaint.
void QXDatePicker::qxUINeedRefreshDueToDynamicFont()
{
    m_font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void QXDatePicker::setDatePickerElements(unsigned elements)
{
    m_elements = elements;
    const QList<Field> shown = fields();
    // A selection that is no longer shown would leave the arrow keys changing an invisible field.
    // Going from date to time fields, for example, selects the hour. With no fields at all the old
    // selection stays.
    if (!shown.contains(m_selectedField) && !shown.isEmpty())
        m_selectedField = shown.first();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void QXDatePicker::setDatePickerStyle(Style style)
{
    m_style = style;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

// The picker's own calendar wins when one is set; otherwise the shared one is asked for on each
// call instead of being kept here.
const platform::Calendar& QXDatePicker::calendar() const
{
    return m_calendar ? *m_calendar : QXDateCalendarTimeZone::sharedInstance().calendar();
}

// An empty optional returns to the shared calendar. The moment in m_date stays the same; only its
// reading as day and hour changes.
void QXDatePicker::setCalendar(const std::optional<platform::Calendar>& calendar)
{
    m_calendar = calendar;
    setNeedsDisplay();
}

// Does not run the action, unlike an edit by the user, so an owner may call this from inside its
// action without starting a loop.
void QXDatePicker::setDateValue(Date date)
{
    m_date = date;
    setAccessibleDescription(accessibilityValue());
    setNeedsDisplay();
}

void QXDatePicker::setTargetAction(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// The common end of user edits; m_date must already hold the new value. The action runs
// synchronously and last, and keyPressEvent goes on using the picker afterwards, so an action must
// not delete it directly.
void QXDatePicker::valueDidChange()
{
    setAccessibleDescription(accessibilityValue());
    setNeedsDisplay();
    // Continuous: every change is sent at once.
    if (m_action)
        m_action(this);
}

// Without a settings model the 12-hour clock is assumed.
bool QXDatePicker::uses12HourClock() const
{
    if (RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel())
        return !(model->clockTimeAndDateOption() & RBPrefTimeFormatModel::Use24Hour);
    return true;
}

// Lists the fields in the order they are shown. Layout, arrow keys, the spoken value and the check
// for a valid selection all go by this list.
QList<QXDatePicker::Field> QXDatePicker::fields() const
{
    QList<Field> result;
    if (m_elements & YearMonthDay) {
        // The order of the locale's short date.
        const QString pattern
            = QLocale(QXDateCalendarTimeZone::sharedInstance().locale()).dateFormat(QLocale::ShortFormat);
        // The position of each letter in the pattern gives the order: in "M/d/yy" M is at 0, d at
        // 2 and y at 4, so the fields are month, day, year.
        QList<std::pair<qsizetype, Field>> order = { { pattern.indexOf(QLatin1Char('d')), Field::Day },
            { pattern.indexOf(QLatin1Char('M')), Field::Month },
            { pattern.indexOf(QLatin1Char('y')), Field::Year } };
        // A pattern lacking one of the letters yields -1 and would sort that field first, so the
        // order falls back to day, month, year.
        if (order[0].first < 0 || order[1].first < 0 || order[2].first < 0)
            order = { { 0, Field::Day }, { 1, Field::Month }, { 2, Field::Year } };
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : order)
            result << entry.second;
    }
    if (m_elements & (HourMinute | HourMinuteSecond)) {
        result << Field::Hour << Field::Minute;
        if (m_elements & HourMinuteSecond)
            result << Field::Second;
        if (uses12HourClock())
            result << Field::AmPm;
    }
    return result;
}

// Skips the first run of letters and takes what stands before the next: "dd.MM.yy" gives "." and
// "yyyy. MM. dd." gives ". ". This one separator is used between all date fields.
QString QXDatePicker::dateSeparatorForLocale(const QString& locale)
{
    const QString pattern = QLocale(locale).dateFormat(QLocale::ShortFormat);
    qsizetype first = 0;
    while (first < pattern.size() && pattern.at(first).isLetter())
        ++first;
    qsizetype next = first;
    while (next < pattern.size() && !pattern.at(next).isLetter())
        ++next;
    QString separator = pattern.mid(first, next - first);
    // Qt date patterns put literal text in single quotes, which are not part of what should be
    // shown.
    separator.remove(QLatin1Char('\''));
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

DateComponents QXDatePicker::components() const
{
    return calendar().components(allUnits, m_date);
}

// Rejoins edited components, stores the date and reports it. The components must carry a day,
// which is read without a check; callers get theirs from components(). If the calendar cannot
// build a date, m_date stays as it was and no action runs.
void QXDatePicker::setFromComponents(DateComponents c)
{
    // Keep the day inside its month after a month or year step.
    DateComponents first;
    first.year = c.year;
    first.month = c.month;
    first.day = 1;
    // Noon exists on every date, while midnight can be skipped where clocks change at that hour.
    first.hour = 12;
    if (std::optional<Date> firstDay = calendar().dateFromComponents(first))
        c.day = std::clamp(*c.day, 1, calendar().numberOfDaysInMonth(*firstDay));
    if (std::optional<Date> date = calendar().dateFromComponents(c)) {
        m_date = *date;
        valueDidChange();
    }
}

// Digits are written in the locale's numerals through the formatter. The fallback values only
// serve a component the calendar left empty.
QString QXDatePicker::textForField(Field field) const
{
    const DateComponents c = components();
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    switch (field) {
    case Field::Day:
        return formatter.convertDigitToLocaleTwoDigit(c.day.value_or(1));
    case Field::Month:
        return formatter.convertDigitToLocaleTwoDigit(c.month.value_or(1));
    case Field::Year:
        return formatter.convertDigitToLocale(c.year.value_or(1970));
    case Field::Hour: {
        int hour = c.hour.value_or(0);
        if (uses12HourClock()) {
            // Hours 0 and 12 both read 12, and 13 reads 1. The 12-hour form has no leading zero,
            // the 24-hour form has.
            hour %= 12;
            if (hour == 0)
                hour = 12;
            return formatter.convertDigitToLocale(hour);
        }
        return formatter.convertDigitToLocaleTwoDigit(hour);
    }
    case Field::Minute:
        return formatter.convertDigitToLocaleTwoDigit(c.minute.value_or(0));
    case Field::Second:
        return formatter.convertDigitToLocaleTwoDigit(c.second.value_or(0));
    case Field::AmPm: {
        // The formatter lists AM with and without a leading blank, then PM alike.
        const QStringList symbols = formatter.ampmSymbolsArray();
        const int index = c.hour.value_or(0) >= 12 ? 3 : 1;
        return index < symbols.size() ? symbols[index]
                                      : (index == 3 ? QStringLiteral("PM") : QStringLiteral("AM"));
    }
    }
    return QString();
}

// The field texts in display order, joined by blanks, so a screen reader announces what is seen.
// It has to be set again after each change of the date.
QString QXDatePicker::accessibilityValue() const
{
    QStringList parts;
    for (Field field : fields())
        parts << textForField(field);
    return parts.join(QLatin1Char(' '));
}

void QXDatePicker::selectField(Field field)
{
    // A field that is not on show cannot be selected.
    if (!fields().contains(field))
        return;
    m_selectedField = field;
    // Digits typed for the previous field must not run into the new one.
    m_typed.clear();
    setNeedsDisplay();
}

// Each field turns over within itself and carries nothing on: minute 59 plus 1 becomes 0 and the
// hour stays.
void QXDatePicker::stepSelectedField(int delta)
{
    DateComponents c = components();
    switch (m_selectedField) {
    case Field::Day: {
        const int days = calendar().numberOfDaysInMonth(m_date);
        // The length of the month is added before the remainder because C++ gives a negative
        // remainder for a negative number. Day 1 minus 1 in a 31-day month is (0 - 1 + 31) % 31 +
        // 1 = 31. The other wrapping fields do the same.
        c.day = (c.day.value_or(1) - 1 + delta + days) % days + 1;
        break;
    }
    case Field::Month:
        c.month = (c.month.value_or(1) - 1 + delta + 12) % 12 + 1;
        break;
    case Field::Year:
        // Years have no end to wrap at; they only stop at 1.
        c.year = std::max(1, c.year.value_or(1970) + delta);
        break;
    case Field::Hour:
        c.hour = (c.hour.value_or(0) + delta + 24) % 24;
        break;
    case Field::Minute:
        c.minute = (c.minute.value_or(0) + delta + 60) % 60;
        break;
    case Field::Second:
        c.second = (c.second.value_or(0) + delta + 60) % 60;
        break;
    case Field::AmPm:
        // The direction does not matter with two values: up and down both switch halves, so hour
        // 15 becomes 3 and 3 becomes 15.
        c.hour = (c.hour.value_or(0) + 12) % 24;
        break;
    }
    setFromComponents(c);
}

// Only the date part is replaced; the time of day carries over from the current value.
void QXDatePicker::pickDay(int year, int month, int day)
{
    DateComponents c = components();
    c.year = year;
    c.month = month;
    c.day = day;
    setFromComponents(c);
}

// Finds the day in the top left cell, counted in reading order: the first of the shown month,
// moved back to the start of its week.
Date QXDatePicker::firstDateOfGrid() const
{
    DateComponents c = components();
    c.day = 1;
    // Noon keeps the cells on their own dates when the grid is walked day by day across a clock
    // change; from midnight, an hour's shift could land on the day before.
    c.hour = 12;
    c.minute = 0;
    c.second = 0;
    const Date first = calendar().dateFromComponents(c).value_or(m_date);
    const int weekday = calendar().component(platform::CalendarUnitWeekday, first);
    // If the first falls on weekday 4 and weeks start on 2, the grid begins (4 - 2 + 7) % 7 = 2
    // days earlier. Adding 7 keeps the result from going negative.
    const int back = (weekday - calendar().firstWeekday() + 7) % 7;
    return calendar().dateByAdding(platform::CalendarUnitDay, -back, first).value_or(first);
}

QSizeF QXDatePicker::intrinsicContentSize() const
{
    // Six rows are always reserved, since a 31-day month starting on the last column fills 37
    // cells. The height therefore does not change from month to month.
    if (m_style == Style::ClockAndCalendar)
        return QSizeF(7 * gridCell, gridHeader + gridWeekdays + 6 * gridCell);
    const QFontMetricsF metrics(m_font);
    // Also the least width, for a picker without fields: both insets, the stepper and its margin
    // of 4.
    double width = 2 * fieldInset + stepperWidth + 4;
    for (const auto& [field, rect] : fieldRects())
        width = std::max(width, rect.right() + fieldInset + stepperWidth + 4);
    return QSizeF(std::ceil(width), std::ceil(metrics.height() + 8));
}

// Lays the fields out from the left edge without looking at the control's width, which is why
// intrinsicContentSize can measure with it. Right-to-left placement is not included; drawing and
// mouse handling add fieldShift to these rectangles.
QList<std::pair<QXDatePicker::Field, QRectF>> QXDatePicker::fieldRects() const
{
    const QFontMetricsF metrics(m_font);
    QList<std::pair<Field, QRectF>> rects;
    double x = fieldInset;
    // Before the first layout the bounds may still be empty, so the text height sets a minimum.
    const double h = std::max(bounds().height(), metrics.height() + 8);
    bool first = true;
    const QString dateSeparator = dateSeparatorForLocale(QXDateCalendarTimeZone::sharedInstance().locale());
    for (Field field : fields()) {
        // The locale's date separator or a colon between fields of a group, a wider gap before the
        // time and AM/PM.
        if (!first) {
            // The same choice of gaps is made again in drawRect, where the separators are painted.
            // The two must agree, or a separator would be drawn into a gap measured for another.
            const bool groupStart = field == Field::Hour || field == Field::AmPm;
            const bool timeField = field == Field::Minute || field == Field::Second;
            x += metrics.horizontalAdvance(
                groupStart ? QStringLiteral("  ") : (timeField ? QStringLiteral(":") : dateSeparator));
        }
        // Room for the widest value of the field.
        QString widest = field == Field::Year ? QStringLiteral("0000") : QStringLiteral("00");
        // AM/PM has no digits to stand for it, so its present text is measured.
        if (field == Field::AmPm)
            widest = textForField(field);
        const double width = metrics.horizontalAdvance(widest) + 2;
        rects << std::make_pair(field, QRectF(x, 0, width, h));
        x += width;
        first = false;
    }
    return rects;
}

double QXDatePicker::fieldShift() const
{
    // Right-to-left, the fields end at the right edge and the stepper sits at the left.
    if (!isInterfaceRightToLeft())
        return 0;
    const QList<std::pair<Field, QRectF>> rects = fieldRects();
    // Moves the whole row so that its last field ends at the right inset: in a width of 120, a row
    // ending at 90 moves by 120 - 5 - 90 = 25.
    return rects.isEmpty() ? 0 : bounds().width() - fieldInset - rects.last().second.right();
}

// The place for left-to-right use, at the right edge. drawRect and mousePressEvent each mirror it
// for right-to-left, so both have to change together.
QRectF QXDatePicker::stepperRect() const
{
    return QRectF(bounds().width() - stepperWidth - 2, 2, stepperWidth, bounds().height() - 4);
}

// Index 9 is column 2 of row 1, at x 48 and y 60. Right-to-left the column becomes slot 4, at x
// 96.
QRectF QXDatePicker::gridCellRect(int index) const
{
    const int column = index % 7;
    const int row = index / 7;
    const int slot = isInterfaceRightToLeft() ? 6 - column : column;
    return QRectF(slot * gridCell, gridHeader + gridWeekdays + row * gridCell, gridCell, gridCell);
}

// Repaints the whole control in either style; the rectangle to be updated is not used.
void QXDatePicker::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = bounds();
    QPainterPath background;
    background.addRoundedRect(rect, 3, 3);
    if (m_drawsBackground)
        painter.fillPath(
            background, m_backgroundColor.isValid() ? m_backgroundColor : QXColor::qxDenaryPlusLabelColor());
    const QColor text = m_textColor.isValid() ? m_textColor : QXColor::qxLabelColor();
    painter.setFont(m_font);
    const QString dateSeparator = dateSeparatorForLocale(QXDateCalendarTimeZone::sharedInstance().locale());
    if (m_style == Style::ClockAndCalendar) {
        const DateComponents c = components();
        auto& formatter = QXDateTimeFormatter::sharedInstance();
        painter.setPen(text);
        const QString title
            = QStringLiteral("%1 %2").arg(QLocale(QXDateCalendarTimeZone::sharedInstance().locale())
                                              .standaloneMonthName(c.month.value_or(1)),
                formatter.convertDigitToLocale(c.year.value_or(1970)));
        painter.drawText(QRectF(0, 0, rect.width(), gridHeader), Qt::AlignCenter, title);
        QFont small = m_font;
        // A QFont is sized either in pixels or in points, and pixelSize() is -1 for the latter, so
        // the size in use has to be the one scaled. 14 pixels become 11.
        if (m_font.pixelSize() > 0)
            small.setPixelSize(std::max(1, qRound(m_font.pixelSize() * 0.8)));
        else
            small.setPointSizeF(m_font.pointSizeF() * 0.8);
        painter.setFont(small);
        for (int column = 0; column < 7; ++column) {
            // Weekdays run from 1 to 7: with weeks starting on 2, the columns read 2 to 7 and then
            // 1.
            const int weekday = (calendar().firstWeekday() - 1 + column) % 7 + 1;
            // Borrows the cell from the first row of days, so the heading lands over its column in
            // both directions, and then moves it up into the weekday row.
            QRectF cell = gridCellRect(column);
            cell.moveTop(gridHeader);
            cell.setHeight(gridWeekdays);
            painter.setPen(QXColor::qxSecondaryLabelColor());
            painter.drawText(cell, Qt::AlignCenter, formatter.stringWeekDayFromInteger(weekday).left(2));
        }
        painter.setFont(m_font);
        Date day = firstDateOfGrid();
        for (int index = 0; index < 42; ++index) {
            const DateComponents dc = calendar().components(allUnits, day);
            const QRectF cell = gridCellRect(index);
            // Compared by year, month and day because the grid's dates stand at noon while m_date
            // has its own time.
            const bool selected = dc.year == c.year && dc.month == c.month && dc.day == c.day;
            if (selected) {
                QPainterPath dot;
                dot.addEllipse(cell.adjusted(2, 2, -2, -2));
                painter.fillPath(dot, QXColor::tintColor());
            }
            // Days of the neighbouring months are drawn fainter but can still be picked.
            painter.setPen(selected ? QXColor::whiteColor()
                                    : (dc.month == c.month ? text : QXColor::qxQuaternaryLabelColor()));
            painter.drawText(cell, Qt::AlignCenter, formatter.convertDigitToLocale(dc.day.value_or(1)));
            // The fallback of 86400 seconds keeps the walk moving if the calendar gives no answer.
            day = calendar().dateByAdding(platform::CalendarUnitDay, 1, day).value_or(day + 86400);
        }
        if (hasFocus())
            painter.strokePath(background, QPen(QXColor::tintColor(), 1.5));
        return;
    }
    const bool rtl = isInterfaceRightToLeft();
    const double shift = fieldShift();
    // Fields are shifted, not mirrored, so their order stays the same right-to-left; only the
    // stepper changes sides.
    const auto shiftField = [&](QRectF r) { return r.translated(shift, 0); };
    const auto mirror = [&](QRectF r) {
        if (rtl)
            r.moveLeft(rect.width() - r.right());
        return r;
    };
    const QList<std::pair<Field, QRectF>> rects = fieldRects();
    const QFontMetricsF metrics(m_font);
    for (int i = 0; i < rects.size(); ++i) {
        const auto& [field, r] = rects[i];
        const QRectF shown = shiftField(r.adjusted(0, 3, 0, -3));
        if (hasFocus() && field == m_selectedField) {
            QPainterPath selection;
            selection.addRoundedRect(shown, 2, 2);
            painter.fillPath(selection, QXColor::tintColor());
        }
        painter.setPen(hasFocus() && field == m_selectedField ? QXColor::whiteColor() : text);
        // The hour is set to the right because it may have a single digit, which would otherwise
        // stand away from its colon.
        painter.drawText(shown, (field == Field::Hour ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
            textForField(field));
        if (i + 1 < rects.size()) {
            const QRectF gap
                = shiftField(QRectF(r.right(), 0, rects[i + 1].second.left() - r.right(), rect.height()));
            // The gap before the hour or AM/PM stays blank. It is tested before the separator, as
            // a minute field followed by AM/PM would otherwise get a colon.
            const bool timeGap = rects[i + 1].first == Field::Hour || rects[i + 1].first == Field::AmPm;
            const bool timeSeparator = field == Field::Hour || field == Field::Minute;
            painter.setPen(text);
            painter.drawText(gap, Qt::AlignCenter,
                timeGap ? QString() : (timeSeparator ? QStringLiteral(":") : dateSeparator));
        }
    }
    // The stepper.
    const QRectF stepper = mirror(stepperRect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QXColor::qxSecondaryLabelColor());
    // Two triangles above and below the centre, which is also the line mousePressEvent uses to
    // tell up from down.
    const QPointF c = stepper.center();
    painter.drawPolygon(QPolygonF({ c + QPointF(-3.5, -2), c + QPointF(3.5, -2), c + QPointF(0, -6) }));
    painter.drawPolygon(QPolygonF({ c + QPointF(-3.5, 2), c + QPointF(3.5, 2), c + QPointF(0, 6) }));
    Q_UNUSED(metrics);
}

// In the calendar the arrows walk through days and cross into other months. In the field row, left
// and right choose a field while up and down step it. Keys not used here go to the base class.
void QXDatePicker::keyPressEvent(QKeyEvent* event)
{
    const QList<Field> shown = fields();
    const bool rtl = isInterfaceRightToLeft();
    if (m_style == Style::ClockAndCalendar) {
        int days = 0;
        switch (event->key()) {
        case Qt::Key_Left:
            // Right-to-left, later days lie to the left, so the sign is reversed.
            days = rtl ? 1 : -1;
            break;
        case Qt::Key_Right:
            days = rtl ? -1 : 1;
            break;
        case Qt::Key_Up:
            days = -7;
            break;
        case Qt::Key_Down:
            days = 7;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Confirms the date as it is: the action runs again although nothing has changed.
            valueDidChange();
            event->accept();
            return;
        default:
            QXViewLight::keyPressEvent(event);
            return;
        }
        if (std::optional<Date> moved = calendar().dateByAdding(platform::CalendarUnitDay, days, m_date)) {
            m_date = *moved;
            valueDidChange();
        }
        event->accept();
        return;
    }
    const int index = shown.indexOf(m_selectedField);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Fields keep their left-to-right order in both directions (numbers read that way).
        const bool forward = event->key() == Qt::Key_Right;
        // Stops at the first and last field instead of wrapping round.
        const int next = std::clamp(index + (forward ? 1 : -1), 0, static_cast<int>(shown.size()) - 1);
        if (next >= 0 && next < shown.size())
            selectField(shown[next]);
        break;
    }
    case Qt::Key_Up:
        stepSelectedField(1);
        break;
    case Qt::Key_Down:
        stepSelectedField(-1);
        break;
    default: {
        const QString text = event->text();
        // Typed digits collect in m_typed and each one takes effect at once. For the month, "1"
        // sets January and a following "2" makes it 12. A leading "0" counts as the smallest value
        // until the next digit corrects it.
        if (text.size() == 1 && text.at(0).isDigit() && m_selectedField != Field::AmPm) {
            m_typed += text;
            DateComponents c = components();
            const int value = m_typed.toInt();
            switch (m_selectedField) {
            case Field::Day:
                // The bound is 31 for any month; setFromComponents then shortens the day to the
                // month's real length.
                c.day = std::clamp(value, 1, 31);
                break;
            case Field::Month:
                c.month = std::clamp(value, 1, 12);
                break;
            case Field::Year:
                // A year waits for its fourth digit, since "2" or "20" would otherwise throw the
                // date back to the early centuries.
                if (m_typed.size() == 4)
                    c.year = value;
                break;
            case Field::Hour:
                if (uses12HourClock())
                    c.hour = (std::clamp(value, 1, 12) % 12) + (c.hour.value_or(0) >= 12 ? 12 : 0);
                else
                    c.hour = std::clamp(value, 0, 23);
                break;
            case Field::Minute:
                c.minute = std::clamp(value, 0, 59);
                break;
            case Field::Second:
                c.second = std::clamp(value, 0, 59);
                break;
            case Field::AmPm:
                break;
            }
            setFromComponents(c);
            const int limit = m_selectedField == Field::Year ? 4 : 2;
            // A full field hands over to the next, so a date can be typed in one go. The digits
            // are cleared here as well because the last field has no successor and keeps the
            // selection.
            if (m_typed.size() >= limit) {
                m_typed.clear();
                if (index + 1 < shown.size())
                    selectField(shown[index + 1]);
            }
            break;
        }
        if (m_selectedField == Field::AmPm
            && (text.startsWith(QLatin1Char('a'), Qt::CaseInsensitive)
                || text.startsWith(QLatin1Char('p'), Qt::CaseInsensitive))) {
            const bool pm = text.startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
            // Steps only when the other half is wanted, as a step always switches: "p" at 15 hours
            // changes nothing.
            if ((components().hour.value_or(0) >= 12) != pm)
                stepSelectedField(1);
            break;
        }
        QXViewLight::keyPressEvent(event);
        return;
    }
    }
    event->accept();
}

// Takes focus first, because the selected field is only highlighted with focus. A click outside
// the cells, the stepper and the fields does nothing more.
void QXDatePicker::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    const bool rtl = isInterfaceRightToLeft();
    if (m_style == Style::ClockAndCalendar) {
        // Walks the same 42 days as drawRect, so the day picked is the one painted in that cell. A
        // day of a neighbouring month brings that month into view.
        Date day = firstDateOfGrid();
        for (int index = 0; index < 42; ++index) {
            if (gridCellRect(index).contains(point)) {
                const DateComponents dc = calendar().components(allUnits, day);
                pickDay(*dc.year, *dc.month, *dc.day);
                return;
            }
            day = calendar().dateByAdding(platform::CalendarUnitDay, 1, day).value_or(day + 86400);
        }
        return;
    }
    QRectF stepper = stepperRect();
    if (rtl)
        stepper.moveLeft(bounds().width() - stepper.right());
    if (stepper.contains(point)) {
        // The upper half counts up and the lower half down, always on the selected field.
        stepSelectedField(point.y() < stepper.center().y() ? 1 : -1);
        return;
    }
    for (const auto& [field, r] : fieldRects()) {
        const QRectF shown = r.translated(fieldShift(), 0);
        if (shown.contains(point)) {
            selectField(field);
            return;
        }
    }
}

void QXDatePicker::focusOutEvent(QFocusEvent* event)
{
    // Forgets digits of an unfinished entry, so they do not join the next ones typed. Values
    // already applied stay; a year with only two digits was never applied and keeps its old value.
    m_typed.clear();
    QXViewLight::focusOutEvent(event);
    setNeedsDisplay();
}
