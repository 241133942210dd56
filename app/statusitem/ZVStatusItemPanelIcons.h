#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/Date.h"

// The pictures a desktop panel shows for the status item. Panels give an item a square slot of
// their own icon size and shrink a wider or taller picture into it (xfce4-panel: 22 pixels on
// its default 26-pixel panel), so the row of modules (a wide strip 22 points high) would end up
// a few pixels high. The clock is therefore drawn for the slot: the time in one row of
// segment digits, pixel-exact and as tall as the slot's width allows (11 pixels in 22), on a
// plate of the opposite lightness so that it reads on a light or a dark panel; where the slot is
// too narrow for that, hours over minutes in the desktop's font. Any other row of modules is
// cropped to what it draws and fitted into the slot. Every picture is exactly as wide as its
// content and never wider than the slot, so the host shows it unscaled.
class ZVStatusItemPanelIcons {
public:
    // The menu-bar clock as the slot shows it.
    struct Time {
        QString hours; // empty: the time cannot be split, the row is shown instead
        QString minutes;
        bool separator = false; // a colon between hours and minutes
        bool separatorBlank = false; // its place kept but empty (the flashing colon's off second)
        QString ampm; // the AM/PM mark under the time; empty when not shown
    };

    // The heights offered; hosts take the one that fits their slot, or (xfce4-panel) the largest,
    // scaled down into a slot that is 22 pixels by default: 22 keeps that one sharp.
    static QList<int> sizes() { return { 16, 22 }; }

    // The time as one row of segment digits `height` pixels high and at most as wide (with its
    // colon, and its AM/PM mark in small letters under it), or a null image when the slot is too
    // narrow for it or the texts hold other than the digits 0 to 9.
    static QImage segmentTime(
        const Time& time, int height, const QColor& color, const std::optional<QColor>& plate = std::nullopt);
    // What a host with a square slot of `slot` pixels shows of the offered pictures: the largest,
    // scaled down to fit when it does not, centred in the slot.
    static QImage inSlot(const QList<QImage>& pictures, int slot);

    // The menu-bar clock at `date` with the user's time options (12 or 24 hours, AM/PM, hidden or
    // flashing separators; in the reference zone). Seconds and date parts do not fit the slot.
    static Time timeAt(platform::Date date);
    // The time as two rows, hours over minutes, `height` pixels high.
    static QImage stackedTime(const QString& hours, const QString& minutes, int height, const QColor& color);
    // The part of `row` that holds ink (alpha above zero), scaled to fit a square of `height`.
    static QImage fittedRow(const QImage& row, int height);
    // Pictures at every offered size times the screen's `scale` (hosts on a 2x screen ask for
    // twice the pixels): the time when it has hours, else the row.
    static QList<QImage> pictures(const Time& time, const QImage& row, const QColor& color, int scale = 1,
        const std::optional<QColor>& plate = std::nullopt);
    // One module other than the clock (its drawing, `module`) for a slot of its own, at every
    // offered size times `scale`: what it draws, fitted into the slot on a plate of the opposite
    // lightness to its ink `color`, like the clock's, so that it reads on a light or a dark panel.
    // With a `plate` colour of its own (the highlight of an item whose window is open) the plate
    // takes it and the module is drawn in `color` alone.
    static QList<QImage> modulePictures(const QImage& module, const QColor& color, int scale = 1,
        const std::optional<QColor>& plate = std::nullopt);
    // The plate of an item whose window is open: the desktop's highlight colour, dark enough for
    // white ink to read on it.
    static QColor highlightPlate();
    // The rectangle of the image's pixels that are not fully transparent (null when none is).
    static QRect inkBounds(const QImage& image);
};
