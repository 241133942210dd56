/*
 * Builds and places a title, a row of buttons and the calendar, and works out the height the panel
 * asks for. That height is announced through containerHeightChanged and read back with
 * containerHeight; the panel does not resize itself. The previous and next buttons call the
 * calendar directly, while today and the toggle post notices for others to act on. In the compact
 * panel a height constraint overrides the natural height while the panel is closed or moving. A
 * time source must be set before initCustomControl, which passes it on to the calendar.
 */
#include "app/calendar/QXCalendarContainerView.h"

#include "app/calendar/KVCalendarMonthTitleView.h"
#include "app/calendar/KVCalendarView.h"
#include "app/calendar/QXGoToTodayButton.h"
#include "app/calendar/QXOpenCloseButton.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kButton = 22;

// A container folded to no height is not there for a screen reader either: it reports itself as
// not showing, as a hidden one does.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->height() <= 0)
            state.invisible = true;
        return state;
    }
};

// Qt asks with the object's own class name and then with those of its base classes, so this one
// name also covers the compact and large subclasses. Null leaves other objects to other factories.
QAccessibleInterface* containerFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QXCalendarContainerView") && object && object->isWidgetType())
        return new ContainerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
constexpr int kSideMargin = 8;
constexpr int kBottomMargin = 6;

ZVMainMenuModel* menus()
{
    return QXPreferencesModel::sharedInstance().menusModel();
}

void postNotice(const char* name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}
} // namespace

QXCalendarContainerView::QXCalendarContainerView(bool large, QWidget* parent)
    : QWidget(parent)
    , m_large(large)
{
    // The static initialiser runs once per process, with the first panel built.
    static const bool installed = [] {
        QAccessible::installFactory(containerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Calendar")));
    m_heightConstraint = 0;
    // A compact panel starts out asking for no height, until updateVisibilityState has read the
    // setting; the large one goes by its content.
    m_heightConstraintActive = !large;
}

QXCalendarContainerView::~QXCalendarContainerView()
{
    removeCustomControl();
}

double QXCalendarContainerView::accessoryHeight() const
{
    const double title = m_title ? m_title->titleHeight() : 0;
    // The row is at least 24 high (22 for a button plus 2); a title of 30.4 makes it 31.
    return std::ceil(std::max<double>(title, kButton + 2));
}

double QXCalendarContainerView::fullHeight() const
{
    if (!m_calendarView)
        return 0;
    // With a row of 24 and a calendar of 150.5 the sum is 24 + 6 + 150.5 + 6 = 186.5, rounded up
    // to 187 so that nothing is cut off.
    return std::ceil(accessoryHeight() + kCalendarTop + m_calendarView->calendarHeight() + kBottomMargin);
}

double QXCalendarContainerView::containerHeight() const
{
    if (!m_large && m_heightConstraintActive)
        return m_heightConstraint;
    return fullHeight();
}

bool QXCalendarContainerView::isAnimating() const
{
    // The state is checked as well because a stopped animation is deleted later, from the event
    // loop, and the pointer stays set until then.
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool QXCalendarContainerView::isPanelVisible() const
{
    ZVMainMenuModel* model = menus();
    // When the program is hosted as a widget, the widget's own setting decides and the main menu's
    // is ignored. A model that is absent counts as hidden.
    if (model && model->isWidgetHosted()) {
        RBPrefWidgetModel* widget = QXPreferencesModel::sharedInstance().widgetModel();
        return widget && widget->showCalendar() != 0;
    }
    return model && model->isCalendarPanelVisible();
}

void QXCalendarContainerView::initCustomControl()
{
    // A second call without removeCustomControl in between does nothing.
    if (m_calendarView)
        return;
    m_heightConstraint = 0;
    m_accessory = new QWidget(this);
    m_title = new KVCalendarMonthTitleView(m_accessory);
    m_title->setIsLargeViewInmacOS(m_large);
    m_previousNext = new QWidget(this);
    m_previousNext->hide();
    m_previous = new QXLeftArrowButton(m_previousNext);
    m_previous->awakeFromNib();
    m_today = new QXGoToTodayButton(m_previousNext);
    m_next = new QXRightArrowButton(m_previousNext);
    m_next->awakeFromNib();
    m_previous->addTargetWithActionForControlEvents(this, [this](QXButton*) { goBack(); });
    m_next->addTargetWithActionForControlEvents(this, [this](QXButton*) { goNext(); });
    m_today->addTargetWithActionForControlEvents(
        this, [this](QXButton*) { goToday(QApplication::keyboardModifiers()); });
    // The large panel has no toggle, so m_openClose stays null there and the code that uses it has
    // to allow for that.
    if (!m_large) {
        m_openClose = new QXOpenCloseButton(this);
        m_openClose->hide();
        m_openClose->addTargetWithActionForControlEvents(this, [this](QXButton*) { collapsingCalendar(); });
    }
    m_calendarView = new KVCalendarView(this);
    m_calendarView->setTimeSource(m_timer);
    m_calendarView->setMonthTitleView(m_title);
    m_calendarView->setPreviousNextButton(m_previousNext);
    connect(m_calendarView, &KVCalendarView::calendarHeightChanged, this, [this] {
        placeContent();
        emit containerHeightChanged();
    });
    m_calendarView->setOpenCloseButton(m_openClose);
    // This first placement gives the calendar its width before it sets itself up; the one further
    // down picks up the heights that hold afterwards.
    placeContent();
    m_calendarView->initCustomControlIsLimitedToOneRow(m_large || m_isWidgetOneWeek);
    // Children made after their parent is on screen stay hidden until shown. The button container
    // and the toggle, hidden on purpose above, are left out; in the compact panel setContentShown
    // deals with them.
    for (QWidget* w : { m_accessory, static_cast<QWidget*>(m_title.data()), static_cast<QWidget*>(m_previous),
             static_cast<QWidget*>(m_today), static_cast<QWidget*>(m_next),
             static_cast<QWidget*>(m_calendarView.data()) })
        w->show();
    // Makes the visibility update that follows take effect at once, without animation, each time
    // the controls are built.
    m_isValueUpdatedOnce = false;
    placeContent();
    if (!m_large)
        updateVisibilityState();
    emit containerHeightChanged();
}

void QXCalendarContainerView::removeCustomControl()
{
    if (!m_calendarView)
        return;
    // Stopping midway emits no finished signal, so the finish step does not run during the
    // tear-down.
    if (m_animation)
        m_animation->stop();
    m_calendarView->removeCustomControl();
    m_today->removeCustomControl();
    // The title goes with m_accessory and the three arrow and today buttons with m_previousNext,
    // as their children. Guarded pointers clear themselves, but the plain ones must be reset
    // below.
    delete m_calendarView;
    delete m_accessory;
    delete m_previousNext;
    delete m_openClose;
    m_accessory = m_previousNext = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
    m_today = nullptr;
    m_openClose = nullptr;
}

void QXCalendarContainerView::placeContent()
{
    if (!m_calendarView)
        return;
    const int w = width();
    const int aH = int(accessoryHeight());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int buttons = m_openClose ? 4 : 3;
    // Four buttons take 4 * 22 + 3 * 2 = 94, three take 70.
    const int rowWidth = buttons * kButton + (buttons - 1) * 2;
    // QRect::right() is left + width - 1, hence the extra 1. In a width of 300, a rectangle at 10
    // that is 50 wide moves to 240, leaving the same gap of 10 on the other side.
    auto mirrored
        = [&](QRect r) { return rtl ? QRect(w - r.right() - 1, r.top(), r.width(), r.height()) : r; };
    const int leading = m_large ? 10 : kSideMargin + 2;
    // In a compact panel 300 wide the title gets 300 - 10 - 94 - 8 - 4 = 184 and ends at 194, 4
    // before the buttons at 198. The lower bound of 0 covers a panel too narrow for both.
    m_accessory->setGeometry(
        mirrored(QRect(leading, 0, std::max(0, w - leading - rowWidth - kSideMargin - 4), aH)));
    m_title->setGeometry(QRect(0, 0, m_accessory->width(), aH));
    int x = w - kSideMargin - rowWidth;
    const int y = (aH - kButton) / 2;
    // The buttons stand outside a constraint tree: they take their frame as views (so it holds at
    // once, also while the window is not shown yet) and their icon layers follow it from here.
    auto placeButton = [](QXButton* button, const QRect& frame) {
        button->setLayoutGeometry(QRectF(frame));
        button->layout();
    };
    if (m_openClose) {
        placeButton(m_openClose, mirrored(QRect(x, y, kButton, kButton)));
        x += kButton + 2;
    }
    m_previousNext->setGeometry(mirrored(QRect(x, y, 3 * kButton + 4, kButton)));
    // Inside the row the buttons keep reading order: previous, today, next.
    const int inner = 3 * kButton + 4;
    // Right to left, the inner width of 70 puts index 0 at 48 and index 2 at 0.
    auto place = [&](QXButton* button, int index) {
        const int bx = index * (kButton + 2);
        placeButton(button, QRect(rtl ? inner - bx - kButton : bx, 0, kButton, kButton));
    };
    place(m_previous, 0);
    place(m_today, 1);
    place(m_next, 2);
    // The calendar keeps its own height even while the panel is lower, so folding clips it rather
    // than squeezing it. Equal side margins make mirroring needless.
    const int calendarHeight = int(std::ceil(m_calendarView->calendarHeight()));
    m_calendarView->setGeometry(
        kSideMargin, aH + kCalendarTop, std::max(0, w - 2 * kSideMargin), calendarHeight);
}

void QXCalendarContainerView::resizeEvent(QResizeEvent* event)
{
    placeContent();
    // Folding to no height or unfolding from it changes whether a screen reader finds it shown.
    if ((event->oldSize().height() <= 0) != (height() <= 0) && QAccessible::isActive()) {
        QAccessible::State changed;
        // This marks which state bit changed, not its new value; a reader gets that from
        // ContainerAccessible::state().
        changed.invisible = true;
        QAccessibleStateChangeEvent notice(this, changed);
        QAccessible::updateAccessibility(&notice);
    }
}

void QXCalendarContainerView::updateVisibilityState()
{
    if (m_large || !m_calendarView)
        return;
    changeVisibilityIsAnimated(m_isValueUpdatedOnce);
    m_isValueUpdatedOnce = true;
}

void QXCalendarContainerView::changeVisibilityIsAnimated(bool animated)
{
    const bool shown = isPanelVisible();
    const double full = fullHeight();
    const double from = shown ? 0 : full;
    const double to = shown ? full : 0;
    // An interrupted run does not reach its finish step, so an old closing cannot hide content
    // that is now opening.
    if (m_animation)
        m_animation->stop();
    m_heightConstraintActive = true;
    m_heightConstraint = from;
    // Content appears before the panel grows, and on closing stays until the finish step, so it is
    // visible throughout the movement.
    if (shown)
        setContentShown(true);
    emit containerHeightChanged();
    postNotice(ZVNotices::worldClockNeedActivateHeightConstraint);
    auto finish = [this, shown] {
        // Closed, the calendar is hidden, not just squeezed to nothing, so that assistive tools
        // do not offer its day buttons.
        if (!shown)
            setContentShown(false);
        // The height is measured again because the calendar may have folded or unfolded during the
        // animation.
        m_heightConstraint = shown ? fullHeight() : 0;
        // Open, the calendar's own height applies; closed, the panel keeps its zero height.
        m_heightConstraintActive = !shown;
        emit containerHeightChanged();
        postNotice(ZVNotices::worldClockNeedDeActivateHeightConstraint);
    };
    // This path settles the panel at once and makes no spoken announcement.
    if (!animated) {
        finish();
        return;
    }
    QXMessagesObject::qxAccessibilityMessage(QXMessagesObject::QXLocalizeString(
        shown ? QStringLiteral("Showing Calendar") : QStringLiteral("Closing Calendar")));
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_heightConstraint = v.toDouble();
        emit containerHeightChanged();
    });
    connect(animation, &QVariantAnimation::finished, this, finish);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QXCalendarContainerView::setContentShown(bool shown)
{
    for (QWidget* part : { m_accessory, m_previousNext, static_cast<QWidget*>(m_openClose),
             static_cast<QWidget*>(m_calendarView.data()) })
        if (part)
            part->setVisible(shown);
}

void QXCalendarContainerView::goNext()
{
    if (m_calendarView)
        m_calendarView->goNext();
}

void QXCalendarContainerView::goBack()
{
    if (m_calendarView)
        m_calendarView->goBack();
}

void QXCalendarContainerView::goToday(Qt::KeyboardModifiers modifiers)
{
    // Masking out other flags, such as the keypad one, lets the comparison mean Option and nothing
    // else: Option with Shift still goes to today.
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!m_large && held == Qt::AltModifier) {
        if (ZVMainMenuModel* model = menus())
            model->setIsGoToDateVisible(true);
        return;
    }
    postNotice(ZVNotices::goToToday);
}

void QXCalendarContainerView::collapsingCalendar()
{
    // Only a notice is posted; the calendar is not folded from here, unlike goNext and goBack,
    // which call it directly.
    postNotice(ZVNotices::toggleCalendar);
}
