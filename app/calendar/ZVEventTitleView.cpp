/*
 * Lays out and paints an event's title in one of two forms fixed at construction. Changes to the
 * text, the meeting flag or the icon room pass through refreshLayer, which asks for a new layout
 * and a repaint. Height and drawing share attributesFor and the same icon room, so the lines
 * counted when measuring are the lines painted.
 */
#include "app/calendar/ZVEventTitleView.h"

#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/text/QXTextAttribute.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTitleListVerticalMargin = 16;
constexpr double kUpNextVerticalMargin = 2;

QXTextAttributes attributesFor(bool isWhatsUpNext)
{
    const QXTextAttribute& roles = QXTextAttribute::sharedInstance();
    QXTextAttributes attributes
        = isWhatsUpNext ? roles.eventsTitleAttributesUpNext() : roles.eventsTitleAttributes();
    // Only the line break changes; the rest of the role's paragraph style is kept, or a default
    // one is made when the role has none.
    if (isWhatsUpNext) {
        // One line, cut at its end: the view is as high as one line of its role.
        QXParagraphStyle style = attributes.paragraphStyle.value_or(QXParagraphStyle());
        style.lineBreak = QXParagraphStyle::LineBreak::TruncateTail;
        attributes.paragraphStyle = style;
    }
    return attributes;
}
} // namespace

ZVEventTitleView::ZVEventTitleView(bool isWhatsUpNext, QWidget* parent)
    : QXViewLight(parent)
    , m_isWhatsUpNext(isWhatsUpNext)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // Lets a click on the title reach the row that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZVEventTitleView::setIsVideoEvent(bool video)
{
    if (video == m_isVideoEvent)
        return;
    m_isVideoEvent = video;
    refreshLayer();
}

void ZVEventTitleView::setIsNoEventFound(bool none)
{
    // False leaves the phrase standing until a real title replaces it.
    if (none)
        setStringValue(QXDateTimeFormatter::sharedInstance().noEventsTranslated());
}

void ZVEventTitleView::setStringValue(const QString& text)
{
    if (text == m_stringValue)
        return;
    m_stringValue = text;
    refreshLayer();
}

void ZVEventTitleView::setIconRoom(double points)
{
    if (points == m_iconRoom)
        return;
    m_iconRoom = points;
    // Without a meeting icon the room is only remembered. An owner that sets the room first and
    // the flag second therefore causes one refresh, not two.
    if (m_isVideoEvent)
        refreshLayer();
}

QRectF ZVEventTitleView::textRect() const
{
    const QRectF all = bounds();
    // Capped at the view's width so the text box never gets a negative width.
    const double room = m_isVideoEvent ? std::min(m_iconRoom, all.width()) : 0;
    // With 200 points and an icon room of 30, the text runs from 30 to 200, or from 0 to 170 right
    // to left.
    const double x = isInterfaceRightToLeft() ? 0 : room;
    return QRectF(x, 0, all.width() - room, all.height());
}

double ZVEventTitleView::preferredHeightForWidth(double width) const
{
    const QXTextAttributes attributes = attributesFor(m_isWhatsUpNext);
    // This height depends on neither the title nor the width, so it holds still as events change.
    if (m_isWhatsUpNext) {
        // Measured on one letter, so an empty title keeps its line.
        return std::ceil(QXAttributedString(QStringLiteral("A"), attributes).boundingSize().height())
            + kUpNextVerticalMargin;
    }
    const double room = m_isVideoEvent ? m_iconRoom : 0;
    // A row narrower than the icon room still wraps at a width of at least 1.
    const QSizeF text
        = QXAttributedString(m_stringValue, attributes).boundingSize(std::max(1.0, width - room));
    return std::ceil(text.height()) + kTitleListVerticalMargin;
}

void ZVEventTitleView::refreshLayer()
{
    updateGeometry();
    setNeedsDisplay();
}

void ZVEventTitleView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_stringValue.isEmpty())
        return;
    const QXAttributedString text(m_stringValue, attributesFor(m_isWhatsUpNext));
    const QRectF box = textRect();
    // The up-next line is centred; a list title starts 8 down, half of the 16 added to its height.
    const double top = m_isWhatsUpNext ? (height() - text.boundingSize(box.width()).height()) / 2
                                       : kTitleListVerticalMargin / 2;
    text.draw(painter, QPointF(box.x(), top), box.width());
}
