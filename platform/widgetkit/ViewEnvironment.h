#pragma once

#include <QColor>
#include <Qt>
#include <optional>

namespace platform {

enum class ColorScheme { Light, Dark };

// A colour that may follow the environment (the primary label colour and the system's signal
// colours differ between light and dark), with an opacity applied on top.
class ViewColor {
public:
    enum class Kind { Fixed, Clear, PrimaryLabel, SystemGreen, SystemOrange, SystemRed };

    ViewColor() = default;
    ViewColor(const QColor& color)
        : m_kind(Kind::Fixed)
        , m_color(color)
    {
    } // NOLINT: a colour is a ViewColor
    static ViewColor clear() { return ViewColor(Kind::Clear); }
    static ViewColor primaryLabel() { return ViewColor(Kind::PrimaryLabel); }
    static ViewColor systemGreen() { return ViewColor(Kind::SystemGreen); }
    static ViewColor systemOrange() { return ViewColor(Kind::SystemOrange); }
    static ViewColor systemRed() { return ViewColor(Kind::SystemRed); }

    ViewColor withOpacity(double opacity) const
    {
        ViewColor copy = *this;
        copy.m_opacity *= opacity;
        return copy;
    }
    Kind kind() const { return m_kind; }
    double opacity() const { return m_opacity; }
    QColor resolve(ColorScheme scheme) const;
    bool operator==(const ViewColor&) const = default;

private:
    explicit ViewColor(Kind kind)
        : m_kind(kind)
    {
    }
    Kind m_kind = Kind::Clear;
    QColor m_color;
    double m_opacity = 1.0;
};

// What a view inherits from its parents while it is measured and drawn.
struct ViewEnvironment {
    enum class StackAxis { None, Horizontal, Vertical };

    ColorScheme colorScheme = ColorScheme::Light;
    Qt::LayoutDirection layoutDirection = Qt::LeftToRight;
    ViewColor foreground = ViewColor::primaryLabel();
    // A spacer grows along the axis of the stack that holds it.
    StackAxis stackAxis = StackAxis::None;
    // Text settings travel down to every text below the view that set them.
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1.0;
};

} // namespace platform
