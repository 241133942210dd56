#pragma once

// The angles of a clock's hands, in degrees clockwise from twelve o'clock. The clock faces have
// the same rule; the menu-bar dial keeps its own copy so that it needs nothing of the faces.
struct ZVSIHandGeometry {
    static double minuteAngle(double minute) { return minute * 6.0; }
    static double hourAngle(int hour, double minute) { return (hour % 12) * 30.0 + minute * 30.0 / 60.0; }
};
