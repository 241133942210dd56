#include "app/entrypoints/QXKeyboardShortCutSingleton.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QKeyEvent>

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

template <typename Get, typename Set> void flip(Get get, Set set)
{
    if (ZVMainMenuModel* model = menus())
        (model->*set)(!(model->*get)());
}

} // namespace

QXKeyboardShortCutSingleton& QXKeyboardShortCutSingleton::sharedInstance()
{
    static QXKeyboardShortCutSingleton instance;
    return instance;
}

quint32 QXKeyboardShortCutSingleton::filterModifierKeyMask(quint32 flags)
{
    return flags & KT::deviceIndependentMask;
}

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
    const std::optional<quint16> code = KT::keyCode(key);
    if (!code)
        return false;
    return keyDownWithCode(*code, KT::storedModifiers(event.modifiers()));
}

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
    switch (modifiers) {
    case 0:
        if (right)
            post("QXGoToNextMonthNotification");
        else if (left)
            post("QXGoToPreviousMonthNotification");
        else if (up)
            post("QXGoToPreviousQuarterNotification");
        else if (down)
            post("QXGoToNextQuarterNotification");
        break;
    case KT::shiftMask:
        if (right)
            post("QXGoToNextDayNotification");
        else if (left)
            post("QXGoToPreviousDayNotification");
        else if (up)
            post("QXGoToPreviousWeekNotification");
        else if (down)
            post("QXGoToNextWeekNotification");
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
            post("QXAccessibilityMoveClockAfter");
        else if (keyName == QLatin1String(bracketLeft))
            post("QXAccessibilityMoveClockBefore");
        break;
    default:
        break;
    }
}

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

void QXKeyboardShortCutSingleton::actionShiftEnter()
{
    const auto day
        = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(QXTimer::sharedTimer().date()));
    // The notice carries no sender object here; the day travels in its user information.
    post("QXShowEventsPanelAtDateNotification",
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
    post("QXGoToTodayNotification");
}

void QXKeyboardShortCutSingleton::actionGoToDate()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsGoToDateVisible(true);
}

void QXKeyboardShortCutSingleton::actionToggleCalendar()
{
    post("QXToggleCalendarNotification");
}

void QXKeyboardShortCutSingleton::actionShareAction()
{
    post("ZVRequestOpenShareMenu");
}
