/*
 * Finds colours that can be read against a given background. The ratio itself is measured by the
 * platform layer; readableOn searches for the nearest passing mix, and controlOutline applies it
 * twice, once to the label and once to the frame derived from it.
 */
#include "app/interfacekit/palette/QXColorContrast.h"

#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/ColorContrast.h"

#include <algorithm>
#include <cmath>

double QXColorContrast::contrastRatio(const QColor& first, const QColor& second)
{
    return platform::contrastRatio(first, second);
}

// Returns the input untouched, alpha included, when it already passes or when either colour is
// invalid. Otherwise the result is opaque, since the search starts from the blended colour.
QColor QXColorContrast::readableOn(const QColor& color, const QColor& background, double ratio)
{
    if (!color.isValid() || !background.isValid())
        return color;
    QColor opaque = color.toRgb();
    const double alpha = opaque.alphaF();
    // A translucent colour is judged as it shows over the background.
    const QColor back = background.toRgb();
    opaque = QColor::fromRgbF(static_cast<float>(opaque.redF() * alpha + back.redF() * (1 - alpha)),
        static_cast<float>(opaque.greenF() * alpha + back.greenF() * (1 - alpha)),
        static_cast<float>(opaque.blueF() * alpha + back.blueF() * (1 - alpha)));
    if (contrastRatio(opaque, back) >= ratio)
        return color;
    // White or black is the far end of the search, whichever lies opposite the background.
    const QColor target = QXColor::isColorDark(back) ? QColor(Qt::white) : QColor(Qt::black);
    // Mixing towards white or black in small steps keeps the hue as long as it can.
    for (int step = 1; step <= 20; ++step) {
        // Steps of 5 percent: a channel at 0.4 moving towards white reaches 0.55 at step 5. Step
        // 20 is the target itself.
        const double t = step / 20.0;
        const QColor mixed
            = QColor::fromRgbF(static_cast<float>(opaque.redF() + (target.redF() - opaque.redF()) * t),
                static_cast<float>(opaque.greenF() + (target.greenF() - opaque.greenF()) * t),
                static_cast<float>(opaque.blueF() + (target.blueF() - opaque.blueF()) * t));
        if (contrastRatio(mixed, back) >= ratio)
            return mixed;
    }
    // Reached when even pure white or black misses the ratio; it is then the closest there is.
    return target;
}

QColor QXColorContrast::controlOutline()
{
    const QColor background = QXColor::backgroundColorColoredNoTransparency().toRgb();
    const QColor label = readableOn(QXColor::qxLabelColor(), background).toRgb();
    // Averages the channels without regard to alpha: a white background and a black label give
    // 0.5.
    const QColor half = QColor::fromRgbF((label.redF() + background.redF()) / 2,
        (label.greenF() + background.greenF()) / 2, (label.blueF() + background.blueF()) / 2);
    return readableOn(half, background, 3.0);
}
