#pragma once

// Presents the planned-time slider to assistive technologies as a slider named "Meeting
// Planner" whose value is the planner position (-100 to 100) and whose increment and decrement
// step the planned time by 15 minutes; while the planner is hidden or the add-city panel covers
// it, it is not presented at all. Safe to call any number of times.
void qxInstallMeetingPlannerAccessible();
