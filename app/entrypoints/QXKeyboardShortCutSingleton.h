#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QKeyEvent;
class QWidget;

// Turns the main window's unhandled key presses into actions: the arrows page the calendar, the
// arrows with Option move the planned time, Shift-Return opens the events of the planned day and
// two bracket chords move the selected clock. The window calls keyDown() at the end of its own
// key handling, so a focused text field keeps every key it uses. It changes no view itself: it
// posts notices, flips flags of the menu model or moves the shared timer. Main thread only.
class QXKeyboardShortCutSingleton {
public:
    static constexpr const char* rightArrow = "UIKeyInputRightArrow";
    static constexpr const char* leftArrow = "UIKeyInputLeftArrow";
    static constexpr const char* upArrow = "UIKeyInputUpArrow";
    static constexpr const char* downArrow = "UIKeyInputDownArrow";
    static constexpr const char* enter = "UIKeyInputEnter";
    static constexpr const char* bracketRight = "QXKeyInputBracketRight";
    static constexpr const char* bracketLeft = "QXKeyInputBracketLeft";

    // One 15-minute step of the planner slider (100/96 in single precision) and two.
    static constexpr double plannerStep = 1.0416666269302368;
    static constexpr double plannerDoubleStep = 2.0833332538604736;

    static QXKeyboardShortCutSingleton& sharedInstance();

    // Shift, Control, Option and Command of the stored flags; Caps Lock, Function and the keypad
    // flag are dropped.
    static quint32 filterModifierKeyMask(quint32 flags);
    // The key name of a stored key code; empty for a key this object does not take.
    static QString keyNameForKeyCode(quint16 keyCode);

    // Answers whether the key was taken: the seven keys above are taken with every modifier
    // combination (a combination without an action does nothing); all others go on their way.
    bool keyDown(const QKeyEvent& event);
    bool keyDownWithCode(quint16 keyCode, quint32 modifierFlags);
    void singletonManagedActionsCommonFor(const QString& keyName, quint32 modifiers);

    // Menu command actions.
    void actionCalendar();
    void actionMeetingPlanner();
    void actionAddCity();
    void actionDeleteCity();
    void actionTakeABreakOnOff();
    void actionResetMeetingPlanner();
    void actionGoToToday();
    void actionGoToDate();
    void actionToggleCalendar();
    void actionShareAction();
    void actionAlternateArrowRight();
    void actionAlternateArrowLeft();
    void actionShiftEnter();
    // Copies the planned time: an open pop-up panel that holds the focus copies its own
    // selection instead. The text comes from the planner (see setCopyTextProvider).
    void actionCopyFormat();
    // What copy writes; empty until the meeting planner provides it, and copy then does nothing.
    void setCopyTextProvider(std::function<QString()> provider) { m_copyText = std::move(provider); }
    bool canCopyFormat() const { return bool(m_copyText); }

    // Gives this object the window's key presses before the focused control, except where a
    // control edits text, which keeps its arrows and Return. The router is a child of `window`.
    static void routeKeysOfWindow(QWidget* window);

private:
    QXKeyboardShortCutSingleton() = default;
    static void moveTimer(double step);
    std::function<QString()> m_copyText;
};
