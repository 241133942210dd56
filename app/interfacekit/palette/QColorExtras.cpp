/*
 * Reads single components out of a colour and holds two small shared answers for drawing code. The
 * HSV and RGB accessors first convert to the model they need, so a colour of another spec can be
 * passed in, and an invalid colour reads as 0.
 */
#include "app/interfacekit/palette/QColorExtras.h"

#include "app/interfacekit/palette/QXColor.h"

#include <QGuiApplication>

namespace extras {

// Alpha survives the conversion. An invalid colour stays invalid, which QXColor::isColorDark tests
// for.
QColor colorWithComponents(const QColor& color)
{
    return color.isValid() ? color.toRgb() : QColor();
}

float extrahueComponent(const QColor& color)
{
    // An achromatic colour has no hue in Qt (-1); drawing code expects 0 there.
    return color.isValid() ? std::max(0.0f, color.toHsv().hsvHueF()) : 0.0f;
}
float extrasaturationComponent(const QColor& color)
{
    return color.isValid() ? color.toHsv().hsvSaturationF() : 0.0f;
}
float extrabrightnessComponent(const QColor& color)
{
    return color.isValid() ? color.toHsv().valueF() : 0.0f;
}
float extraalphaComponent(const QColor& color)
{
    // Alpha means the same in each colour model, so no conversion is needed.
    return color.isValid() ? color.alphaF() : 0.0f;
}
float extraredComponent(const QColor& color)
{
    return color.isValid() ? color.toRgb().redF() : 0.0f;
}
float extragreenComponent(const QColor& color)
{
    return color.isValid() ? color.toRgb().greenF() : 0.0f;
}
float extrablueComponent(const QColor& color)
{
    return color.isValid() ? color.toRgb().blueF() : 0.0f;
}

QList<QColor> controlAlternatingRowBackgroundColors()
{
    return { QXColor::grayColorTransparencyOverlay(), QColor(Qt::transparent) };
}

bool isInterfaceRightToLeft()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

} // namespace extras
