/*
 * Draws a row of independently selectable segments and turns clicks and keys into changes of
 * selection. Labels and selection flags sit in two parallel lists of equal length. The cell keeps
 * no selection of its own but asks the control for it while painting. frameForSegment is the one
 * place where right-to-left mirroring turns a segment number into a position, and painting and hit
 * testing both go through it. Mouse and keyboard meet in toggle, the only caller of the action, so
 * selection set from code stays silent.
 */
#include "app/interfacekit/controls/QXSegmentedControl.h"

#include "app/core/geometry/QXBezierPath.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/buttons/QXAccessibleControls.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/Layer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double cornerRadius = 3.0;
}

// Cell.

int KVSegmentedCell::outlineForSegment(int segment, int count, bool rightToLeft)
{
    // A lone segment takes the left-rounded outline in both directions; without this test,
    // right-to-left would give it 1.
    if (segment == 0 && count == 1)
        return -1;
    if (segment == 0)
        return rightToLeft ? 1 : -1;
    if (segment == count - 1)
        return rightToLeft ? -1 : 1;
    return 0;
}

// Angles grow clockwise on screen because y runs downwards: 180 is left, 270 top, 90 bottom. The
// outline therefore runs from the left edge over the top, down the square right side and back
// round the bottom left corner.
QXBezierPath KVSegmentedCell::firstSegmentPath(const QRectF& r)
{
    QXBezierPath path;
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(
        QPointF(r.x() + cornerRadius, r.y() + cornerRadius), cornerRadius, 180, 270);
    path.lineToPoint(QPointF(r.x() + r.width(), r.y()));
    path.lineToPoint(QPointF(r.x() + r.width(), r.y() + r.height()));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(
        QPointF(r.x() + cornerRadius, r.y() + r.height() - cornerRadius), cornerRadius, 90, 180);
    path.closePath();
    return path;
}

QXBezierPath KVSegmentedCell::lastSegmentPath(const QRectF& r)
{
    QXBezierPath path;
    path.moveToPoint(QPointF(r.x(), r.y()));
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(
        QPointF(r.x() + r.width() - cornerRadius, r.y() + cornerRadius), cornerRadius, 270, 360);
    path.appendBezierPathWithArcWithCenterRadiusStartAngleEndAngle(
        QPointF(r.x() + r.width() - cornerRadius, r.y() + r.height() - cornerRadius), cornerRadius, 0, 90);
    path.lineToPoint(QPointF(r.x(), r.y() + r.height()));
    path.closePath();
    return path;
}

void KVSegmentedCell::drawSegmentInFrameWithView(QPainter& painter, int segment, const QRectF& f)
{
    // Widened by 1 on each side so that neighbours overlap and leave no gap: a frame at x 100,
    // width 50 is painted from 99 to 151. The half-unit shift and extra height push the bottom
    // edge past the frame, where the layer's mask cuts it off.
    const QRectF r(f.x() - 1, f.y() + 0.5, f.width() + 2, f.height() + 1);
    // The background goes first, as it shows through where the rounded corners leave the rectangle
    // uncovered.
    drawBackground(painter, r);
    const bool selected = m_control->isSelectedForSegment(segment);
    switch (outlineForSegment(segment, m_control->segmentCount(), m_control->isRightToLeftLayout())) {
    case -1:
        drawFirstSegmentInFrameIsSelected(painter, r, selected);
        break;
    case 1:
        drawLastSegmentInFrameIsSelected(painter, r, selected);
        break;
    default:
        drawSegmentInFrameIsSelected(painter, r, selected);
    }
    painter.setFont(m_control->font());
    painter.setPen(selected ? QXColor::whiteColor() : QXColor::qxLabelColor());
    const QString label = m_control->labelForSegment(segment);
    const QRectF textRect(r.x(), r.y() + 4, r.width(), r.height());
    painter.drawText(textRect, alignCenterStyle(),
        QFontMetricsF(m_control->font()).elidedText(label, Qt::ElideRight, textRect.width()));
}

void KVSegmentedCell::drawBackground(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, QXColor::backgroundSegmentedColorColored());
}

void KVSegmentedCell::drawFirstSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected)
{
    drawPathIsSelected(painter, firstSegmentPath(rect), selected);
}

void KVSegmentedCell::drawLastSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected)
{
    drawPathIsSelected(painter, lastSegmentPath(rect), selected);
}

void KVSegmentedCell::drawSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected)
{
    drawPathIsSelected(painter, QXBezierPath::bezierPathWithRect(rect), selected);
}

void KVSegmentedCell::drawPathIsSelected(QPainter& painter, const QXBezierPath& path, bool selected)
{
    const QPainterPath shape = path.painterPath();
    painter.fillPath(shape, selected ? QXColor::tintColor() : QXColor::darkerBackgroundOverlay());
    // Stroked after the fill, which would otherwise cover the inner half of the line; in the
    // background colour it reads as a gap between segments.
    painter.strokePath(shape, QPen(QXColor::backgroundColorColored(), 1.0));
}

// Control.

QXSegmentedControl::QXSegmentedControl(int segmentCount, QWidget* parent)
    : QXViewLight(parent)
    , m_cell(this)
{
    qxInstallAccessibleControls();
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::Grouping));
    setFocusPolicy(Qt::StrongFocus);
    // Both lists must keep the same length, since other methods check an index against the labels
    // and then use it on the selection. A negative count gives an empty control. This has to come
    // before initControl, which loops over the labels.
    m_labels.resize(std::max(segmentCount, 0));
    m_selected.resize(m_labels.size());
    m_font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    initControl();
}

QXSegmentedControl::~QXSegmentedControl() = default;

void QXSegmentedControl::initControl()
{
    setWantsLayer(true);
    layer()->setCornerRadius(6.0);
    layer()->setMasksToBounds(true);
    for (int i = 0; i < segmentCount(); ++i)
        m_labels[i] = QXDateTimeFormatter::sharedInstance().stringWeekDayFromInteger(i + 1);
    // Direction is stored here and not asked again when drawing, so frames, outlines and arrow
    // keys agree with each other until initControl runs again.
    m_rightToLeft = isInterfaceRightToLeft();
    setLayoutDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    setAccessibleName(accessibilityLabel());
    setNeedsDisplay();
}

void QXSegmentedControl::setLabelForSegment(const QString& label, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    m_labels[segment] = label;
    setNeedsDisplay();
}

bool QXSegmentedControl::isSelectedForSegment(int segment) const
{
    return m_selected.value(segment, false);
}

void QXSegmentedControl::setSelectedForSegment(bool selected, int segment)
{
    // The range test must stand before the index. An unchanged value returns early and saves a
    // repaint.
    if (segment < 0 || segment >= segmentCount() || m_selected[segment] == selected)
        return;
    m_selected[segment] = selected;
    setNeedsDisplay();
}

// There is one slot: a second call replaces the first action, and the event mask is ignored.
void QXSegmentedControl::addTargetWithActionForControlEvents(QObject* target, Action action, unsigned)
{
    m_target = target;
    m_action = std::move(action);
}

void QXSegmentedControl::removeTargetWithActionForControlEvents(QObject*, Action, unsigned)
{
    m_target = nullptr;
    m_action = nullptr;
}

QString QXSegmentedControl::weeklyDaysOff() const
{
    QStringList days;
    for (int i = 0; i < segmentCount(); ++i) {
        if (m_selected[i])
            days << QString::number(i + 1);
    }
    return days.join(QLatin1Char(','));
}

// Goes through setSelectedForSegment, so the action isn't called, and a day beyond the last
// segment is dropped by its range test. "7, 1,x,1" selects segments 6 and 0: spaces are trimmed,
// "x" fails to parse and the repeated 1 changes nothing. Empty text just clears the row.
void QXSegmentedControl::setWeeklyDaysOff(const QString& text)
{
    for (int i = 0; i < segmentCount(); ++i)
        setSelectedForSegment(false, i);
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int day = part.trimmed().toInt(&ok);
        if (ok && day >= 1 && day <= 7)
            setSelectedForSegment(true, day - 1);
    }
}

QRectF QXSegmentedControl::frameForSegment(int segment) const
{
    const int n = segmentCount();
    // Zero segments must leave here, before the division by n.
    if (n == 0 || segment < 0 || segment >= n)
        return QRectF();
    const double width = bounds().width() / n;
    // With 7 segments in a width of 350, segment 0 starts at x 0 left-to-right, but takes slot 6
    // and starts at 300 right-to-left.
    const int slot = m_rightToLeft ? n - 1 - segment : segment;
    return QRectF(slot * width, 0, width, bounds().height());
}

// Frames include their edges, so a point on a shared border belongs to the lower segment number. A
// point outside them all gives -1.
int QXSegmentedControl::segmentAtPoint(const QPointF& point) const
{
    for (int i = 0; i < segmentCount(); ++i) {
        if (frameForSegment(i).contains(point))
            return i;
    }
    return -1;
}

QSizeF QXSegmentedControl::intrinsicContentSize() const
{
    const QFontMetricsF metrics(m_font);
    double widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Segments share the width equally, so each one needs room for the widest label: 26 wide gives
    // (26 + 14) * 7 = 280.
    return QSizeF(std::ceil((widest + 14) * segmentCount()), std::ceil(metrics.height() + 8));
}

void QXSegmentedControl::qxUINeedRefreshDueToDynamicFont()
{
    // The font is cached, so it must be fetched again before the size is invalidated, as the new
    // size is measured with it.
    m_font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void QXSegmentedControl::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < segmentCount(); ++i)
        m_cell.drawSegmentInFrameWithView(painter, i, frameForSegment(i));
    // The ring comes after the whole row because overlapping neighbours would paint over it. The
    // range test matters for an empty control, where m_focused is still 0.
    if (hasFocus() && m_focused >= 0 && m_focused < segmentCount()) {
        // Keyboard users see which segment Space toggles.
        painter.setPen(QPen(QXColor::tintColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frameForSegment(m_focused).adjusted(2, 2, -2, -2), 3, 3);
    }
}

void QXSegmentedControl::toggle(int segment)
{
    if (segment < 0 || segment >= segmentCount() || !isEnabled())
        return;
    // The selection changes before the action runs, so the action reads the new state from the
    // sender.
    setSelectedForSegment(!m_selected[segment], segment);
    if (m_action)
        m_action(this);
}

void QXSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int segment = segmentAtPoint(event->position());
    if (segment >= 0) {
        // Set before toggle, so the repaint that toggle asks for also moves the focus ring.
        m_focused = segment;
        toggle(segment);
    }
}

void QXSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int n = segmentCount();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The arrows move on screen: segment numbers run the other way right-to-left.
        int step = event->key() == Qt::Key_Right ? 1 : -1;
        // Right-to-left, the left arrow gives +1: from segment 2 to 3, which lies one slot further
        // left.
        if (m_rightToLeft)
            step = -step;
        // Focus stops at the ends and doesn't wrap. The inner max keeps the upper bound from
        // falling below 0 with no segments, which std::clamp doesn't allow.
        m_focused = std::clamp(m_focused + step, 0, std::max(n - 1, 0));
        setNeedsDisplay();
        event->accept();
        return;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggle(m_focused);
        event->accept();
        return;
    default:
        QXViewLight::keyPressEvent(event);
    }
}
