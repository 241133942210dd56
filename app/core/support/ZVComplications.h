#pragma once

// Every complication a slot of a clock row can hold, in the order the Appearance pane lists them:
// the identifier the settings store, the label the pane shows (translated where it is shown), and
// whether the pane offers it. A complication that draws something also has a view, made by
// ZVComplicationManager for its identifier.
struct ZVComplicationKind {
    const char* identifier;
    const char* label;
    bool shownInPane;
};

inline constexpr ZVComplicationKind zvComplicationKinds[] = {
    { "com.complication.none", "None", true }, // an empty slot: no view
    { "com.complication.country", "Country", true },
    { "com.complication.timeoffset", "Time offset", true },
    { "com.complication.todayyesterday", "Today/Yesterday", true },
    { "com.complication.mondaytuesday", "Monday/Tuesday", true },
    { "com.complication.sunrise", "Sunrise/Sunset", true },
    { "com.complication.timezoneoffset", "Time Zone offset", true },
    { "com.complication.businesshours", "Business Hours", true },
    // Offered and stored, but it draws nothing in its slot: no view.
    { "com.complication.daylightsaving", "Show Daylight Saving Change", true },
    { "com.complication.timeampm", "12-hour clock", true },
    { "com.complication.twentyfour", "24-hour clock", true },
    { "com.complication.date", "Date", true },
};
