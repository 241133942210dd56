/*
 * Turns a colour kind into a concrete QColor at draw time, so the same view can be painted light
 * or dark.
 */
#include "platform/widgetkit/ViewEnvironment.h"

namespace platform {

QColor ViewColor::resolve(ColorScheme scheme) const
{
    const bool dark = scheme == ColorScheme::Dark;
    QColor color;
    switch (m_kind) {
    case Kind::Fixed:
        color = m_color;
        break;
    case Kind::Clear:
        // Skips the opacity step below: zero alpha stays zero whatever the factor.
        return QColor(0, 0, 0, 0);
    case Kind::PrimaryLabel:
        color = dark ? QColor(255, 255, 255) : QColor(0, 0, 0, 217);
        break;
    case Kind::SystemGreen:
        color = dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
        break;
    case Kind::SystemOrange:
        color = dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
        break;
    case Kind::SystemRed:
        color = dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
        break;
    }
    // Multiplied, not replaced, so the colour's own alpha counts: the light primary label at
    // opacity 0.5 gets 217/255 * 0.5, about 0.43.
    color.setAlphaF(float(color.alphaF() * m_opacity));
    return color;
}

} // namespace platform
