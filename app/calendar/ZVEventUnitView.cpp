/*
 * Composes one row of a day's list from a title, a time and an optional link icon, and paints the
 * colour bar and focus frame itself. The constructor fills the parts from the event's details, the
 * owner asks preferredHeightForWidth for a height, and each resize then places the parts. Both
 * steps use the same margins, so they must change together. Mouse, keyboard and accessibility
 * presses all end in openSystemCalOnTap, except those the icon takes for its link.
 */
#include "app/calendar/ZVEventUnitView.h"

#include "app/calendar/ZVEventActions.h"
#include "app/calendar/ZVEventTimeView.h"
#include "app/calendar/ZVEventTitleView.h"
#include "app/calendar/ZVEventVideoIconView.h"
#include "app/interfacekit/views/QXAccessibleLeafButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kUnitMargin = 8;
constexpr double kBarWidth = 4;
// The icon stands on the title's first line.
constexpr double kUnitIconTop = 8;
constexpr double kIconLeading = 2;
// Between the icon and the title's first letter.
constexpr double kUnitIconGap = 4;

// The side of the clickable square, which may be larger than the glyph. The title must make room
// for this, not for the glyph alone.
double targetSide(const ZVEventVideoIconView* icon)
{
    const double side = icon->iconWidth();
    return ZVEventVideoIconView::targetFrameForIcon(QRectF(0, 0, side, side)).width();
}

// Presents the row to assistive tools. Name and description are read from the row on each request,
// so nothing here needs updating when the row changes.
class AccessibleRow : public QXAccessibleLeafButton {
public:
    using QXAccessibleLeafButton::QXAccessibleLeafButton;
    // The row is read as one button; its icon stays reachable as a button of its own.
    int childCount() const override { return icon() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && icon() ? QAccessible::queryAccessibleInterface(icon()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares the objects behind the interfaces; -1 means the interface is not the icon's.
        return child && icon() && child->object() == icon() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->qxDescription();
        // The tool tip's blank lines separate its parts for the eye; read out, they are silence.
        if (t == QAccessible::Description)
            return row()->toolTip().trimmed();
        return QXAccessibleLeafButton::text(t);
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            row()->openSystemCalOnTap();
    }

private:
    ZVEventUnitView* row() const { return static_cast<ZVEventUnitView*>(widget()); }
    // Null when the row has no icon, which the child methods above test before using it.
    QObject* icon() const { return row()->videoIconView(); }
};
} // namespace

ZVEventUnitView::ZVEventUnitView(
    const QVariantMap& event, platform::Date day, QWidget* parent, const MeetingLinkDetector* detector)
    : QXViewLight(parent)
    , m_eventDate(day)
    , m_details(ZVEventDetails::fromRecord(event, detector))
{
    QXAccessibleLeafButton::installFor<ZVEventUnitView, AccessibleRow>();
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setFocusPolicy(Qt::TabFocus);
    // An all-day event keeps both markers at their initial -1.
    if (!m_details.allDay) {
        m_markerS = m_details.startDate;
        m_markerE = m_details.endDate;
    }
    m_timeView = new ZVEventTimeView(false, this);
    // Day, start and end come before setAllDay, which builds the text from them.
    m_timeView->setDate(day);
    m_timeView->setStartDate(m_details.startDate);
    m_timeView->setEndDate(m_details.endDate);
    m_timeView->setAllDay(m_details.allDay);
    m_titleView = new ZVEventTitleView(false, this);
    m_titleView->setTitle(m_details.title);
    // A meeting of a service without an icon shows none; a plain URL shows the link icon.
    if (m_details.hasLink() && m_details.iconId != 0) {
        m_iconView = new ZVEventVideoIconView(false, this);
        m_iconView->setIconId(m_details.iconId);
        m_iconView->setLinkStringValue(m_details.link);
        // Set already here, so that a height asked for before the first resize wraps the title at
        // its final width.
        m_titleView->setIconRoom(kIconLeading + targetSide(m_iconView) + kUnitIconGap);
        m_titleView->setIsVideoEvent(true);
    }
    const QString tip = m_details.toolTip();
    if (!tip.isEmpty())
        setToolTip(tip);
}

QString ZVEventUnitView::qxDescription() const
{
    return m_titleView->stringValue() + QStringLiteral(", ") + m_timeView->stringValue();
}

double ZVEventUnitView::preferredHeightForWidth(double width) const
{
    const QSizeF time = m_timeView->preferredSize();
    // At a width of 300 with a time 60 wide: 300 - 16 - 4 - 8 - 8 - 60 = 204 for the title, the
    // same as placeParts arrives at.
    const double titleWidth = width - 2 * kUnitMargin - kBarWidth - kUnitMargin - kUnitMargin - time.width();
    const double text = std::max(m_titleView->preferredHeightForWidth(titleWidth), time.height());
    // A row with a join button is tall enough for the whole of the button.
    return std::ceil(m_iconView ? std::max(text, ZVEventVideoIconView::kMinimumTarget) : text);
}

void ZVEventUnitView::placeParts()
{
    const double w = width();
    const QSizeF time = m_timeView->preferredSize();
    const double titleLeading = kUnitMargin + kBarWidth + kUnitMargin;
    // On a very narrow row the title shrinks to nothing instead of getting a negative width.
    const double titleWidth = std::max(0.0, w - titleLeading - kUnitMargin - kUnitMargin - time.width());
    // Leading and trailing swap in a right-to-left interface.
    auto place = [w, rtl = isInterfaceRightToLeft()](QWidget* part, QRectF frame) {
        // Frames are worked out left to right and mirrored here: in a row of 300, a title from 20
        // to 224 moves to 76 to 280.
        if (rtl)
            frame.moveLeft(w - frame.right());
        static_cast<platform::View*>(part)->setLayoutGeometry(frame);
    };
    place(m_titleView, QRectF(titleLeading, 0, titleWidth, m_titleView->preferredHeightForWidth(titleWidth)));
    place(m_timeView, QRectF(w - kUnitMargin - time.width(), 0, time.width(), time.height()));
    if (m_iconView) {
        const double side = m_iconView->iconWidth();
        QRectF target = ZVEventVideoIconView::targetFrameForIcon(
            QRectF(titleLeading + kIconLeading, kUnitIconTop, side, side));
        // The target grows around the icon's centre and may pass the row's top or bottom, so it is
        // pushed back inside. The inner max keeps the upper bound at 0 or more when the row is
        // shorter than the target, as std::clamp requires ordered bounds.
        target.moveTop(std::clamp(target.top(), 0.0, std::max(0.0, height() - target.height())));
        // Renewed on each layout because the icon's size follows the interface font.
        m_titleView->setIconRoom(kIconLeading + target.width() + kUnitIconGap);
        place(m_iconView, target);
    }
}

void ZVEventUnitView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    // The parts have no layout manager; their frames change only here.
    placeParts();
}

void ZVEventUnitView::drawRect(QPainter& painter, const QRectF&)
{
    // The calendar's colour as a thin rounded bar, inset from the row's ends.
    QRectF bar(kUnitMargin, 0, kBarWidth, height());
    // In a row of 300 the bar moves from 8 to 288.
    if (isInterfaceRightToLeft())
        bar.moveLeft(width() - bar.right());
    // The inset leaves a bar 2 wide and 6 shorter than the row, so bars of neighbouring rows do
    // not touch.
    const QRectF shape = bar.adjusted(1, 3, -1, -3);
    QPainterPath path;
    path.addRoundedRect(shape, 1, 1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_details.color);
    painter.setPen(QPen(QColor(0, 0, 0, 26), 0.5));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a point inwards puts the one-point line wholly inside the row, where it is not
        // clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}

// Waiting for the event loop lets the mouse, key or accessibility handler return first. The timer
// is bound to this row, so the call is dropped if the row is destroyed in between; the day is
// captured by value.
void ZVEventUnitView::openSystemCalOnTap()
{
    // The list's day, not the event's own start: a row of a long event opens the day it is on.
    QTimer::singleShot(0, this, [day = m_eventDate] { ZVEventActions::openCalendarAtDate(day); });
}

void ZVEventUnitView::mousePressEvent(QMouseEvent* event)
{
    // Acts on the press, not the release. Presses on the title and time arrive here too, as those
    // views ignore the mouse.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        openSystemCalOnTap();
        return;
    }
    QXViewLight::mousePressEvent(event);
}

void ZVEventUnitView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        openSystemCalOnTap();
        return;
    default:
        // Other keys go on to the base class, so focus movement and shortcuts keep working.
        QXViewLight::keyPressEvent(event);
    }
}
