/*
 * Turns colour text from calendar data into a QColor, hands out fallback colours, and converts
 * colours to hue, saturation and brightness. Fallbacks start from a hash of the calendar's
 * identifier and move along a fixed palette when that colour is already in use. Nothing is
 * remembered between calls, so the result depends on the arguments alone.
 */
#include "platform/events/CalendarColor.h"

#include <QCryptographicHash>
#include <QHash>

namespace platform {

namespace {

int hexValue(QStringView digits, bool* ok)
{
    return digits.toString().toInt(ok, 16);
}

} // namespace

QColor CalendarColor::parse(const QString& text)
{
    const QString value = text.trimmed();
    QColor color;
    if (value.startsWith(QLatin1Char('#'))) {
        const QStringView digits = QStringView(value).mid(1);
        bool ok = true;
        for (QChar c : digits)
            ok = ok && isxdigit(c.toLatin1());
        if (!ok)
            return QColor();
        // Qt doubles each of three digits, so "#f80" is #ff8800. Other lengths than 3, 6 and 8
        // leave the colour invalid for the check at the end.
        if (digits.size() == 3) {
            color = QColor::fromString(value);
        } else if (digits.size() == 6 || digits.size() == 8) {
            // Alpha starts as true because six digits have none to convert. "#FF950080" gives 255,
            // 149, 0 and alpha 128.
            bool r = false, g = false, b = false, a = true;
            const int red = hexValue(digits.mid(0, 2), &r);
            const int green = hexValue(digits.mid(2, 2), &g);
            const int blue = hexValue(digits.mid(4, 2), &b);
            // Qt reads eight digits as #AARRGGBB; calendar files put alpha last.
            const int alpha = digits.size() == 8 ? hexValue(digits.mid(6, 2), &a) : 255;
            if (!(r && g && b && a))
                return QColor();
            color = QColor(red, green, blue, alpha);
        }
    } else if (!value.isEmpty() && QColor::isValidColorName(value)) {
        color = QColor::fromString(value);
    }
    // Also catches the valid colour name "transparent", whose alpha is 0.
    if (!color.isValid() || color.alpha() == 0)
        return QColor();
    return color;
}

namespace {

// Positions matter: reordering, adding or removing a colour changes what existing identifiers get.
const QColor kPalette[] = {
    QColor(0x1b, 0xad, 0xf8),
    QColor(0x63, 0xda, 0x38),
    QColor(0xff, 0x95, 0x00),
    QColor(0xcc, 0x73, 0xe1),
    QColor(0xff, 0x2d, 0x55),
    QColor(0xff, 0xcc, 0x00),
    QColor(0xa2, 0x84, 0x5e),
    QColor(0x5a, 0xc8, 0xfa),
};
constexpr int kPaletteSize = int(sizeof kPalette / sizeof kPalette[0]);

int paletteIndex(const QString& identifier)
{
    // Qt's own string hash is seeded per process by default and would change the colours between
    // runs.
    const QByteArray digest = QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Sha1);
    // Unsigned, since a negative byte would give a negative index. A first byte of 0xd3 is 211,
    // and 211 % 8 picks entry 3.
    return quint8(digest.at(0)) % kPaletteSize;
}

} // namespace

QColor CalendarColor::paletteColor(const QString& identifier)
{
    return kPalette[paletteIndex(identifier)];
}

QList<QColor> CalendarColor::paletteColors(const QStringList& identifiers, const QList<QColor>& taken)
{
    bool used[kPaletteSize] = {};
    // Only an exact match blocks a palette entry; a slightly different shade or another alpha
    // leaves it free.
    for (const QColor& color : taken) {
        for (int i = 0; i < kPaletteSize; ++i)
            used[i] = used[i] || kPalette[i] == color;
    }
    // Handed out in the order of the identifiers, so that the order the calendars were found in
    // does not change who gets which colour.
    QStringList order = identifiers;
    order.sort();
    order.removeDuplicates();
    QHash<QString, QColor> chosen;
    for (const QString& identifier : order) {
        const int first = paletteIndex(identifier);
        int pick = first; // once every colour is shown, colours repeat
        // Wraps around the palette: starting at 6 with 6 and 7 in use, the pick is 0.
        for (int step = 0; step < kPaletteSize; ++step) {
            if (!used[(first + step) % kPaletteSize]) {
                pick = (first + step) % kPaletteSize;
                break;
            }
        }
        used[pick] = true;
        chosen.insert(identifier, kPalette[pick]);
    }
    QList<QColor> colors;
    colors.reserve(identifiers.size());
    // Back to the caller's order, with repeated identifiers finding the same colour.
    for (const QString& identifier : identifiers)
        colors.append(chosen.value(identifier));
    return colors;
}

// #FF9500 gives about [0.097, 1, 1, 1]. Opaque black gives [0, 0, 0, 1], so its alpha tells it
// from an invalid colour.
QVariantList CalendarColor::hsbArray(const QColor& color)
{
    if (!color.isValid())
        return { 0.0, 0.0, 0.0, 0.0 };
    const QColor hsv = color.toHsv();
    const double hue = hsv.hsvHueF() < 0 ? 0.0 : hsv.hsvHueF(); // grey has no hue
    return { hue, double(hsv.hsvSaturationF()), double(hsv.valueF()), double(hsv.alphaF()) };
}

} // namespace platform
