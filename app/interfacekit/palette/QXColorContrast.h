#pragma once

#include <QColor>

// Contrast between text and what it is drawn on, as the readability guidelines measure it.
class QXColorContrast {
public:
    // The contrast ratio of two opaque colours (1 to 21), from their relative luminance.
    static double contrastRatio(const QColor& first, const QColor& second);
    // The colour itself when it reads on the background at the ratio; otherwise the same hue made
    // lighter (on a dark background) or darker (on a light one) until it does. Text that must stay
    // in the tint or another accent colour keeps its intent this way and stays readable.
    static QColor readableOn(const QColor& color, const QColor& background, double ratio = 4.5);
    // The frame of a control (an empty check box, a text field's well) on the window colour: a
    // grey half-way to the label colour, pushed on until it stands out at 3:1.
    static QColor controlOutline();
};
