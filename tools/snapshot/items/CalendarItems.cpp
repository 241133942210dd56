// The calendar subsystem's settings views: the calendar selection outline, the consent dialog and
// the meeting-service icons.
#include "tools/snapshot/SnapshotRegistry.h"

#include "app/calendar/QXCalendarConsentDialog.h"
#include "app/calendar/VideoServicesIconsPaths.h"
#include "app/calendar/ZVOutlineViewController.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QDir>
#include <QPainter>
#include <QTreeWidget>

namespace {

// The attribute has to be set before show(), and the size and palette are in place by then too, so
// the widget is first laid out as it will be drawn.
QImage renderWidget(QWidget& widget, const SnapshotContext& context, QSize size)
{
    widget.setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(size);
    widget.setPalette(snapshotPalette(context));
    widget.show();
    return snapshotOfWidget(widget, context);
}

// Calendars differ in the first colour component only: 0.33 gives { 0.33, 0.7, 0.85, 1.0 }.
CalendarItemRecord calendar(const char* id, const char* title, double hue)
{
    return { { "identifier", id }, { "title", title }, { "color", QVariantList { hue, 0.7, 0.85, 1.0 } } };
}

QImage outline(const SnapshotContext& context)
{
    // Declared before the controller that points to it, so the tree is destroyed after it.
    QTreeWidget tree;
    ZVOutlineViewController controller;
    controller.setOutlineViewCalendars(&tree);
    // Two groups share the title "Work" and are told apart by identifier alone; "Team 2" and "Team
    // 10" order differently as plain text and as numbers.
    controller.setDictionaryForOutlineViewCalendars({
        { "home",
            { "home", "On My Computer",
                { calendar("h1", "Family", 0.33), calendar("h2", "Holidays", 0.08) } } },
        { "work-a", { "work-a", "Work", { calendar("a1", "Team 2", 0.6), calendar("a2", "Team 10", 0.9) } } },
        { "work-b", { "work-b", "Work", { calendar("b1", "On call", 0.0) } } },
    });
    // Leaves one group fully selected ("home"), one half selected ("work-a") and one with nothing
    // selected ("work-b").
    controller.setUnselectedItems({ "a2", "b1" });
    return renderWidget(tree, context, QSize(260, 220));
}

QImage consent(const SnapshotContext& context)
{
    QXCalendarConsentDialog dialog({ QDir::homePath() });
    dialog.addFolder(QDir::tempPath());
    return renderWidget(dialog, context, QSize(420, 300));
}

QImage icons(const SnapshotContext& context)
{
    const int side = 24;
    // Nine icons of 24 with eight gaps of 8 make 280 x 24 logical units, or 560 x 48 pixels at
    // scale 2.
    QImage image(QSize(side * 9 + 8 * 8, side) * context.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(context.scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int id = 0; id <= 8; ++id) {
        QXBezierPath path = VideoServicesIconsPaths::bezierPathFor(id);
        // Saved and restored for each icon, or the shifts and flips would pile up from one to the
        // next.
        painter.save();
        // The paths are y-up in a 24 x 24 box.
        painter.translate(id * (side + 8), side);
        // After the shift down by 24, a path's y lands at 24 - y: its 0 on the bottom edge, its 24
        // on the top.
        painter.scale(1, -1);
        painter.fillPath(path.painterPath(), context.dark ? Qt::white : Qt::black);
        painter.restore();
    }
    return image;
}

const SnapshotItem outlineItem("calendar", "selection-outline", outline);
const SnapshotItem consentItem("calendar", "consent-dialog", consent);
const SnapshotItem iconsItem("calendar", "meeting-service-icons", icons);

} // namespace
