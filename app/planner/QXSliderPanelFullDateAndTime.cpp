/*
 * Turns the planned time into a short text and lets the user share it. A new date is stored first;
 * a later turn of the event loop formats it into m_text, which then gives the panel its size, its
 * drawing, its tooltip and a spoken message. While the panel is out of sight only m_labelOutdated
 * is set, and the next show event catches up. Click, key, accessible press and notice meet in
 * sharebuttonClicked, which builds a menu controller owned by the panel. Notices and the menu call
 * back with a bare pointer to the panel, so removeSliderPanel has to cut both before the panel
 * goes.
 */
#include "app/planner/QXSliderPanelFullDateAndTime.h"

#include "app/core/geometry/QXBezierPath.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/planner/QXSliderMenuController.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int shareIconId = 10;

// Without a menu model the panel counts as not hosted and gets its own background and share mark.
// Measuring and drawing both ask here, so the room kept for the mark agrees with what is painted.
bool isWidgetHosted()
{
    ZVMainMenuModel* model = QXPreferencesModel::sharedInstance().menusModel();
    return model && model->isWidgetHosted();
}

// While a time is planned the panel is a button that opens the share menu; otherwise it is no
// element at all.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(QXSliderPanelFullDateAndTime* panel)
        : QAccessibleWidget(panel, QAccessible::Button)
    {
    }
    // The static cast holds because panelAccessible builds this object only after a qobject_cast
    // to the panel has succeeded.
    QXSliderPanelFullDateAndTime* panel() const { return static_cast<QXSliderPanelFullDateAndTime*>(widget()); }
    QAccessible::Role role() const override
    {
        return panel()->isAccessibilityElement() ? QAccessible::Button : QAccessible::NoRole;
    }
    QStringList actionNames() const override
    {
        return panel()->isAccessibilityElement() ? QStringList { pressAction() } : QStringList();
    }
    void doAction(const QString& name) override
    {
        // The state is asked again here, because the planned time may have been cleared since the
        // client read the action names.
        if (name == pressAction() && panel()->isAccessibilityElement())
            panel()->sharebuttonClicked();
    }
};

// Qt calls this with a class name and an object. Null for other classes lets it go on to other
// factories; a returned interface is owned by Qt's accessibility cache.
QAccessibleInterface* panelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QXSliderPanelFullDateAndTime"))
        if (auto* panel = qobject_cast<QXSliderPanelFullDateAndTime*>(object))
            return new PanelAccessible(panel);
    return nullptr;
}
} // namespace

QXSliderPanelFullDateAndTime::QXSliderPanelFullDateAndTime(QXTimer* timer, QWidget* parent)
    : QXView(Background::Clear, parent)
    , m_timer(timer)
{
    // A function-local static is initialised once per process, so the first panel installs the
    // factory and later panels skip it.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(panelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setObjectName(QStringLiteral("plannedTimePanel"));
    // Tab reaches the panel but a click does not move the focus to it, so clicking never brings up
    // the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAlphaValue(defaultAlpha());
    // Both observers are registered under this panel, which lets removeSliderPanel drop them with
    // a single call.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVNotices::requestOpenShareMenu),
        [this](const platform::Notification&) { sharebuttonClicked(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::localeDidUpdate),
        [this](const platform::Notification&) { updateLabelIfShown(); });
    // The accessible name follows the same test as the role: a value of 0 clears it, any other
    // value sets it.
    connect(&this->timer(), &QXTimer::doubleTimeValueChanged, this, [this] {
        setAccessibleName(isAccessibilityElement()
                ? QXMessagesObject::QXLocalizeString(QStringLiteral("Share Meeting"))
                : QString());
    });
}

QXSliderPanelFullDateAndTime::~QXSliderPanelFullDateAndTime()
{
    removeSliderPanel();
}

// The QPointer turns null when the given timer is destroyed; from then on reads go to the shared
// timer, as they do for a panel built without one.
QXTimer& QXSliderPanelFullDateAndTime::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

double QXSliderPanelFullDateAndTime::defaultAlpha() const
{
    return isWidgetHosted() ? 0.8 : 0.94;
}

bool QXSliderPanelFullDateAndTime::isAccessibilityElement() const
{
    return timer().doubleTimeValue() != 0;
}

// The queued call reads m_date when it runs, so after several dates in one turn the first update
// already shows the last one and the others find the text unchanged. With the panel as context,
// the call is dropped if the panel is destroyed first.
void QXSliderPanelFullDateAndTime::setDate(double date)
{
    m_date = date;
    // A hidden label is brought up to date when it shows again, not every second.
    if (isHiddenFromUser()) {
        m_labelOutdated = true;
        return;
    }
    QTimer::singleShot(0, this, &QXSliderPanelFullDateAndTime::updateLabelIfShown);
}

// Visibility is tested again because the panel can be hidden between setDate and this call, and
// because a locale notice comes here directly.
void QXSliderPanelFullDateAndTime::updateLabelIfShown()
{
    if (isHiddenFromUser())
        m_labelOutdated = true;
    else
        updateLabel();
}

bool QXSliderPanelFullDateAndTime::isHiddenFromUser() const
{
    // Closed (at live time), in a planner that is not shown, or in a window that is away. A closed
    // panel answers without a walk up to its window.
    return isHidden() || !isVisibleTo(window()) || isInClosedWindow();
}

bool QXSliderPanelFullDateAndTime::isInClosedWindow() const
{
    // A window closed by the user, or one never opened since the program started at login (once
    // the label has a text to lay out with).
    const QWidget* top = window();
    // Qt sets the explicit show/hide attribute once show or hide has been called on a widget. A
    // window never shown lacks it, so the first text is still made there; once there is a text,
    // further updates wait for the show event.
    return top->isHidden() && (top->testAttribute(Qt::WA_WState_ExplicitShowHide) || !m_text.isEmpty());
}

void QXSliderPanelFullDateAndTime::showEvent(QShowEvent* event)
{
    QXView::showEvent(event);
    // The flag is cleared as it is read, and the text is renewed at once, not on a later turn, so
    // the first paint does not show an old time.
    if (std::exchange(m_labelOutdated, false))
        updateLabel();
}

void QXSliderPanelFullDateAndTime::updateLabel()
{
    QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    // A non-zero right scrub value selects the range text, from m_date to the timer's end date; 0
    // gives the single date and time.
    const QString text = timer().doubleRealTimeScrubRightValue() != 0
        ? formatter.stringLabelRangeDateAndTimeEndDate(
            platform::Date(m_date), platform::Date(timer().dateIncludingTimeScrubRightValue()))
        : formatter.stringLabelDateAndTime(platform::Date(m_date));
    // An equal text ends here, which spares a layout pass, a repaint, the signal and a spoken
    // message on each tick that changes nothing visible.
    if (text == m_text)
        return;
    // The text has to be stored before the geometry calls, since the size hint they lead to
    // measures m_text.
    m_text = text;
    updateGeometry();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
    emit textDidChange();
    setToolTip(m_text);
    // Only a new text is worth telling: the tick that leaves it alone says nothing.
    QTimer::singleShot(0, this, &QXSliderPanelFullDateAndTime::announce);
}

void QXSliderPanelFullDateAndTime::announce()
{
    // One turn has passed since the text changed, so the planned time may be gone or the panel
    // hidden by now.
    if (!isAccessibilityElement() || !isVisible())
        return;
    auto& shared = QXDateCalendarTimeZone::sharedInstance();
    const platform::Date planned(timer().date());
    // Moving from 23:45 to 00:00 changes the day number and speaks the full date; going on to
    // 00:15 speaks the time alone. The stored day starts at -1, so the first message is a full
    // one.
    const qint64 day = shared.yearmonthdayForDateForCalendar(planned, shared.calendar());
    QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    // A new day is told in full; moves within the day only by their time.
    QXMessagesObject::qxAccessibilityMessage(day != m_lastAnnouncedDay
            ? formatter.stringLabelDateAndTime(planned)
            : formatter.stringLabelTime(planned));
    m_lastAnnouncedDay = day;
}

QFont QXSliderPanelFullDateAndTime::labelFont() const
{
    // The planner's small complication text: its size follows the window text size, its weight
    // bold text, its family the interface font.
    if (!m_cachedAttributes)
        m_cachedAttributes = QXTextAttribute::sharedInstance().complicationSliderPanel();
    // Attributes that carry no font fall back to the application font. Measuring and painting both
    // take the font from here, so the text fits the room computed for it.
    return m_cachedAttributes->font.value_or(QApplication::font());
}

// With a font height of 14 and a text 100 wide, h is 19, the icon room 15 + 8 = 23 and the width
// 23 + 100 + 6 = 129. drawRect then leaves 102 for the text. The sums here and the offsets there
// must change together.
QSizeF QXSliderPanelFullDateAndTime::intrinsicContentSize() const
{
    const QFontMetricsF metrics(labelFont());
    const double h = std::ceil(metrics.height() + 5);
    const double iconRoom = isWidgetHosted() ? 4 : (h - 4) + 8;
    return QSizeF(std::ceil(iconRoom + metrics.horizontalAdvance(m_text) + 6), h);
}

// Both sides are whole numbers already, so the rounding in toSize cuts nothing off.
QSize QXSliderPanelFullDateAndTime::sizeHint() const
{
    return intrinsicContentSize().toSize();
}

// The cached font goes first; otherwise the size asked for next would still be measured with the
// old one.
void QXSliderPanelFullDateAndTime::qxUINeedRefreshDueToDynamicFont()
{
    m_cachedAttributes.reset();
    invalidateIntrinsicContentSize();
    updateGeometry();
    setNeedsDisplay();
}

void QXSliderPanelFullDateAndTime::setWindowColor(qint64 windowColor)
{
    m_cachedAttributes.reset();
    QXView::setWindowColor(windowColor);
}

void QXSliderPanelFullDateAndTime::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The bottom inset is larger than the top one to make room for the shadow, which is the same
    // box moved down by 1.
    const QRectF box = QRectF(rect()).adjusted(1, 0.5, -1, -1.5);
    const bool hosted = isWidgetHosted();
    if (!hosted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.18f));
        painter.drawRoundedRect(box.translated(0, 1), 5, 5);
        painter.setBrush(QXColor::lighterColorForIntensity(QXColor::backgroundColor(windowColor()), 0.3f));
        painter.drawRoundedRect(box, 5, 5);
    }
    const QColor ink = QXColor::qxLabelColor();
    const bool rtl = isInterfaceRightToLeft();
    // Laid out left to right, then mirrored as a whole: the mark always leads the text.
    auto mirrored = [&](const QRectF& r) {
        // For a box from 1 to 128, a mark from 5 to 18 moves to 111 to 124, again 4 from its
        // leading edge.
        return rtl ? QRectF(box.left() + box.right() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    const double h = box.height();
    double textLeft = box.left() + 4;
    if (!hosted) {
        if (auto path = QXMiniIconsPaths::bezierPathFor(shareIconId)) {
            const QRectF icon = mirrored(QRectF(box.left() + 4, box.top() + 2, h - 4, h - 4));
            QPainterPath shape = path->painterPath();
            const QRectF bounds = shape.boundingRect();
            // An empty path would divide by zero in the scale below.
            if (bounds.width() > 0 && bounds.height() > 0) {
                // The smaller ratio keeps the proportions: a 26 by 13 path in a 13 by 13 square is
                // scaled by 0.5 and centred.
                const double k = std::min(icon.width() / bounds.width(), icon.height() / bounds.height());
                QTransform t;
                // Qt applies the last call first: the shape is centred on the origin, scaled and
                // flipped, then moved to the middle of the icon square.
                t.translate(icon.center().x(), icon.center().y());
                t.scale(k, -k); // the icon paths are drawn with y upwards
                t.translate(-bounds.center().x(), -bounds.center().y());
                painter.fillPath(t.map(shape), ink);
            }
        }
        textLeft = box.left() + (h - 4) + 8;
    }
    painter.setFont(labelFont());
    painter.setPen(ink);
    const QRectF textBox = mirrored(QRectF(textLeft, box.top(), box.right() - 4 - textLeft, h));
    // AlignAbsolute stops Qt from swapping left and right for right-to-left layouts, since the
    // side is already chosen here.
    painter.drawText(
        textBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_text);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QXColor::tintColor(), 1.5));
        painter.drawRoundedRect(box, 5, 5);
    }
}

// A press only records its start and dims the panel; whether it was a click or a drag is settled
// by the later moves and the release.
void QXSliderPanelFullDateAndTime::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_didDraggedStart = false;
    m_pressPoint = event->position().toPoint();
    setAlphaValue(defaultAlpha() - 0.2);
    event->accept();
}

void QXSliderPanelFullDateAndTime::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is horizontal plus vertical travel: 6 across and 4 down make 10 and start a
    // drag if the start distance is 10.
    if (!m_pressed || m_didDraggedStart
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // The first move of a press becomes a drag of the copy text; the menu does not open then.
    m_didDraggedStart = true;
    // The normal alpha comes back before exec, which runs until the drop and may swallow the
    // release that would otherwise restore it.
    setAlphaValue(defaultAlpha());
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QXSliderMenuController::stringToCopyPasteForDate(timer().date()));
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// Letting go outside the panel cancels the click, and so does a drag begun during this press.
void QXSliderPanelFullDateAndTime::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    setAlphaValue(defaultAlpha());
    if (!m_didDraggedStart && rect().contains(event->position().toPoint()))
        sharebuttonClicked();
    event->accept();
}

void QXSliderPanelFullDateAndTime::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        sharebuttonClicked();
        event->accept();
        return;
    }
    QXView::keyPressEvent(event);
}

// Opening waits for the next turn, so the mouse or key handler has returned by then. A new
// controller replaces and destroys the earlier one. The close callback is set before opening, so a
// close during that call is reported too.
void QXSliderPanelFullDateAndTime::sharebuttonClicked()
{
    QTimer::singleShot(0, this, [this] {
        m_menuController = std::make_unique<QXSliderMenuController>(m_timer);
        m_menuController->setMenuDidClose([this] { setAlphaValue(defaultAlpha()); });
        m_menuController->openShareMenuAt(this);
    });
}

// The callback is emptied before the controller is destroyed, so its destruction cannot call back
// into a panel being torn down. A second call finds no controller and does nothing more.
void QXSliderPanelFullDateAndTime::removeSliderPanel()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_menuController)
        m_menuController->setMenuDidClose({});
    m_menuController.reset();
}
