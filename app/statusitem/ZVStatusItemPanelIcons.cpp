#include "app/statusitem/ZVStatusItemPanelIcons.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/statusitem/ZVSICommonItem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPen>
#include <QTransform>
#include <cmath>

namespace {

// The large face's outlines, kept per character: the icon is drawn anew every minute, and asking
// the font engine for outlines (and a stroker for halos) each time cost more than all the rest.
struct LargeGlyph {
    QPainterPath outline;
    double advance = 0;
    struct Halo {
        double scale;
        double width;
        QPainterPath outline;
    };
    QList<Halo> halos; // a few panel sizes at most

    const QPainterPath& haloAt(double scale, const QPen& pen)
    {
        for (const Halo& halo : halos)
            if (halo.scale == scale && halo.width == pen.widthF())
                return halo.outline;
        if (halos.size() >= 4)
            halos.removeFirst();
        halos.append({ scale, pen.widthF(),
            QPainterPathStroker(pen).createStroke(QTransform::fromScale(scale, scale).map(outline)) });
        return halos.last().outline;
    }
};

struct LargeFace {
    QHash<QChar, LargeGlyph> glyphs;
    double digitHeight = 0;

    LargeGlyph& glyph(const QFont& font, QChar c)
    {
        auto it = glyphs.find(c);
        if (it == glyphs.end()) {
            it = glyphs.insert(c, LargeGlyph {});
            it->outline.addText(QPointF(0, 0), font, QString(c));
            it->advance = QFontMetricsF(font).horizontalAdvance(c);
        }
        return *it;
    }
};

LargeFace& largeFace(const QFont& font)
{
    static QHash<QString, LargeFace> faces;
    const QString key = font.key();
    auto it = faces.find(key);
    if (it == faces.end()) {
        if (faces.size() >= 8) // the desktop's font changed several times
            faces.clear();
        it = faces.insert(key, LargeFace {});
        it->digitHeight = QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789")).height();
    }
    return *it;
}

struct DigitRow {
    QPainterPath digits;
    QPainterPath halo; // the outline of the halo pen's stroke around the digits
};

// A row of digits as a path whose digits are exactly `digitHeight` pixels high, its ink starting at
// the origin: drawn from a large bold face of the desktop's font and scaled, so that the height is
// not rounded to a whole font size. With the halo pen's stroke around them.
DigitRow digitRow(const QString& text, double digitHeight, const QPen& haloPen)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(100);
    LargeFace& face = largeFace(font);
    const double scale = digitHeight / qMax(1.0, face.digitHeight);
    // Digits and separators neither kern nor join, so that glyph by glyph is the same as the whole
    // text; anything else is shaped as a whole.
    bool plain = true;
    for (const QChar c : text)
        plain = plain
            && (c.isDigit() || c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char(' '));
    QPainterPath path;
    if (plain) {
        double x = 0;
        for (const QChar c : text) {
            const LargeGlyph& glyph = face.glyph(font, c);
            path.addPath(glyph.outline.translated(x, 0));
            x += glyph.advance;
        }
    } else {
        path.addText(QPointF(0, 0), font, text);
    }
    const QRectF ink = path.boundingRect();
    const QTransform place
        = QTransform::fromTranslate(-ink.left(), -ink.top()) * QTransform::fromScale(scale, scale);
    DigitRow row { place.map(path), QPainterPath() };
    if (!plain) {
        row.halo = QPainterPathStroker(haloPen).createStroke(row.digits);
        return row;
    }
    // A stroke is the union of its subpaths' strokes: the glyphs' kept halos, placed.
    row.halo.setFillRule(Qt::WindingFill);
    double x = 0;
    for (const QChar c : text) {
        LargeGlyph& glyph = face.glyph(font, c);
        row.halo.addPath(glyph.haloAt(scale, haloPen).translated(place.map(QPointF(x, 0))));
        x += glyph.advance;
    }
    return row;
}

// The segments of each digit, bits a (top) to g (middle) clockwise from the top as on a clock
// display: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
constexpr quint8 segmentsOf[10] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f };

bool isPlainDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The colour that sets the digits off whatever the panel's: the opposite lightness.
QColor plateColor(const QColor& ink)
{
    return ink.lightness() > 128 ? QColor(0, 0, 0, 215) : QColor(255, 255, 255, 235);
}

} // namespace

QImage ZVStatusItemPanelIcons::segmentTime(
    const Time& time, int height, const QColor& color, const std::optional<QColor>& plate)
{
    if (!isPlainDigits(time.hours) || !isPlainDigits(time.minutes))
        return QImage();
    // Everything is counted in units of a pixel per 22 pixels of slot, so that larger slots get
    // the same crisp picture scaled by a whole number.
    const int unit = qMax(1, height / 22);
    const int digits = int(time.hours.size() + time.minutes.size());
    // A unit between the digits of a group; between hours and minutes two, or a colon a unit wide
    // with a unit either side; one unit of plate around.
    const int groupGap = time.separator ? 3 * unit : 2 * unit;
    const int spacing = (digits - 2) * unit + groupGap + 2 * unit;
    const int digitWidth = (height - spacing) / digits;
    if (digitWidth < 3 * unit)
        return QImage();
    // The AM/PM mark: small letters six units high, a unit under the digits.
    const bool mark = !time.ampm.isEmpty();
    const int markHeight = mark ? 6 * unit : 0;
    const int markGap = mark ? unit : 0;
    // Digits about 2.75 times as high as wide, yet 11 units high where the slot has the room (narrow
    // segment digits still read), an odd number of units so the middle bar centres.
    const int room = (height - 2 * unit - markGap - markHeight) / unit;
    int units = qMin(room, qMax(11, int(std::lround(digitWidth * 2.75 / unit))));
    if (units % 2 == 0)
        --units;
    if (units < 5)
        return QImage();
    const int digitHeight = units * unit;
    const int stroke = unit;
    const int middle = (digitHeight - stroke) / 2;
    const int width = digits * digitWidth + spacing;
    const int block = digitHeight + markGap + markHeight;
    const int top = (height - block) / 2;

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate.value_or(plateColor(color)));
    painter.drawRoundedRect(QRectF(0, top - unit, width, block + 2 * unit), 2 * unit, 2 * unit);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int x = unit;
    auto drawDigit = [&](QChar c) {
        const quint8 on = segmentsOf[c.unicode() - '0'];
        const int w = digitWidth;
        const QRect segments[7] = {
            QRect(x, top, w, stroke), // a
            QRect(x + w - stroke, top, stroke, middle + stroke), // b
            QRect(x + w - stroke, top + middle, stroke, digitHeight - middle), // c
            QRect(x, top + digitHeight - stroke, w, stroke), // d
            QRect(x, top + middle, stroke, digitHeight - middle), // e
            QRect(x, top, stroke, middle + stroke), // f
            QRect(x, top + middle, w, stroke), // g
        };
        for (int i = 0; i < 7; ++i)
            if (on & (1 << i))
                painter.fillRect(segments[i], color);
        x += w + unit;
    };
    for (QChar c : time.hours)
        drawDigit(c);
    if (time.separator) {
        // Two dots as far from the middle bar as from the top and bottom bars.
        const int offset = ((middle - stroke) / 2 / unit) * unit + stroke;
        if (!time.separatorBlank) {
            painter.fillRect(QRect(x, top + offset, unit, unit), color);
            painter.fillRect(QRect(x, top + digitHeight - unit - offset, unit, unit), color);
        }
        x += 2 * unit;
    } else {
        x += unit;
    }
    for (QChar c : time.minutes)
        drawDigit(c);
    if (mark) {
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(100);
        QPainterPath letters;
        letters.addText(QPointF(0, 0), font, time.ampm);
        const QRectF ink = letters.boundingRect();
        if (!ink.isEmpty()) {
            const double scale = qMin(markHeight / ink.height(), (width - 2.0 * unit) / ink.width());
            const QSizeF size = ink.size() * scale;
            const QTransform place = QTransform::fromTranslate(-ink.left(), -ink.top())
                * QTransform::fromScale(scale, scale)
                * QTransform::fromTranslate((width - size.width()) / 2.0,
                    top + digitHeight + markGap + (markHeight - size.height()) / 2.0);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(place.map(letters), color);
        }
    }
    return image;
}

QImage ZVStatusItemPanelIcons::inSlot(const QList<QImage>& pictures, int slot)
{
    QImage largest;
    for (const QImage& picture : pictures)
        if (qint64(picture.width()) * picture.height() > qint64(largest.width()) * largest.height())
            largest = picture;
    QImage image(slot, slot, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (largest.isNull())
        return image;
    QSizeF size = largest.size();
    if (size.width() > slot || size.height() > slot)
        size.scale(slot, slot, Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place(
        QPointF(std::floor((slot - size.width()) / 2), std::floor((slot - size.height()) / 2)), size);
    painter.drawImage(place, largest);
    return image;
}

ZVStatusItemPanelIcons::Time ZVStatusItemPanelIcons::timeAt(platform::Date date)
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    const platform::Calendar& calendar = QXDateCalendarTimeZone::sharedInstance().calendar();
    const quint32 options = ZVSICommonItem::clockOption();
    const QStringList rows
        = formatter
              .digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(
                  date, calendar, options & QXDateTimeFormatter::Use24Hour, false, QStringLiteral("\n"))
              .split(QLatin1Char('\n'));
    if (rows.size() != 2)
        return {};
    Time time { rows.at(0), rows.at(1) };
    time.separator = !(options & RBPrefTimeFormatModel::HideSeparators);
    // Flashing separators are off on odd seconds, as on the menu-bar clock.
    time.separatorBlank = time.separator && (options & RBPrefTimeFormatModel::FlashSeparators)
        && qint64(std::floor(date.timeIntervalSince1970())) % 2 != 0;
    if (options & RBPrefTimeFormatModel::ShowAMPM)
        time.ampm = formatter.ampmForForCalendarWithOptions(date, calendar, options);
    return time;
}

QRect ZVStatusItemPanelIcons::inkBounds(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage ZVStatusItemPanelIcons::stackedTime(
    const QString& hours, const QString& minutes, int height, const QColor& color)
{
    // A pixel between the rows (two from 40 pixels up); the rest is digits.
    const int gap = qMax(1, height / 20);
    const double digitHeight = (height - gap) / 2.0;
    // The panel's colour is unknown (a light theme can have a dark panel): a thin halo of the
    // opposite lightness keeps the digits readable on either.
    const QColor halo = color.lightness() > 128 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255, 230);
    const QPen haloPen(halo, qMax(1.5, height / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const DigitRow top = digitRow(hours, digitHeight, haloPen);
    const DigitRow bottom = digitRow(minutes, digitHeight, haloPen);
    const double inkWidth = qMax(top.digits.boundingRect().width(), bottom.digits.boundingRect().width());
    const int width = qMax(1, int(std::ceil(inkWidth)) + 2 + height / 12);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each row is centred on the picture and fills its half of the height.
    auto drawRow = [&](const DigitRow& row, double top) {
        const QPointF offset((width - row.digits.boundingRect().width()) / 2.0, top);
        painter.fillPath(row.halo.translated(offset), halo);
        painter.fillPath(row.digits.translated(offset), color);
    };
    drawRow(top, 0);
    drawRow(bottom, height - bottom.digits.boundingRect().height());
    return image;
}

QImage ZVStatusItemPanelIcons::fittedRow(const QImage& row, int height)
{
    const QRect ink = inkBounds(row);
    if (ink.isNull())
        return QImage();
    const QImage content = row.copy(ink);
    const double scale = qMin(double(height) / content.height(), double(height) / content.width());
    const int width = qMax(1, int(std::lround(content.width() * scale)));
    const int fittedHeight = qMax(1, int(std::lround(content.height() * scale)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, (height - fittedHeight) / 2.0, width, fittedHeight), content);
    return image;
}

QColor ZVStatusItemPanelIcons::highlightPlate()
{
    return QXColorContrast::readableOn(QGuiApplication::palette().color(QPalette::Highlight), Qt::white);
}

QList<QImage> ZVStatusItemPanelIcons::modulePictures(
    const QImage& module, const QColor& color, int scale, const std::optional<QColor>& plate)
{
    QList<QImage> list;
    for (int points : sizes()) {
        const int size = points * qMax(1, scale);
        const int unit = qMax(1, size / 22);
        QImage content = fittedRow(module, size - 4 * unit);
        if (content.isNull())
            continue;
        if (plate) {
            QPainter ink(&content);
            ink.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ink.fillRect(content.rect(), color);
        }
        const int width = qMin(size, content.width() + 4 * unit);
        QImage picture(width, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate.value_or(plateColor(color)));
        painter.drawRoundedRect(QRectF(0, 0, width, size), 2 * unit, 2 * unit);
        painter.drawImage(QPointF((width - content.width()) / 2.0, 2 * unit), content);
        list << picture;
    }
    return list;
}

QList<QImage> ZVStatusItemPanelIcons::pictures(
    const Time& time, const QImage& row, const QColor& color, int scale, const std::optional<QColor>& plate)
{
    QList<QImage> list;
    for (int points : sizes()) {
        const int size = points * qMax(1, scale);
        QImage picture = time.hours.isEmpty() ? fittedRow(row, size) : segmentTime(time, size, color, plate);
        if (picture.isNull() && !time.hours.isEmpty())
            picture = stackedTime(time.hours, time.minutes, size, color);
        if (!picture.isNull())
            list << picture;
    }
    return list;
}
