/*
 * Builds one row of the planner out of child widgets and turns pointer and key input into signals.
 * initCustomControl has to run before there is a strip, an overlay knob or a name; earlier calls
 * to the setters only store their values. From then on setBundleIdentifier hands the clock to the
 * parts, and layoutParts places them in left-to-right coordinates, mirrored where needed. The
 * strip and its overlays let the mouse through, so the row itself tells clicks, swipes and
 * reordering apart. removeCustomControl undoes the observers and connections.
 */
#include "app/planner/QXSliderRangeUnitView.h"

#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/core/cityname/ZVCityNameProvider.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Tells assistive technologies the row's clock with its planned time, read when they ask, so the
// ticks cost nothing while no one listens.
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(QXSliderRangeUnitView* row)
        : QAccessibleWidget(row)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is replaced; the description set on the row and the other texts come from
        // the base class.
        if (t == QAccessible::Name)
            return static_cast<QXSliderRangeUnitView*>(widget())->accessibleNameWithTime();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* rowAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QXSliderRangeUnitView"))
        if (auto* row = qobject_cast<QXSliderRangeUnitView*>(object))
            return new RowAccessible(row);
    // A null result tells Qt to try its other factories for this object.
    return nullptr;
}

// The name of the row's clock over the leading end of its strip, on the window's colour so the
// lights do not show through the text, with the selection mark under it.
class CityNameOverlay : public QWidget {
public:
    explicit CityNameOverlay(QXSliderRangeUnitView* row, QWidget* parent)
        : QWidget(parent)
        , m_row(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF box(rect());
        QColor background = QXColor::backgroundColorColoredNoTransparency();
        if (!background.isValid())
            background = palette().window().color();
        // Left to right and 100 wide, the colour goes from clear at 100 to solid at 88; before 88
        // the gradient pads with the solid end, so the text has a plain ground.
        QLinearGradient fade(rtl ? box.left() : box.right(), 0, rtl ? box.left() + 12 : box.right() - 12, 0);
        QColor clear = background;
        clear.setAlphaF(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, background);
        painter.fillRect(box, fade);
        QFont font = QApplication::font();
        // A height of 20 gives round(12.4) = 12 pixels, and very low rows stop at 9.
        font.setPixelSize(std::max(9, int(std::round(box.height() * 0.62))));
        painter.setFont(font);
        painter.setPen(QXColor::qxLabelColor());
        const QRectF text = box.adjusted(rtl ? 0 : 4, -1, rtl ? -4 : -12, -1);
        painter.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
            painter.fontMetrics().elidedText(m_row->cityName(), Qt::ElideRight, int(text.width())));
        if (m_row->isSelected())
            painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width(), 2), QXColor::tintColor());
    }

private:
    QXSliderRangeUnitView* m_row;
};

// The keyboard focus drawn around the whole row, over the lights; shown only while the focus came
// from the keyboard, as the desktop does.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QXColor::tintColor(), 2));
        painter.setBrush(Qt::NoBrush);
        // The inset of 1 is half the pen, so the 2-point line is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};

} // namespace

QXSliderRangeUnitView::QXSliderRangeUnitView(QXTimer* timer, QWidget* parent)
    : QXViewLightPlus(parent)
    , m_timer(timer)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setObjectName(QStringLiteral("meetingPlannerRow"));
    setFocusPolicy(Qt::StrongFocus);
    // The static initialiser runs once per process, so the factory is installed a single time
    // however many rows are made.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(rowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // The window's shortcuts see the arrows first; these two combinations are the row's.
    platform::KeyTable::setOwnCombinations(
        this, { Qt::AltModifier | Qt::Key_Up, Qt::AltModifier | Qt::Key_Down });
    setAccessibleDescription(QXMessagesObject::QXLocalizeString(
        QStringLiteral("Alt+Up or Alt+Down moves this clock in the list")));
    // Exists from construction on, so a focus event before initCustomControl finds it.
    m_focusRing = new FocusRing(this);
    m_focusRing->setObjectName(QStringLiteral("meetingPlannerRowFocus"));
}

QXSliderRangeUnitView::~QXSliderRangeUnitView()
{
    removeCustomControl();
}

QXTimer& QXSliderRangeUnitView::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderRangeUnitView::initCustomControl()
{
    if (m_isInitCompleted)
        return;
    m_refCityHeight = std::ceil(QXLayoutContraintsForTextAttribute::sharedInstance()
                                    .heightConstraintForComplicationCityNameAttributes());
    // The frames below scale with this height, so zero would leave the strip and the delete button
    // with no size.
    if (m_refCityHeight <= 0)
        m_refCityHeight = 20;
    m_stripContainer = new QWidget(this);
    // This attribute covers the children too, so strip, overlay and name leave the mouse to the
    // row.
    m_stripContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_strip = new QXSliderRangeMeetingPlanner(m_timer, m_stripContainer);
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay = new QXSliderUnitRangeMeetingPlannerOverlayKnob(m_timer, nullptr);
    m_overlay->setRefCityHeight(m_refCityHeight);
    m_overlay->addOverlayKnobToContainer(m_stripContainer);
    auto* names = new CityNameOverlay(this, m_stripContainer);
    names->setObjectName(QStringLiteral("cityNameOverlay"));
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer is registered under this row, which is the key removeCustomControl removes it
    // by; in destruction that happens before the captured child widget is deleted.
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClockSelectionDidChange),
        [names](const platform::Notification&) { names->update(); });
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel()) {
        connect(menus, &ZVMainMenuModel::isDeleteCityModeVisibleChanged, this,
            [this, menus] { setIsDeleteCityModeVisible(menus->isDeleteCityModeVisible()); });
        // A row set up while delete mode is on shows its delete button at once.
        m_isDeleteCityModeVisible = menus->isDeleteCityModeVisible();
        // Called directly because setIsDeleteCityModeVisible would return early: the flag is
        // already equal and the init flag is not yet set.
        if (m_isDeleteCityModeVisible)
            addDeleteButton();
    }
    // An identifier set before the parts existed is handed to them now.
    setBundleIdentifier(m_bundleIdentifier);
    m_isInitCompleted = true;
    layoutParts();
}

void QXSliderRangeUnitView::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        disconnect(menus, nullptr, this, nullptr);
    if (m_strip)
        m_strip->removeCustomControl();
    if (m_overlay)
        m_overlay->removeCustomControl();
    m_isInitCompleted = false;
}

void QXSliderRangeUnitView::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    if (m_strip)
        m_strip->setBundleIdentifier(identifier);
    if (m_overlay)
        m_overlay->setBundleIdentifier(identifier);
    if (m_deleteButton)
        m_deleteButton->setBundleIdentifier(identifier);
    setAccessibleName(cityName());
    // Passes the stored flag on again, so parts that were just created get it too.
    setIsActiveVisible(m_isActiveVisible);
    update();
}

void QXSliderRangeUnitView::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_strip)
        m_strip->setIsActiveVisible(visible);
    if (m_overlay)
        m_overlay->setIsActiveVisible(visible);
}

void QXSliderRangeUnitView::setIsDeleteCityModeVisible(bool visible)
{
    if (visible == m_isDeleteCityModeVisible)
        return;
    m_isDeleteCityModeVisible = visible;
    // Before initialisation only the flag changes; initCustomControl adds the button if delete
    // mode is on then.
    if (!m_isInitCompleted)
        return;
    visible ? addDeleteButton() : removeDeleteButton();
    layoutParts();
}

void QXSliderRangeUnitView::addDeleteButton()
{
    removeDeleteButton();
    m_deleteButton = new QXDeleteButton(this);
    m_deleteButton->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_deleteButton->setIsComplicationForHorizontalView(false);
    m_deleteButton->setIsComplicationOnLeftSide(true);
    m_deleteButton->setBundleIdentifier(m_bundleIdentifier);
    m_deleteButton->show();
    layoutParts();
}

void QXSliderRangeUnitView::removeDeleteButton()
{
    if (m_deleteButton) {
        // deleteLater waits for the event loop, so the button would stay on screen until then if
        // it were not hidden. The delay also lets it finish an event it may be handling.
        m_deleteButton->hide();
        m_deleteButton->deleteLater();
    }
    m_deleteButton = nullptr;
}

QSize QXSliderRangeUnitView::sizeHint() const
{
    return QSize(300, int(rowHeight()));
}

QString QXSliderRangeUnitView::cityName() const
{
    return ZVCityNameProvider::cityNameForData(
        ZVWorldClocksModel::sharedInstance().recordForBundleIdentifier(m_bundleIdentifier));
}

QString QXSliderRangeUnitView::accessibleNameWithTime() const
{
    const QString city = cityName();
    ZVClockDigitalRegular* main = m_overlay ? m_overlay->mainClockComplication() : nullptr;
    const QString start = main ? main->qxStringValue() : QString();
    if (start.isEmpty())
        return city;
    QString time = start;
    // With a range, where it ends too, whether or not the row has room to show it.
    auto* end = m_overlay->secondClockComplication();
    // m_overlay is not checked again here because a non-empty start can only come from it. In
    // English, Paris with 09:00 and 10:30 reads "Paris, 09:00 to 10:30"; with a range of zero it
    // is "Paris, 09:00".
    if (timer().doubleRealTimeScrubRightValue() > 0 && end && !end->qxStringValue().isEmpty())
        time = QXMessagesObject::fillPlaceholders(
            QXMessagesObject::QXLocalizeString(QStringLiteral("%@ to %@")), { start, end->qxStringValue() });
    return QXMessagesObject::fillPlaceholders(
        QXMessagesObject::QXLocalizeString(QStringLiteral("%@, %@")), { city, time });
}

bool QXSliderRangeUnitView::isSelected() const
{
    return ZVWorldClocksModel::sharedInstance().isWorldClockForBundleIdentifierSelected(m_bundleIdentifier);
}

QRectF QXSliderRangeUnitView::stripContainerFrame() const
{
    // A row 600 wide has margins of 20 and a strip of 560. Below about 17 points the margins would
    // exceed the row, and the width stops at 0.
    const double pad = 8 + 0.02 * width();
    return QRectF(pad, 0, std::max(0.0, width() - 2 * pad), height());
}

QRectF QXSliderRangeUnitView::leftOverlayFrame() const
{
    const QRectF strip = stripContainerFrame();
    // In the strip container's coordinates. With a strip of 560 and a height of 20, 0.15 of the
    // width is 84, which lies within 40 and 160; on a narrow strip the lower bound wins and min
    // keeps the frame inside it.
    const double w = std::clamp(0.15 * strip.width(), 2 * m_refCityHeight, 8 * m_refCityHeight);
    return QRectF(0, (height() - m_refCityHeight) / 2, std::min(w, strip.width()), m_refCityHeight);
}

QRectF QXSliderRangeUnitView::rightOverlayFrame() const
{
    const QRectF strip = stripContainerFrame();
    const double w = std::clamp(0.05 * strip.width(), m_refCityHeight, 2 * m_refCityHeight);
    return QRectF(strip.width() - w, (height() - m_refCityHeight) / 2, w, m_refCityHeight);
}

void QXSliderRangeUnitView::resizeEvent(QResizeEvent* event)
{
    QXViewLightPlus::resizeEvent(event);
    layoutParts();
}

void QXSliderRangeUnitView::layoutParts()
{
    if (!m_stripContainer)
        return;
    const bool rtl = isInterfaceRightToLeft();
    // Reflects a frame within its parent's width: 0 to 84 in 560 becomes 476 to 560.
    auto mirrored = [&](QRectF r, double within) {
        if (rtl)
            r.moveLeft(within - r.right());
        return r;
    };
    const QRectF container = stripContainerFrame();
    m_stripContainer->setGeometry(mirrored(container, width()).toRect());
    const double stripTop = std::round((height() - m_refCityHeight) / 2);
    m_strip->setLayoutGeometry(QRectF(0, stripTop, container.width(), m_refCityHeight));
    m_overlay->placeInContainer();
    if (auto* names = m_stripContainer->findChild<QWidget*>(QStringLiteral("cityNameOverlay"))) {
        names->setGeometry(mirrored(leftOverlayFrame(), container.width()).toRect());
        // Raised after the strip and the overlay knob are placed, since they share its parent and
        // could otherwise cover the text.
        names->raise();
    }
    if (m_deleteButton) {
        // A square button in the trailing overlay, 0.6 of its height.
        const QRectF right = rightOverlayFrame();
        const double side = std::round(0.6 * m_refCityHeight);
        // The button is a child of the row, not of the container, hence the added container.left()
        // and the mirroring within the row's width. In a row 600 wide with a strip height of 20 it
        // is 12 across and starts at 560, or at 28 right to left.
        QRectF button(container.left() + right.center().x() - side / 2, (height() - side) / 2, side, side);
        m_deleteButton->setLayoutGeometry(mirrored(button, width()));
        m_deleteButton->raise();
    }
    if (m_focusRing) {
        m_focusRing->setGeometry(rect());
        m_focusRing->raise();
    }
}

void QXSliderRangeUnitView::qxUINeedRefreshDueToDynamicFont()
{
    m_refCityHeight = std::ceil(QXLayoutContraintsForTextAttribute::sharedInstance()
                                    .heightConstraintForComplicationCityNameAttributes());
    if (m_overlay)
        m_overlay->setRefCityHeight(m_refCityHeight);
    // Makes a surrounding layout ask for sizeHint again, while layoutParts passes the new height
    // to the strip.
    updateGeometry();
    layoutParts();
}

// Nothing to paint here: the child widgets draw what the row shows.
void QXSliderRangeUnitView::drawRect(QPainter&, const QRectF&) { }

void QXSliderRangeUnitView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_swiping = false;
    m_reordering = false;
    m_pressX = m_lastX = event->position().x();
    m_pressGlobal = event->globalPosition();
    event->accept();
}

void QXSliderRangeUnitView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const double x = event->position().x();
    // The row itself moves while it is carried, so distances are taken on the screen.
    const QPointF moved = event->globalPosition() - m_pressGlobal;
    if (!m_swiping && !m_reordering
        && std::max(std::fabs(moved.x()), std::fabs(moved.y())) >= QApplication::startDragDistance()) {
        // The direction is settled once per press, when the pointer has gone far enough on either
        // axis. A move of (4, 12) starts reordering and (12, 4) a swipe; an exact diagonal counts
        // as a swipe.
        m_reordering = std::fabs(moved.y()) > std::fabs(moved.x());
        m_swiping = !m_reordering;
        if (m_reordering)
            emit reorderDragStarted(m_bundleIdentifier);
    }
    // Reordering reports the whole distance since the press, while a swipe reports only the step
    // since the last move; its first step includes the way to the threshold.
    if (m_reordering)
        emit reorderDragMoved(moved.y());
    if (m_swiping) {
        emit swiped(x - m_lastX);
        m_lastX = x;
    }
    event->accept();
}

void QXSliderRangeUnitView::mouseReleaseEvent(QMouseEvent* event)
{
    // After a double click m_pressed is false, so its second release sends no further click.
    if (m_pressed && !m_swiping && !m_reordering)
        emit clicked(m_bundleIdentifier);
    const bool reordering = m_reordering;
    m_pressed = false;
    m_swiping = false;
    m_reordering = false;
    // Sent after the flags are cleared, so a slot that comes back to the row finds no drag under
    // way.
    if (reordering)
        emit reorderDragEnded();
    event->accept();
}

void QXSliderRangeUnitView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressed = false;
    emit doubleClicked(m_bundleIdentifier);
    event->accept();
}

void QXSliderRangeUnitView::keyPressEvent(QKeyEvent* event)
{
    // On macOS arrow keys carry the keypad modifier, which would make the exact comparison with
    // Alt fail.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && held == Qt::AltModifier) {
        showFocusRing(true);
        emit reorderStepRequested(m_bundleIdentifier, key == Qt::Key_Up ? -1 : 1);
        return event->accept();
    }
    if (key == Qt::Key_Space && held == Qt::NoModifier) {
        // What a click does: with a planned time it picks the clock to copy.
        emit clicked(m_bundleIdentifier);
        return event->accept();
    }
    QXViewLightPlus::keyPressEvent(event);
}

void QXSliderRangeUnitView::focusInEvent(QFocusEvent* event)
{
    QXViewLightPlus::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        showFocusRing(false);
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Back in the window, the ring is as it was when the focus left.
        showFocusRing(m_focusRingWanted);
        break;
    default:
        showFocusRing(true);
    }
}

void QXSliderRangeUnitView::focusOutEvent(QFocusEvent* event)
{
    QXViewLightPlus::focusOutEvent(event);
    const bool keep
        = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    // Worked out before showFocusRing(false), which overwrites m_focusRingWanted; the wish is put
    // back afterwards, so focusInEvent can restore the ring when the window returns.
    const bool wanted = keep && m_focusRingWanted;
    showFocusRing(false);
    m_focusRingWanted = wanted;
}

void QXSliderRangeUnitView::showFocusRing(bool shown)
{
    m_focusRingWanted = shown;
    // Wanting the ring is not enough: it appears only while the row also has the focus.
    if (m_focusRing && m_focusRing->isVisible() != (shown && hasFocus())) {
        m_focusRing->setVisible(shown && hasFocus());
        m_focusRing->raise();
    }
}

bool QXSliderRangeUnitView::isFocusRingVisible() const
{
    // isHidden reflects only the ring's own flag, so the answer holds even while the window is not
    // shown.
    return m_focusRing && !m_focusRing->isHidden();
}
