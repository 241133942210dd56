/*
 * Key presses and menu commands become notices, changes of menu model flags or steps of the shared
 * timer. A router object filters the application's events, leaves a press to a control that needs
 * it and hands the rest to the shared object. There the press passes through three stages: Qt key
 * to stored key code, code to key name, then name plus modifiers to an action. The last stage also
 * ends in the action methods that menu commands can call directly. Apart from the text provider
 * used by copy, the shared object holds no state of its own.
 */
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

namespace KT = platform::KeyTable;

void post(const char* name, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), nullptr, userInfo);
}

ZVMainMenuModel* menus()
{
    return QXPreferencesModel::sharedInstance().menusModel();
}

// Takes a getter and a setter of the menu model as member pointers and writes back the opposite of
// the current flag. Without a menu model nothing happens.
template <typename Get, typename Set> void flip(Get get, Set set)
{
    if (ZVMainMenuModel* model = menus())
        (model->*set)(!(model->*get)());
}

// A control that edits text or moves through a list needs the arrows and Return itself; a button
// needs the keys that press it; any control keeps the combinations it names as its own.
bool keepsItsKeys(const QWidget* widget, const QKeyEvent& event)
{
    if (!widget)
        return false;
    const int key = event.key();
    // This test comes before the tests by class, so a combination that belongs to the control wins
    // whatever kind of control it is.
    if (KT::isOwnCombination(widget, QKeyCombination(event.modifiers(), Qt::Key(key))))
        return true;
    // Returning here keeps just the pressing keys for the button. An arrow pressed while a button
    // has the focus still goes to the shortcut object and pages the calendar.
    if (qobject_cast<const QAbstractButton*>(widget))
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    // Only an editable combo box counts as a text field. With a fixed list it answers false, so
    // its arrows go to the shortcuts unless the combination was claimed as its own above.
    return combo && combo->isEditable();
}

// Hands the window's key presses to the shortcut object before the focused control.
class WindowKeyRouter : public QObject {
public:
    explicit WindowKeyRouter(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        // The filter sits on the application because a filter on the window alone would not see
        // events delivered to its child controls. It therefore sees the events of other windows
        // too, and eventFilter() has to sort them out.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_window)
            return false;
        // Qt delivers a key press to the native window object before the widget. The cast drops
        // that first delivery, so the press is judged by the widget that receives it and is not
        // acted on too early.
        auto* target = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Comparing top-level windows leaves dialogs and pop-up panels alone, even when they are
        // children of the routed window.
        if (!target || target->window() != m_window || keepsItsKeys(target, *key))
            return false;
        if (key->key() == Qt::Key_Escape) // the window's own: it closes what is open first
            return false;
        // True ends delivery, so the control never sees a press that was taken. False lets it
        // travel on as usual.
        return QXKeyboardShortCutSingleton::sharedInstance().keyDown(*key);
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void QXKeyboardShortCutSingleton::routeKeysOfWindow(QWidget* window)
{
    // No pointer is kept: the window owns the router and deletes it, and Qt then drops the filter
    // from the application.
    if (window)
        new WindowKeyRouter(window);
}

void QXKeyboardShortCutSingleton::actionCopyFormat()
{
    // A pop-up panel holding the focus copies what is selected in it, or nothing.
    QWidget* focus = QApplication::focusWidget();
    // A focused widget whose top-level window has a parent is taken to be in a pop-up. The copy
    // slot is called by name, so this code need not know the widget's class.
    if (focus && focus->window()->parentWidget()) {
        QMetaObject::invokeMethod(focus, "copy");
        return;
    }
    const QString text = m_copyText ? m_copyText() : QString();
    // An empty text leaves the clipboard as it was instead of clearing it.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QXKeyboardShortCutSingleton& QXKeyboardShortCutSingleton::sharedInstance()
{
    static QXKeyboardShortCutSingleton instance;
    return instance;
}

quint32 QXKeyboardShortCutSingleton::filterModifierKeyMask(quint32 flags)
{
    return flags & KT::deviceIndependentMask;
}

// The names returned here are the ones singletonManagedActionsCommonFor() compares, so a new key
// needs an entry here as well as a branch there.
QString QXKeyboardShortCutSingleton::keyNameForKeyCode(quint16 keyCode)
{
    switch (keyCode) {
    case 124:
        return QString::fromLatin1(rightArrow);
    case 123:
        return QString::fromLatin1(leftArrow);
    case 125:
        return QString::fromLatin1(downArrow);
    case 126:
        return QString::fromLatin1(upArrow);
    case 36:
        return QString::fromLatin1(enter);
    case 30:
        return QString::fromLatin1(bracketRight);
    case 33:
        return QString::fromLatin1(bracketLeft);
    default:
        return {};
    }
}

bool QXKeyboardShortCutSingleton::keyDown(const QKeyEvent& event)
{
    int key = event.key();
    // With Shift held the layout reports the shifted bracket; the key is still the bracket key.
    if (key == Qt::Key_BraceRight)
        key = Qt::Key_BracketRight;
    else if (key == Qt::Key_BraceLeft)
        key = Qt::Key_BracketLeft;
    // A key without a stored code is refused here, before its modifiers matter, and goes on to the
    // focused control.
    const std::optional<quint16> code = KT::keyCode(key);
    if (!code)
        return false;
    return keyDownWithCode(*code, KT::storedModifiers(event.modifiers()));
}

// The answer depends on the key name alone, not on whether an action ran. For example, code 124
// with Shift gives the right arrow and posts the next-day notice, while code 124 with Command
// posts nothing but is still taken.
bool QXKeyboardShortCutSingleton::keyDownWithCode(quint16 keyCode, quint32 modifierFlags)
{
    const QString name = keyNameForKeyCode(keyCode);
    if (name.isEmpty())
        return false;
    singletonManagedActionsCommonFor(name, filterModifierKeyMask(modifierFlags));
    return true;
}

void QXKeyboardShortCutSingleton::singletonManagedActionsCommonFor(const QString& keyName, quint32 modifiers)
{
    const bool right = keyName == QLatin1String(rightArrow);
    const bool left = keyName == QLatin1String(leftArrow);
    const bool up = keyName == QLatin1String(upArrow);
    const bool down = keyName == QLatin1String(downArrow);
    // The whole mask is compared, not single bits, so one extra modifier selects another case or
    // none. Right arrow alone goes to the next month, with Shift to the next day, and with Shift
    // and Command it reaches the default.
    switch (modifiers) {
    case 0:
        if (right)
            post(ZVNotices::goToNextMonth);
        else if (left)
            post(ZVNotices::goToPreviousMonth);
        else if (up)
            post(ZVNotices::goToPreviousQuarter);
        else if (down)
            post(ZVNotices::goToNextQuarter);
        break;
    case KT::shiftMask:
        if (right)
            post(ZVNotices::goToNextDay);
        else if (left)
            post(ZVNotices::goToPreviousDay);
        else if (up)
            post(ZVNotices::goToPreviousWeek);
        else if (down)
            post(ZVNotices::goToNextWeek);
        else if (keyName == QLatin1String(enter))
            actionShiftEnter();
        break;
    case KT::optionMask:
        if (right)
            actionAlternateArrowRight();
        else if (left)
            actionAlternateArrowLeft();
        break;
    case KT::optionMask | KT::shiftMask:
        if (right)
            moveTimer(plannerDoubleStep);
        else if (left)
            moveTimer(-plannerDoubleStep);
        break;
    case KT::controlMask | KT::commandMask:
        if (keyName == QLatin1String(bracketRight))
            post(ZVNotices::accessibilityMoveClockAfter);
        else if (keyName == QLatin1String(bracketLeft))
            post(ZVNotices::accessibilityMoveClockBefore);
        break;
    default:
        break;
    }
}

// Steps are relative to the timer's current value. From 0, one Option step gives about 1.04 (15
// minutes), and a further Option-Shift step gives about 3.125 (45 minutes).
void QXKeyboardShortCutSingleton::moveTimer(double step)
{
    QXTimer& timer = QXTimer::sharedTimer();
    timer.setDoubleTimeValue(timer.doubleTimeValue() + step);
}

void QXKeyboardShortCutSingleton::actionAlternateArrowRight()
{
    moveTimer(plannerStep);
}

void QXKeyboardShortCutSingleton::actionAlternateArrowLeft()
{
    moveTimer(-plannerStep);
}

// Uses the timer's date, which follows the planner, not the present moment. If rounding yields no
// day, the notice is still posted, without a date.
void QXKeyboardShortCutSingleton::actionShiftEnter()
{
    const auto day
        = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(QXTimer::sharedTimer().date()));
    // The notice carries no sender object here; the day travels in its user information.
    post(ZVNotices::showEventsPanelAtDate,
        day ? QVariantMap { { QStringLiteral("date"), day->timeIntervalSince1970() } } : QVariantMap());
}

void QXKeyboardShortCutSingleton::actionCalendar()
{
    flip(&ZVMainMenuModel::isCalendarPanelVisible, &ZVMainMenuModel::setIsCalendarPanelVisible);
}

void QXKeyboardShortCutSingleton::actionMeetingPlanner()
{
    flip(&ZVMainMenuModel::isMeetingPlannerSliderVisible, &ZVMainMenuModel::setIsMeetingPlannerSliderVisible);
}

void QXKeyboardShortCutSingleton::actionAddCity()
{
    flip(&ZVMainMenuModel::isAddCityPanelVisible, &ZVMainMenuModel::setIsAddCityPanelVisible);
}

void QXKeyboardShortCutSingleton::actionDeleteCity()
{
    flip(&ZVMainMenuModel::isDeleteCityModeVisible, &ZVMainMenuModel::setIsDeleteCityModeVisible);
}

void QXKeyboardShortCutSingleton::actionTakeABreakOnOff()
{
    flip(&ZVMainMenuModel::isTakeABreakOn, &ZVMainMenuModel::setIsTakeABreakOn);
}

void QXKeyboardShortCutSingleton::actionResetMeetingPlanner()
{
    QXTimer::sharedTimer().resetDoubleTimeValue();
}

void QXKeyboardShortCutSingleton::actionGoToToday()
{
    post(ZVNotices::goToToday);
}

// Sets the flag instead of flipping it, so repeating the command does not hide what it showed.
void QXKeyboardShortCutSingleton::actionGoToDate()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsGoToDateVisible(true);
}

// Unlike actionCalendar(), this leaves the menu model's flag alone and lets the observers of the
// notice decide what to do.
void QXKeyboardShortCutSingleton::actionToggleCalendar()
{
    post(ZVNotices::toggleCalendar);
}

void QXKeyboardShortCutSingleton::actionShareAction()
{
    post(ZVNotices::requestOpenShareMenu);
}
