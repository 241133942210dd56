/*
 * Shows the month and year for a position in the calendar that may lie between two months. The
 * position is rounded up to a month number and turned into a date, and titleString builds the
 * styled text from that date, the current width and the size style. Drawing and the accessible
 * name both take their text from titleString, so they agree. Notices about text, colour or
 * calendar settings lead to a new layout and repaint.
 */
#include "app/calendar/KVCalendarMonthTitleView.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessible>
#include <QPainter>
#include <cmath>

KVCalendarMonthTitleView::KVCalendarMonthTitleView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
        { ZVNotices::needRefresh, ZVNotices::needRefreshDueToColor, ZVNotices::needRefreshDueToDynamicFont })
        center.addObserver(this, QString::fromLatin1(name), [this](const platform::Notification&) {
            updateGeometry();
            update();
        });
    // A new zone, calendar or locale moves the instant a month begins at: the shown month's date is
    // taken again, or the title would name the month that instant falls in now.
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::formatterToUpdate), [this](const platform::Notification&) {
            if (m_monthDate) {
                // Without the reset, a change that leaves the month's instant as it was would stop
                // at the equality test in setMonthDate, and the accessible name would keep its old
                // wording.
                m_monthDate.reset();
                setCurrentMonthToRef(m_currentMonthToRef);
            }
            updateGeometry();
            update();
        });
}

void KVCalendarMonthTitleView::setCurrentMonthToRef(double value)
{
    m_currentMonthToRef = value;
    // 5.0 stays month 5 and 5.2 already gives 6; swiping back from 6, the title stays at 6 until 5
    // is reached. Below zero, -1.3 gives -1.
    setMonthDate(QXDateCalendarTimeZone::sharedInstance().monthIntegerToMonthDate(qint64(std::ceil(value))));
}

void KVCalendarMonthTitleView::setMonthDate(std::optional<platform::Date> date)
{
    // Two empty dates or two equal instants count as no change, so the many calls of a pan within
    // one month cost no repaint.
    if (date.has_value() == m_monthDate.has_value()
        && (!date || date->timeIntervalSince1970() == m_monthDate->timeIntervalSince1970()))
        return;
    m_monthDate = date;
    // text() reads m_monthDate, so the new date has to be stored first.
    setAccessibleName(text());
    update();
}

void KVCalendarMonthTitleView::setIsLargeViewInmacOS(bool large)
{
    m_large = large;
    // The size hint takes its height from titleHeight, which depends on this flag.
    updateGeometry();
    update();
}

double KVCalendarMonthTitleView::titleHeight() const
{
    auto& heights = QXLayoutContraintsForTextAttribute::sharedInstance();
    return m_large ? heights.heightConstraintForMonthtitleBig() : heights.heightConstraintForMonthtitle();
}

QSize KVCalendarMonthTitleView::sizeHint() const
{
    return QSize(120, int(std::ceil(titleHeight())));
}

QXAttributedString KVCalendarMonthTitleView::titleString() const
{
    if (!m_monthDate)
        return QXAttributedString();
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    auto& texts = QXTextAttribute::sharedInstance();
    const QXTextAttributes monthStyle
        = m_large ? texts.monthTitleBigAttributes() : texts.monthTitleAttributes();
    const QXTextAttributes yearStyle = m_large ? texts.yearTitleBigAttributes() : texts.yearTitleAttributes();
    const QString full = formatter.stringLabelMonthYearFromDate(*m_monthDate);
    const QString year = formatter.stringLabelYearOnlyFromDate(*m_monthDate);
    const double needed = std::ceil(QXAttributedString(full, monthStyle).boundingSize().width());
    // The width needed is rounded up first: a title of 130.2 counts as 131 and is shortened in a
    // view 130 wide.
    const QString text = needed <= width() ? full : formatter.stringLabelShortMonthYearFromDate(*m_monthDate);
    QXAttributedString styled(text, monthStyle);
    // The year is looked up in the text finally chosen, as its place differs between the full and
    // short forms. In "March 2024" it starts at 6 with length 4; if it is not found, the whole
    // title keeps the month style.
    if (const qsizetype at = text.indexOf(year); !year.isEmpty() && at >= 0)
        styled.addAttributes(yearStyle, at, year.size());
    return styled;
}

QString KVCalendarMonthTitleView::text() const
{
    return titleString().string();
}

void KVCalendarMonthTitleView::resizeEvent(QResizeEvent*)
{
    // The width decides between the full and the short title, and where a right-to-left title
    // starts.
    update();
}

void KVCalendarMonthTitleView::paintEvent(QPaintEvent*)
{
    const QXAttributedString title = titleString();
    if (title.isEmpty())
        return;
    QPainter painter(this);
    const QSizeF size = title.boundingSize();
    const double y = (height() - size.height()) / 2;
    // Right to left, a title 80 wide in a view of 200 starts at 120 and so ends at the right edge.
    const double x = layoutDirection() == Qt::RightToLeft ? width() - size.width() : 0;
    title.draw(painter, QPointF(x, y), size.width() + 1);
    // A resize can switch between full and short title without passing through setMonthDate, so
    // the name is brought up to date here, and only when it differs.
    if (accessibleName() != title.string())
        setAccessibleName(title.string());
}
