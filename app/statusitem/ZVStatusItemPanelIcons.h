#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/core/Date.h"

// The pictures a desktop panel shows for the status item. Panels give an item a square slot of
// their own icon size and shrink a wider picture into it, so the row of modules (a wide strip
// 22 points high) would end up a few pixels high. The clock is therefore drawn for the slot:
// hours over minutes, each row close to half the slot high; any other row of modules is cropped
// to what it draws and fitted into the slot. Every picture is exactly as wide as its content.
class ZVStatusItemPanelIcons {
public:
    // The heights offered; hosts take the one that fits their slot, or (xfce4-panel) the largest,
    // scaled down into a slot that is 22 pixels high by default: 22 keeps that one sharp.
    static QList<int> sizes() { return { 16, 22 }; }

    // The hours and the minutes of the menu-bar clock at `date` (12 or 24 hours as the user
    // chose, in the reference zone): two texts, or none when the time cannot be split.
    static QStringList timeRows(platform::Date date);
    // The time as two rows, hours over minutes, `height` pixels high.
    static QImage stackedTime(const QString& hours, const QString& minutes, int height, const QColor& color);
    // The part of `row` that holds ink (alpha above zero), scaled to fit a square of `height`.
    static QImage fittedRow(const QImage& row, int height);
    // Pictures at every offered size: the stacked time when `hours` is not empty, else the row.
    static QList<QImage> pictures(const QString& hours, const QString& minutes, const QImage& row, const QColor& color);
    // The rectangle of the image's pixels that are not fully transparent (null when none is).
    static QRect inkBounds(const QImage& image);
};
