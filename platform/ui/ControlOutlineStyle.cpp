/*
 * Paints a frame around check box and radio button indicators on top of what the wrapped style has
 * drawn, in a colour worked out from the option's palette at each paint, so a palette change needs
 * no invalidation here.
 */
#include "platform/ui/ControlOutlineStyle.h"

#include "platform/ui/ColorContrast.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace platform {

namespace {

QColor mix(const QColor& a, const QColor& b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(x.redF() + (y.redF() - x.redF()) * t, x.greenF() + (y.greenF() - x.greenF()) * t,
        x.blueF() + (y.blueF() - x.blueF()) * t);
}

} // namespace

void ControlOutlineStyle::install()
{
    // With the proxy already in place, a repeated call changes nothing.
    if (qobject_cast<ControlOutlineStyle*>(QApplication::style()))
        return;
    // Given a name, QProxyStyle creates its own base style; setStyle() deletes the one in use.
    QApplication::setStyle(new ControlOutlineStyle(QApplication::style()->name()));
}

QColor ControlOutlineStyle::outlineFor(const QPalette& palette)
{
    const QColor ground = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Half-way to the text colour, moved further towards it until it reaches 3:1.
    for (double t = 0.5; t < 1.0; t += 0.05) {
        const QColor candidate = mix(ground, text, t);
        if (contrastRatio(candidate, ground) >= 3.0)
            return candidate;
    }
    // Reached when no mix passes, as with text and window colours too close together.
    return text;
}

void ControlOutlineStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) || !option)
        return;
    // An inactive control is exempt, as the guidelines say; it keeps the style's faint frame.
    if (!(option->state & State_Enabled))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outlineFor(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel inwards, the 1-wide pen fills whole pixels: a 16-wide box at 0 is stroked along
    // 0.5 and 15.5.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 2, 2);
    painter->restore();
}

} // namespace platform
