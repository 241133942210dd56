/*
 * Words, measures and paints the time of one event. The day and the two instants are only stored;
 * setAllDay turns them into text, and setStringValue asks for a new layout and a repaint when that
 * text differs. Measuring and painting build the same attributed string, so the size reported is
 * the size drawn.
 */
#include "app/calendar/ZVEventTimeView.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/text/QXTextAttribute.h"

#include <QPainter>
#include <cmath>

namespace {
// Room around the text: beside it in every form, above and below it in a day's list.
constexpr double kHorizontalMargin = 8;
constexpr double kListVerticalMargin = 16;

QXAttributedString attributed(const QString& text)
{
    // The list's start and end stand on two lines.
    return QXAttributedString(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator),
        QXTextAttribute::sharedInstance().complicationSmallAttributeIsHorizontalIsLeft(false, false));
}
} // namespace

ZVEventTimeView::ZVEventTimeView(bool isWhatsUpNext, QWidget* parent)
    : QXViewLight(parent)
    , m_isWhatsUpNext(isWhatsUpNext)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // Clicks pass through to the view underneath, so a row reacts over its time too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ZVEventTimeView::timeStringFor(
    platform::Date day, double start, double end, bool allDay, bool isWhatsUpNext)
{
    QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    if (allDay)
        return formatter.allDayTranslated();
    const QString s = formatter.stringLabelTime(platform::Date(start));
    const QString e = formatter.stringLabelTime(platform::Date(end));
    const QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    // Both ends move one second inwards before rounding to days. An event from 22:00 to midnight
    // ends at 23:59:59 for this test, so it counts as a single day and shows both times.
    const auto startDay = engine.roundDate(platform::Date(start + 1));
    const auto endDay = engine.roundDate(platform::Date(end - 1));
    const auto shownDay = engine.roundDate(day);
    if (startDay == endDay)
        return QXMessagesObject::fillPlaceholders(
            isWhatsUpNext ? QStringLiteral("%@ - %@") : QStringLiteral("%@\n%@"), { s, e });
    // For an event from Monday 10:00 to Wednesday 12:00, Monday shows the start, Wednesday the
    // end, and Tuesday matches neither and falls through to the all-day phrase.
    if (startDay == shownDay)
        return QXMessagesObject::fillPlaceholders(formatter.startsAtTranslated(), { s });
    if (endDay == shownDay)
        return QXMessagesObject::fillPlaceholders(formatter.endsAtTranslated(), { e });
    return QXMessagesObject::QXLocalizeString(formatter.allDayTranslated());
}

void ZVEventTimeView::setAllDay(bool allDay)
{
    m_allDay = allDay;
    // The text is rebuilt even if the flag is unchanged, because the day or the instants may have
    // been set since the last call.
    setStringValue(timeStringFor(m_day, m_startDate, m_endDate, m_allDay, m_isWhatsUpNext));
}

// False does nothing here; text returns with the next setAllDay or setStringValue.
void ZVEventTimeView::setIsNoEventFound(bool none)
{
    if (none)
        setStringValue(QString());
}

void ZVEventTimeView::setStringValue(const QString& text)
{
    if (text == m_stringValue)
        return;
    m_stringValue = text;
    refreshLayer();
}

QSizeF ZVEventTimeView::preferredSize() const
{
    // No text takes no room at all, margins included.
    if (m_stringValue.isEmpty())
        return QSizeF(0, 0);
    const QSizeF text = attributed(m_stringValue).boundingSize();
    // Rounded up so the text is never short of a fraction of a point: in a list, 40.2 by 25.3
    // becomes 49 by 42.
    return QSizeF(std::ceil(text.width()) + kHorizontalMargin,
        std::ceil(text.height()) + (m_isWhatsUpNext ? 0 : kListVerticalMargin));
}

void ZVEventTimeView::refreshLayer()
{
    updateGeometry();
    setNeedsDisplay();
}

void ZVEventTimeView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_stringValue.isEmpty())
        return;
    const QXAttributedString text = attributed(m_stringValue);
    // Half the list margin goes above the text, which starts 8 down, level with the first line of
    // the title beside it.
    const double top
        = m_isWhatsUpNext ? (height() - text.boundingSize().height()) / 2 : kListVerticalMargin / 2;
    text.draw(painter, QPointF(0, top), width());
}
