#pragma once

#include "app/core/geometry/QXBezierPath.h"

#include <QString>

// 0 none, 1 Zoom, 2 Classroom, 3 Webex, 4 Skype, 5 Teams, 6 Meet, 7 Hangouts, 8 a plain link.
using VideoServiceIconId = qint32;

// The glyphs that mark an event with a meeting link, drawn in a 24 x 24 box (y up), to be filled
// with the non-zero rule. Every call builds a new path.
class VideoServicesIconsPaths {
public:
    // By exact display name; any other name (and a null one) gives 0.
    static VideoServiceIconId stringToIcon(const QString& name);
    static QXBezierPath bezierPathFor(VideoServiceIconId icon);

    static QXBezierPath bezierPathNone();
    static QXBezierPath bezierPathZoom();
    static QXBezierPath bezierPathClassroom();
    static QXBezierPath bezierPathWebex();
    static QXBezierPath bezierPathSkype();
    static QXBezierPath bezierPathTeam();
    static QXBezierPath bezierPathMeet();
    static QXBezierPath bezierPathHangouts();
    static QXBezierPath bezierPathRegularLink();
};
