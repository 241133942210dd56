/*
 * Support for tests that judge controls by the pixels they draw. Controls are pinned to a white
 * host, which is laid out and painted into an image without appearing on screen; tests then read
 * single pixels and compare them with colours flattened over the same white. The colour measures
 * work on whole channel values and ignore alpha.
 */
#pragma once

#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QGuiApplication>
#include <QImage>
#include <cmath>

namespace controlkit {

// A host view on an opaque white ground, holding controls placed by constraints.
struct Host : platform::View {
    explicit Host(const QSizeF& size)
    {
        setFrame(QRectF(QPointF(0, 0), size));
        setWantsLayer(true);
        layer()->setBackgroundColor(Qt::white);
    }
    template <typename T> T* place(T* view, double x, double y, double width, double height)
    {
        using platform::LayoutAttribute;
        using platform::LayoutConstraint;
        using platform::LayoutRelation;
        // Added first, since the left and top constraints tie the view to this host; width and
        // height are constants with no second view.
        addSubview(view);
        LayoutConstraint::activate({
            LayoutConstraint::create(
                view, LayoutAttribute::Left, LayoutRelation::Equal, this, LayoutAttribute::Left, 1, x),
            LayoutConstraint::create(
                view, LayoutAttribute::Top, LayoutRelation::Equal, this, LayoutAttribute::Top, 1, y),
            LayoutConstraint::create(view, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                LayoutAttribute::NotAnAttribute, 1, width),
            LayoutConstraint::create(view, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                LayoutAttribute::NotAnAttribute, 1, height),
        });
        return view;
    }
    QImage image(float scale = 1)
    {
        // Has to come before show(), so that the widget counts as shown while no window appears.
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
        layoutSubtreeIfNeeded();
        // Rounded up so that no part pixel is cut off: 60 by 50 at scale 2 gives 120 by 100
        // pixels, still painted in 60 by 50 units.
        QImage result(QSize(std::ceil(width() * scale), std::ceil(height() * scale)), QImage::Format_ARGB32);
        result.setDevicePixelRatio(scale);
        result.fill(Qt::white);
        render(&result);
        return result;
    }
};

// The colour a translucent colour gives over white.
inline QColor overWhite(const QColor& color)
{
    // Black at alpha 0.25 gives 0 * 0.25 + 0.75 = 0.75 in each channel, an opaque light grey.
    const double a = color.alphaF();
    return QColor::fromRgbF(
        color.redF() * a + (1 - a), color.greenF() * a + (1 - a), color.blueF() * a + (1 - a));
}

inline int distance(const QColor& a, const QColor& b)
{
    // Runs from 0 for equal colours to 765 for black against white.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

inline int brightness(const QColor& color)
{
    return color.red() + color.green() + color.blue();
}

// Sets the interface direction for one test.
struct ScopedDirection {
    explicit ScopedDirection(Qt::LayoutDirection direction)
    {
        QGuiApplication::setLayoutDirection(direction);
    }
    // Returns to left-to-right whatever was set before, so an inner scope would also end an outer
    // right-to-left one.
    ~ScopedDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

} // namespace controlkit
