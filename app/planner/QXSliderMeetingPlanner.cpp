/*
 * Draws the compact planner's guide and knob and turns mouse, arrow keys and assistive steps into
 * planned time. Input takes a round trip: it writes the timer, whose doubleTimeValueChanged
 * signal, once bindToTimer has connected it, calls setDoubleValue, and that moves the knob.
 * Without bindToTimer the timer still changes but the knob stays where it is. Positions are worked
 * out by a geometry struct built from the current size at each use; m_knobFrame merely remembers
 * the knob's last place for repainting.
 */
#include "app/planner/QXSliderMeetingPlanner.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/planner/QXSliderMeetingPlannerAccessible.h"
#include "platform/core/Date.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// One 15-minute step of the planner scale (100 / 96 in single precision).
constexpr double plannerStep = double(1.0416666f);

ZVMainMenuModel* menus()
{
    return QXPreferencesModel::sharedInstance().menusModel();
}
} // namespace

QXSliderMeetingPlanner::QXSliderMeetingPlanner(QXTimer* timer, QWidget* parent)
    : QXView(Background::Clear, parent)
    , m_timer(timer)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // The factory has to be known before updateAccessibility sets a name, since Qt may ask for the
    // accessible interface at that point and keeps the one it gets.
    qxInstallMeetingPlannerAccessible();
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("meetingPlannerSlider"));
    updateAccessibility();
    if (ZVMainMenuModel* model = menus()) {
        connect(model, &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged, this,
            &QXSliderMeetingPlanner::updateAccessibility);
        connect(model, &ZVMainMenuModel::isAddCityPanelVisibleChanged, this,
            &QXSliderMeetingPlanner::updateAccessibility);
    }
}

QXSliderMeetingPlanner::~QXSliderMeetingPlanner()
{
    removeCustomControl();
}

QXTimer& QXSliderMeetingPlanner::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderMeetingPlanner::bindToTimer()
{
    // Dropping the earlier connection first keeps a second bindToTimer from leaving two; on a
    // connection that was never made this does nothing.
    disconnect(m_binding);
    m_binding = connect(&timer(), &QXTimer::doubleTimeValueChanged, this,
        [this] { setDoubleValue(timer().doubleTimeValue()); });
    setDoubleValue(timer().doubleTimeValue());
}

void QXSliderMeetingPlanner::removeCustomControl()
{
    disconnect(m_binding);
}

void QXSliderMeetingPlanner::setMinValue(double value)
{
    m_minValue = value;
    updateKnobPosition();
}

void QXSliderMeetingPlanner::setMaxValue(double value)
{
    m_maxValue = value;
    updateKnobPosition();
}

void QXSliderMeetingPlanner::setDoubleValue(double value)
{
    // Compared before the member is overwritten, so that setting the same value again announces
    // nothing.
    const bool moved = value != m_doubleValue;
    m_doubleValue = value;
    updateKnobPosition();
    // A screen reader hears the knob move (it reads the planned time as the value).
    if (moved && QAccessible::isActive() && isAccessibilityElement()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

QString QXSliderMeetingPlanner::plannedTimeText() const
{
    // Taken from the timer's date and not from m_doubleValue, so a value set on the slider alone
    // does not change this text.
    return QXDateTimeFormatter::sharedInstance().stringLabelDateAndTime(platform::Date(timer().date()));
}

double QXSliderMeetingPlanner::knobDiameter() const
{
    ZVMainMenuModel* model = menus();
    return model && model->isWidgetHosted() ? 7 : 11;
}

QXSliderMeetingPlannerGeometry QXSliderMeetingPlanner::sliderGeometry() const
{
    return { double(width()), double(height()), knobDiameter(), m_minValue, m_maxValue };
}

QRectF QXSliderMeetingPlanner::knobFrame() const
{
    return sliderGeometry().knobFrame(m_doubleValue, isInterfaceRightToLeft());
}

void QXSliderMeetingPlanner::updateKnobPosition()
{
    const QRectF frame = knobFrame();
    // Different values can share one frame, for example 100 and 120, which the geometry limits to
    // the same end of the track; nothing needs painting then.
    if (frame == m_knobFrame)
        return;
    // Only the old and the new place of the knob are painted again.
    update(m_knobFrame.adjusted(-2, -2, 2, 2).toAlignedRect());
    m_knobFrame = frame;
    update(m_knobFrame.adjusted(-2, -2, 2, 2).toAlignedRect());
}

void QXSliderMeetingPlanner::focusInEvent(QFocusEvent* event)
{
    QXView::focusInEvent(event);
    // The focus ring in drawRect depends on hasFocus, so gaining or losing focus needs a repaint.
    update();
}

void QXSliderMeetingPlanner::focusOutEvent(QFocusEvent* event)
{
    QXView::focusOutEvent(event);
    update();
}

void QXSliderMeetingPlanner::resizeEvent(QResizeEvent* event)
{
    QXView::resizeEvent(event);
    // The frame is stored directly because the whole slider is repainted anyway; the next
    // updateKnobPosition then compares with the place valid for the new size.
    m_knobFrame = knobFrame();
    update();
}

void QXSliderMeetingPlanner::updateKnobAtLocation(double x)
{
    // With width 211, an 11-point knob and the default range, a pointer at 152.75 puts the knob's
    // left edge at 147.25, which is the value 50, half a day ahead.
    timer().setDoubleTimeValue(sliderGeometry().valueAtPointer(x, isInterfaceRightToLeft()));
}

void QXSliderMeetingPlanner::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QXView::mousePressEvent(event);
    updateKnobAtLocation(event->position().x());
    event->accept();
}

void QXSliderMeetingPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Back to live time, without first moving to where the second click landed.
    timer().resetDoubleTimeValue();
    event->accept();
}

void QXSliderMeetingPlanner::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are asked; moves without the left
    // button leave the time alone.
    if (event->buttons() & Qt::LeftButton)
        updateKnobAtLocation(event->position().x());
    event->accept();
}

void QXSliderMeetingPlanner::keyPressEvent(QKeyEvent* event)
{
    // The knob is mirrored right to left, so the steps are swapped to keep it moving in the
    // direction of the arrow key.
    const bool rightToLeft = isInterfaceRightToLeft();
    switch (event->key()) {
    case Qt::Key_Right:
        rightToLeft ? accessibilityPerformDecrement() : accessibilityPerformIncrement();
        break;
    case Qt::Key_Left:
        rightToLeft ? accessibilityPerformIncrement() : accessibilityPerformDecrement();
        break;
    case Qt::Key_Home:
        timer().resetDoubleTimeValue();
        break;
    default:
        // Returning here skips the accept below, so keys the slider does not use get the base
        // class's treatment.
        return QXView::keyPressEvent(event);
    }
    event->accept();
}

bool QXSliderMeetingPlanner::isAccessibilityElement() const
{
    ZVMainMenuModel* model = menus();
    return model && model->isMeetingPlannerSliderVisible() && !model->isAddCityPanelVisible();
}

void QXSliderMeetingPlanner::updateAccessibility()
{
    setAccessibleName(isAccessibilityElement()
            ? QXMessagesObject::QXLocalizeString(QStringLiteral("Meeting Planner"))
            : QString());
}

void QXSliderMeetingPlanner::accessibilityPerformIncrement()
{
    // Steps start from the timer's value, not the knob's, so they add up from the real planned
    // time: four steps from 0 give about 4.17, one hour ahead.
    timer().setDoubleTimeValue(timer().doubleTimeValue() + plannerStep);
}

void QXSliderMeetingPlanner::accessibilityPerformDecrement()
{
    timer().setDoubleTimeValue(timer().doubleTimeValue() - plannerStep);
}

void QXSliderMeetingPlanner::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QXSliderMeetingPlannerGeometry g = sliderGeometry();
    const QRectF guide = g.guideFrame();
    // A slider no wider than its knob has a guide of zero or negative width, which is not drawn.
    if (guide.width() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.22f));
        painter.drawRoundedRect(guide, guide.height() / 2, guide.height() / 2);
    }
    const QRectF knob = knobFrame();
    // knobDiameter answers 7 when hosted in a widget and 11 otherwise, so the size tells the two
    // looks apart; changing either number must keep this test true.
    const bool hosted = knobDiameter() < 11;
    const QColor fill = hosted
        ? QColor::fromRgbF(0, 0, 0, 0.6f)
        : QXColor::lighterColorForIntensity(QXColor::backgroundColor(windowColor()), 0.3f);
    if (!hosted) {
        // A soft shadow under the knob and a faint border, as a raised control.
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25f));
        painter.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    painter.setBrush(fill);
    painter.setPen(hosted ? Qt::NoPen : QPen(QColor::fromRgbF(0, 0, 0, 0.1f), 0.5));
    painter.drawEllipse(knob);
    // Drawn last and 1.5 points outside the knob, so the fill does not cover the ring.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QXColor::tintColor(), 1.5));
        painter.drawEllipse(knob.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}
