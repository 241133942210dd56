#pragma once

// The names of the notices posted through the platform's notification centre that more than one
// class posts or observes, each declared once. A notice reaches every observer at once, whatever
// its layer; inside a layer, Qt signals and the bindings between panes and models serve instead.
struct ZVNotices {
    // Redrawing after a setting changed.
    // A setting the menu-bar modules show changed (time format, moon phase, appearance, break
    // module): the status item rebuilds its module list and every module redraws.
    static constexpr const char* forceUpdateMenubarItems = "QXForceUpdateMenubarItems";
    // A clock's record, the time format or the appearance changed: faces, complications, pins
    // and menu-bar clocks redraw.
    static constexpr const char* forceUpdateWorldClockComplication = "QXForceUpdateWorldClockComplication";
    // The locale, the week rules or the quarter start changed: calendars and formatters rebuild.
    static constexpr const char* localeDidUpdate = "QXLocaleDidUpdate";
    // The time-zone and calendar settings of the formatters changed.
    static constexpr const char* formatterToUpdate = "QXFormatterToUpdate";
    static constexpr const char* needRefresh = "QXUINeedRefresh";
    static constexpr const char* needRefreshDueToColor = "QXUINeedRefreshDueToColor";
    static constexpr const char* needRefreshDueToDynamicFont = "QXUINeedRefreshDueToDynamicFont";
    static constexpr const char* needMenubarRefreshDueToDynamicFont = "QXUINeedMenubarRefreshDueToDynamicFont";
    static constexpr const char* accessibilityVisionChanged = "ZVAccessibilityVisionChanged";
    // The widget settings changed; also sent to the widget host process.
    static constexpr const char* widgetSettingsDidChange = "QXWidgetSettingsDidChange";
    // Settings merged from outside (a restored backup, another process): the hot key follows.
    static constexpr const char* preferencesClockDidUpdateExternally = "ZVPreferencesClockDidUpdateExternally";

    // The world clocks.
    static constexpr const char* worldClocksListDidUpdate = "ZVWorldClocksListDidUpdate";
    static constexpr const char* worldClocksToBeReloaded = "ZVWorldClocksToBeReloaded";
    static constexpr const char* worldClocksToBeRemoved = "ZVWorldClocksToBeRemoved";
    static constexpr const char* worldClockSelectionDidChange = "ZVWorldClockSelectionDidChange";
    static constexpr const char* worldClockNeedActivateHeightConstraint = "ZVWorldClockNeedActivateHeightConstraint";
    static constexpr const char* worldClockNeedDeActivateHeightConstraint
        = "ZVWorldClockNeedDeActivateHeightConstraint";
    static constexpr const char* accessibilityMoveClockAfter = "QXAccessibilityMoveClockAfter";
    static constexpr const char* accessibilityMoveClockBefore = "QXAccessibilityMoveClockBefore";

    // The main window and its panels.
    static constexpr const char* containerTypeDidChange = "QXContainerTypeDidChange";
    static constexpr const char* subContainerWillAnim = "QXSubContainerWillAnim";
    static constexpr const char* windowWillGoMenuBarMode = "ZVWindowWillGoMenuBarMode";
    static constexpr const char* windowWillExitMenuBarMode = "ZVWindowWillExitMenuBarMode";
    static constexpr const char* requestOpenShareMenu = "ZVRequestOpenShareMenu";
    static constexpr const char* showPreferences = "QXShowPreferencesNotification";
    static constexpr const char* showPreferencesWorldClockWithCity = "QXShowPreferencesWorldClockWithCity";
    static constexpr const char* showQXJoinMyCurrentVideoCall = "QXShowQXJoinMyCurrentVideoCall";
    static constexpr const char* showQXWhenMyNextVideoCall = "QXShowQXWhenMyNextVideoCall";

    // The calendar: commands from the keyboard, the menus and the touch strip, and its redraws.
    static constexpr const char* goToDate = "QXGoToDateNotification";
    static constexpr const char* goToToday = "QXGoToTodayNotification";
    static constexpr const char* goToNextDay = "QXGoToNextDayNotification";
    static constexpr const char* goToPreviousDay = "QXGoToPreviousDayNotification";
    static constexpr const char* goToNextWeek = "QXGoToNextWeekNotification";
    static constexpr const char* goToPreviousWeek = "QXGoToPreviousWeekNotification";
    static constexpr const char* goToNextMonth = "QXGoToNextMonthNotification";
    static constexpr const char* goToPreviousMonth = "QXGoToPreviousMonthNotification";
    static constexpr const char* goToNextQuarter = "QXGoToNextQuarterNotification";
    static constexpr const char* goToPreviousQuarter = "QXGoToPreviousQuarterNotification";
    static constexpr const char* toggleCalendar = "QXToggleCalendarNotification";
    static constexpr const char* showEventsPanelAtDate = "QXShowEventsPanelAtDateNotification";
    static constexpr const char* selectDate = "QXUISelectDate";
    static constexpr const char* needRefreshCalendarEvents = "QXUINeedRefreshCalendarEvents";
    static constexpr const char* needRefreshCellView = "QXUINeedRefreshCellView";
};
