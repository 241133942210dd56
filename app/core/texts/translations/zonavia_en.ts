<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QXMessagesObject</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>To access local events, please go to System Preferences &gt; Security &amp; Privacy &gt; Privacy &gt; Calendars and enable access for Zonavia.</source>
        <translation>To access local events, please go to System Preferences &gt; Security &amp; Privacy &gt; Privacy &gt; Calendars and enable access for Zonavia.</translation>
    </message>
    <message>
        <source>To access local events, please go to Settings &gt; Privacy &gt; Calendars and enable access for Zonavia.</source>
        <translation>To access local events, please go to Settings &gt; Privacy &gt; Calendars and enable access for Zonavia.</translation>
    </message>
    <message>
        <source>To authorize notifications, please go to Settings &gt; Notifications &gt; Zonavia and allow notifications for Zonavia.</source>
        <translation>To authorize notifications, please go to Settings &gt; Notifications &gt; Zonavia and allow notifications for Zonavia.</translation>
    </message>
    <message>
        <source>Choose a city</source>
        <translation>Choose a city</translation>
    </message>
    <message>
        <source>Delegates</source>
        <translation>Delegates</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>%@:</source>
        <translation>%@:</translation>
    </message>
    <message>
        <source>%@...</source>
        <translation>%@...</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Daisy Blue</source>
        <translation>Daisy Blue</translation>
    </message>
    <message>
        <source>Deep Dark</source>
        <translation>Deep Dark</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Next Month</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Previous Month</translation>
    </message>
    <message>
        <source>Previous Quarter</source>
        <translation>Previous Quarter</translation>
    </message>
    <message>
        <source>Next Quarter</source>
        <translation>Next Quarter</translation>
    </message>
    <message>
        <source>Next Day</source>
        <translation>Next Day</translation>
    </message>
    <message>
        <source>Previous Day</source>
        <translation>Previous Day</translation>
    </message>
    <message>
        <source>Previous Week</source>
        <translation>Previous Week</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Next Week</translation>
    </message>
    <message>
        <source>Next 15 min</source>
        <translation>Next 15 min</translation>
    </message>
    <message>
        <source>Previous 15 min</source>
        <translation>Previous 15 min</translation>
    </message>
    <message>
        <source>Next 30 min</source>
        <translation>Next 30 min</translation>
    </message>
    <message>
        <source>Previous 30 min</source>
        <translation>Previous 30 min</translation>
    </message>
    <message>
        <source>Show Events</source>
        <translation>Show Events</translation>
    </message>
    <message>
        <source>Add World Clock</source>
        <translation>Add World Clock</translation>
    </message>
    <message>
        <source>Delete World Clock</source>
        <translation>Delete World Clock</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>Show Calendar</translation>
    </message>
    <message>
        <source>Show Meeting Planner Slider</source>
        <translation>Show Meeting Planner Slider</translation>
    </message>
    <message>
        <source>Turn Take a Break On</source>
        <translation>Turn Take a Break On</translation>
    </message>
    <message>
        <source>Turn Take a Break Off</source>
        <translation>Turn Take a Break Off</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Float on Top</source>
        <translation>Float on Top</translation>
    </message>
    <message>
        <source>Reset Meeting Planner</source>
        <translation>Reset Meeting Planner</translation>
    </message>
    <message>
        <source>Reset Take a Break</source>
        <translation>Reset Take a Break</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>Go to Today</translation>
    </message>
    <message>
        <source>Go to Date</source>
        <translation>Go to Date</translation>
    </message>
    <message>
        <source>Quit Zonavia</source>
        <translation>Quit Zonavia</translation>
    </message>
    <message>
        <source>Toggle Calendar</source>
        <translation>Toggle Calendar</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Time offset</source>
        <translation>Time offset</translation>
    </message>
    <message>
        <source>Today/Yesterday</source>
        <translation>Today/Yesterday</translation>
    </message>
    <message>
        <source>Monday/Tuesday</source>
        <translation>Monday/Tuesday</translation>
    </message>
    <message>
        <source>Sunrise/Sunset</source>
        <translation>Sunrise/Sunset</translation>
    </message>
    <message>
        <source>Time Zone offset</source>
        <translation>Time Zone offset</translation>
    </message>
    <message>
        <source>Business Hours</source>
        <translation>Business Hours</translation>
    </message>
    <message>
        <source>Show Daylight Saving Change</source>
        <translation>Show Daylight Saving Change</translation>
    </message>
    <message>
        <source>12-hour clock</source>
        <translation>12-hour clock</translation>
    </message>
    <message>
        <source>24-hour clock</source>
        <translation>24-hour clock</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Dynamic Plus</source>
        <translation>Dynamic Plus</translation>
    </message>
    <message>
        <source>As Regional Settings</source>
        <translation>As Regional Settings</translation>
    </message>
    <message>
        <source>No Date found</source>
        <translation>No Date found</translation>
    </message>
</context>
</TS>
