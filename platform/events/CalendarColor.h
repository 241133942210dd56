#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {

class CalendarColor {
public:
    // "#RRGGBB", "#RRGGBBAA" (as vdir color files and X-APPLE-CALENDAR-COLOR write it), "#RGB", or a
    // CSS colour name (RFC 7986 COLOR). Invalid for anything else and for a fully transparent colour,
    // which would hide the calendar's events.
    static QColor parse(const QString& text);
    // A colour of the fallback palette picked from the identifier, so it stays the same between runs.
    static QColor paletteColor(const QString& identifier);
    // Fallback colours for calendars without one of their own, index for index: each takes the
    // colour its identifier picks, or the next one of the palette that no other calendar shows
    // (`taken` holds the calendars' own colours). A calendar listed twice gets one colour, and the
    // same calendars get the same colours on every run, whatever their order.
    static QList<QColor> paletteColors(const QStringList& identifiers, const QList<QColor>& taken);
    // [hue, saturation, brightness, alpha], each 0..1; [0, 0, 0, 0] for an invalid colour.
    static QVariantList hsbArray(const QColor& color);
};

} // namespace platform
