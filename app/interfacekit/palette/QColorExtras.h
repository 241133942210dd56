#pragma once

#include <QColor>
#include <QList>

// Component accessors and conversions every colour offers, and the program-wide alternating
// table-row colours.
namespace extras {

// The colour in the generic RGB space; invalid when it cannot be converted.
QColor colorWithComponents(const QColor& color);
float extrahueComponent(const QColor& color);
float extrasaturationComponent(const QColor& color);
float extrabrightnessComponent(const QColor& color);
float extraalphaComponent(const QColor& color);
float extraredComponent(const QColor& color);
float extragreenComponent(const QColor& color);
float extrablueComponent(const QColor& color);
// Even rows take the grey transparency overlay, odd rows are clear.
QList<QColor> controlAlternatingRowBackgroundColors();
// Whether the interface runs right to left (the button-cell question).
bool isInterfaceRightToLeft();

} // namespace extras
