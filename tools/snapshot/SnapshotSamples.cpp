// Pixel samples of a full run's pictures, taken in the variant drawn last (dark, right to left,
// scale 2): an item that finds another item's clocks in the shared settings draws its faces at
// 12:00 and its rows without texts, which rendering alone never reports.
#include <algorithm>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QtMath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kScale = 2;

// How far a pixel is from a colour: the sum of the channel differences.
int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

QRgb pixelAt(const QImage& image, QPointF logical)
{
    const QPoint p = (logical * kScale).toPoint();
    return image.rect().contains(p) ? image.pixel(p) : 0;
}

// Pixels of a logical rectangle for which the test holds.
int countIn(const QImage& image, const QRectF& logical, const std::function<bool(QRgb)>& test)
{
    const QRect area = QRectF(logical.topLeft() * kScale, logical.size() * kScale).toRect() & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Pixels of a logical rectangle that stand out from the background colour (text, hands, marks).
int inkIn(const QImage& image, const QRectF& logical, QRgb background)
{
    return countIn(image, logical, [background](QRgb p) { return distance(p, background) > 90; });
}

// Pixels along a ray from a face's centre (degrees clockwise from 12 o'clock), between two
// fractions of its radius, that stand out from the background colour.
int inkAlong(const QImage& image, QPointF centre, double radius, double degrees, double from, double to,
    QRgb background)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF direction(std::sin(a), -std::cos(a));
    int ink = 0;
    for (double r = from * radius; r <= to * radius; r += 0.5 / kScale)
        ink += distance(pixelAt(image, centre + direction * r), background) > 90 ? 1 : 0;
    return ink;
}

// Lit lights (green or amber, full or muted) and red ones down one column of a picture.
struct Lights {
    int lit = 0;
    int red = 0;
};
Lights lightsDownColumn(const QImage& image, double logicalX)
{
    Lights lights;
    const int x = int(logicalX * kScale);
    for (int y = 0; x >= 0 && x < image.width() && y < image.height(); ++y) {
        const QColor c = QColor::fromRgb(image.pixel(x, y));
        if (c.hsvSaturation() < 90 || c.value() < 100)
            continue;
        const int hue = c.hsvHue();
        if (hue <= 20 || hue >= 340)
            ++lights.red;
        else if (hue >= 30 && hue <= 160)
            ++lights.lit;
    }
    return lights;
}

struct Sample {
    const char* picture; // under the output folder, without the variant suffix
    const char* what;
    std::function<bool(const QImage&)> holds;
};

// A face at 09:41 (hour hand near 10 o'clock, minute hand near 8): ink lies along the minute
// hand, not along 12 o'clock where a face without its clock points both hands.
bool handsAt0941(const QImage& image, QPointF centre, double radius)
{
    // Between 4 and 5 o'clock no hand passes at 09:41:30 (the second hand is at 6).
    const QRgb face = pixelAt(image, centre + QPointF(0.25, 0.25) * radius);
    const int minute = inkAlong(image, centre, radius, 249, 0.15, 0.6, face);
    const int noon = inkAlong(image, centre, radius, 0, 0.15, 0.6, face);
    return minute > 8 && noon * 2 < minute;
}

// Text of a logical rectangle: enough pixels that stand out from the backdrop (sampled at the
// picture's top-left corner, outside every item's views).
bool hasText(const QImage& image, const QRectF& area)
{
    return inkIn(image, area, pixelAt(image, { 1, 1 })) > 100;
}

// The accent colour of the desktop's palette (a blue), as today's day number is drawn.
bool isAccent(QRgb p)
{
    return qBlue(p) - qRed(p) > 70 && qBlue(p) > 120;
}
// The red of days off.
bool isRed(QRgb p)
{
    return qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80;
}
// Any clearly coloured pixel (a calendar's colour bar).
bool isColoured(QRgb p)
{
    return std::max({ qRed(p), qGreen(p), qBlue(p) }) - std::min({ qRed(p), qGreen(p), qBlue(p) }) > 60;
}

// The bounds (logical) of what stands apart from the backdrop within an area: a panel's plate.
QRectF plateIn(const QImage& image, const QRectF& logical)
{
    const QRgb backdrop = pixelAt(image, { 1, 1 });
    const QRect area = QRectF(logical.topLeft() * kScale, logical.size() * kScale).toRect() & image.rect();
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(image.pixel(x, y), backdrop) > 25)
                found |= QRect(x, y, 1, 1);
    return QRectF(QPointF(found.topLeft()) / kScale, QSizeF(found.size()) / kScale);
}

// Text inside a plate of its own colour (sampled at a point of the plate).
bool hasTextOnPlate(const QImage& image, QPointF plate, const QRectF& area)
{
    return inkIn(image, area, pixelAt(image, plate)) > 100;
}

const Sample samples[] = {
    { "clockfaces/analog/classic-0941", "the face shows 09:41",
        [](const QImage& image) {
            return handsAt0941(image, { 55, 55 }, 50);
        } },
    // The second row is New York's, a digital one: its name and its time.
    { "clockfaces/rows/five-mixed", "the New York row has its name and time",
        [](const QImage& image) {
            return hasText(image, { 8, 66, 140, 22 }) && hasText(image, { 160, 64, 128, 26 });
        } },
    // A row without slots draws nothing but its name and time (the first row is Jezero's).
    { "worldclocks/rows/regular-digital-noslots", "the first row has its texts",
        [](const QImage& image) {
            return hasText(image, { 4, 4, 300, 60 });
        } },
    // Five offices at 14:15 UTC: an hour and a quarter later (left of the centre, right to left)
    // every one of them is in its working or late hours, while two hours earlier New York is
    // still asleep: the shared hours stand out as a column without red.
    { "planner/large-planned", "the five cities' shared hours show as one column without red",
        [](const QImage& image) {
            const double centre = image.width() / kScale / 2;
            const Lights shared = lightsDownColumn(image, centre - 100);
            const Lights early = lightsDownColumn(image, centre + 150);
            return shared.lit > 0 && shared.red == 0 && early.red > 0;
        } },
    // The planned-time panel stands above the slider only while a time is planned.
    { "planner/compact-live", "no panel at live time",
        [](const QImage& image) {
            return !hasText(image, { 100, 4, 120, 24 });
        } },
    // Mirrored, the planned-time panel leads with its share mark at its right end, then a clear
    // gap, then the date: the mark never sits on the date's first letter.
    { "planner/compact-planned", "the share mark leads the date at the panel's right end, apart from it",
        [](const QImage& image) {
            const QRectF plate = plateIn(image, { 0, 0, image.width() / kScale, 26 });
            const double side = plate.height() - 4;
            if (side < 6)
                return false;
            const QRgb colour = pixelAt(image, { plate.right() - 2, plate.center().y() });
            const QRectF mark(plate.right() - 4 - side, plate.top() + 2, side, side);
            const QRectF gap(mark.left() - 3, mark.top(), 2, side);
            const QRectF date(mark.left() - 40, mark.top(), 36, side);
            return inkIn(image, mark, colour) > 20 && inkIn(image, gap, colour) == 0
                && inkIn(image, date, colour) > 40;
        } },
    // The tray clock at twice the pixels: light digits at least 22 pixels high, each apart.
    { "statusitem/tray-panel-24", "the tray time has its digits, 22 pixels high",
        [](const QImage& image) {
            int top = image.height(), bottom = -1, runs = 0;
            bool inRun = false;
            for (int x = 0; x < image.width(); ++x) {
                bool column = false;
                for (int y = 0; y < image.height(); ++y) {
                    if (qGray(image.pixel(x, y)) < 200)
                        continue;
                    column = true;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                runs += column && !inRun ? 1 : 0;
                inRun = column;
            }
            return bottom - top + 1 >= 22 && runs >= 3;
        } },
    // In 12-hour time with AM/PM: the digits and their colon (four runs of columns), and under
    // them, apart, the small mark.
    { "statusitem/tray-panel-24-ampm", "the tray time has its colon and, under it, the AM/PM mark",
        [](const QImage& image) {
            auto light = [&](int x, int y) { return qGray(image.pixel(x, y)) >= 200; };
            QList<std::pair<int, int>> bands; // runs of rows holding light ink
            for (int y = 0; y < image.height(); ++y) {
                bool row = false;
                for (int x = 0; x < image.width() && !row; ++x)
                    row = light(x, y);
                if (row && (bands.isEmpty() || bands.last().second != y - 1))
                    bands.append({ y, y });
                else if (row)
                    bands.last().second = y;
            }
            if (bands.size() != 2 || bands.at(1).second - bands.at(1).first < 5)
                return false;
            int runs = 0;
            bool inRun = false;
            for (int x = 0; x < image.width(); ++x) {
                bool column = false;
                for (int y = bands.at(0).first; y <= bands.at(0).second && !column; ++y)
                    column = light(x, y);
                runs += column && !inRun ? 1 : 0;
                inRun = column;
            }
            return runs >= 4;
        } },
    // The compact month, mirrored: Monday (today, the 14th, in the accent colour) on the right,
    // Sunday (a day off, in red) on the left, the planned 17th on its square.
    { "calendar/panels/compact-month", "today in the accent colour, days off in red, the 17th selected",
        [](const QImage& image) {
            const QRgb square = pixelAt(image, { 141, 110 });
            return countIn(image, { 258, 106, 28, 24 }, isAccent) > 20
                && countIn(image, { 16, 52, 28, 100 }, isRed) > 60
                && distance(square, pixelAt(image, { 1, 1 })) > 90
                && hasTextOnPlate(image, { 141, 110 }, { 140, 110, 22, 18 });
        } },
    // Week numbers take the leading (right) strip; today moves over beside them.
    { "calendar/panels/compact-month-weeknumbers", "week numbers on the right, today beside them",
        [](const QImage& image) {
            return hasText(image, { 266, 56, 24, 150 }) && countIn(image, { 266, 56, 24, 150 }, isAccent) == 0
                && countIn(image, { 232, 106, 28, 24 }, isAccent) > 20;
        } },
    // Collapsed: the week of the planned day in one row, nothing under it.
    { "calendar/panels/compact-week", "one row of days, nothing below",
        [](const QImage& image) {
            return hasText(image, { 16, 52, 280, 24 })
                && inkIn(image, { 16, 84, 280, 100 }, pixelAt(image, { 1, 1 })) == 0
                && countIn(image, { 258, 52, 28, 24 }, isAccent) > 20;
        } },
    { "calendar/panels/large-week", "the large week: today on the right, the 17th selected",
        [](const QImage& image) {
            return countIn(image, { 460, 62, 30, 24 }, isAccent) > 20
                && distance(pixelAt(image, { 251, 65 }), pixelAt(image, { 1, 1 })) > 90;
        } },
    // Mirrored, the meeting's icon stands at the right end and its title before it, the time at
    // the left end.
    { "events/up-next-meeting", "title, time and icon of the meeting",
        [](const QImage& image) {
            return hasText(image, { 180, 2, 140, 28 }) && hasText(image, { 4, 2, 110, 28 })
                && inkIn(image, { 326, 2, 22, 28 }, pixelAt(image, { 1, 1 })) > 20;
        } },
    { "events/now-meeting", "the meeting in progress has its title and time",
        [](const QImage& image) {
            return hasText(image, { 180, 2, 140, 28 }) && hasText(image, { 4, 2, 110, 28 });
        } },
    { "events/up-next-none", "the no-event phrase",
        [](const QImage& image) {
            return hasText(image, { 100, 2, 245, 28 });
        } },
    // Both places of the large layout, each on its plate, show their event.
    { "events/large-layout-places", "both plates carry their event",
        [](const QImage& image) {
            return hasTextOnPlate(image, { 14, 10 }, { 20, 10, 330, 20 })
                && hasTextOnPlate(image, { 14, 36 }, { 20, 36, 330, 20 });
        } },
    // The list: the day as heading, the calendars' colours as bars on the (right) leading side.
    { "events/day-list-with-meeting", "heading, rows and their colour bars",
        [](const QImage& image) {
            return hasText(image, { 60, 2, 250, 30 })
                && countIn(image, { 300, 30, 16, 200 }, isColoured) > 100
                && hasText(image, { 120, 70, 180, 30 });
        } },
};

} // namespace

// Checks the samples of a full run written to the folder; reports each failure and answers
// whether all held.
bool checkSnapshotSamples(const QString& out)
{
    bool allHeld = true;
    for (const Sample& sample : samples) {
        const QString file = QDir(out).filePath(QString::fromLatin1(sample.picture) + "@2x-dark-rtl.png");
        const QImage image(file);
        if (image.isNull() || !sample.holds(image.convertToFormat(QImage::Format_RGB32))) {
            std::fprintf(stderr, "snapshot: %s: not so in %s\n", sample.what, qPrintable(file));
            allHeld = false;
        }
    }
    return allHeld;
}
