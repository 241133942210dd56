#pragma once

#include "platform/widgetkit/ViewEnvironment.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QPainter;
class QTransform;

namespace platform {

class WKNode;

enum class FontWeight { Light, Regular, Medium, Semibold, Bold };

struct WKFont {
    double size = 17.0;
    FontWeight weight = FontWeight::Regular;
};

enum class HorizontalAlignment { Leading, Center, Trailing };
enum class VerticalAlignment { Top, Center, Bottom };

struct WKAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Center;
    static WKAlignment center() { return {}; }
    static WKAlignment topLeading() { return { HorizontalAlignment::Leading, VerticalAlignment::Top }; }
};

// Edges use leading and trailing, which swap sides in a right-to-left layout.
struct WKInsets {
    double top = 0, leading = 0, bottom = 0, trailing = 0;
    static WKInsets all(double length) { return { length, length, length, length }; }
};

// A small declarative view description painted with QPainter, in points. A view is an immutable
// value; modifiers return a new view wrapping the old one. Layout follows the usual proposal
// rule: a parent proposes a size (a dimension may be infinite: "take your ideal"), the child
// answers the size it wants, and the parent places it.
class WKView {
public:
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    // The spacing and padding a view gets when none is given.
    static constexpr double defaultSpacing = 8.0;
    static constexpr double defaultPadding = 16.0;

    WKView(); // the empty view: no size, draws nothing
    static WKView empty() { return {}; }
    static WKView text(const QString& text, WKFont font);
    // Grows along the axis of its stack, at least minLength long.
    static WKView spacer(double minLength = defaultSpacing);
    static WKView hstack(QList<WKView> children, VerticalAlignment alignment = VerticalAlignment::Center,
        std::optional<double> spacing = {});
    static WKView vstack(QList<WKView> children, HorizontalAlignment alignment = HorizontalAlignment::Center,
        std::optional<double> spacing = {});
    static WKView zstack(QList<WKView> children, WKAlignment alignment = {});
    // Shapes fill what they are offered.
    static WKView rectangle(ViewColor color);
    static WKView circle(ViewColor color);
    static WKView roundedRectangle(double radius, ViewColor color);
    // Takes everything offered and builds its content for that size.
    static WKView geometryReader(std::function<WKView(QSizeF)> content);

    WKView frame(std::optional<double> width, std::optional<double> height, WKAlignment alignment = {}) const;
    // Takes the whole offered space and places the view in it.
    WKView fill(WKAlignment alignment = {}) const;
    WKView padding(WKInsets insets) const;
    WKView padding(double length = defaultPadding) const { return padding(WKInsets::all(length)); }
    WKView background(const WKView& background) const;
    WKView background(ViewColor color) const { return background(rectangle(color)); }
    WKView overlay(const WKView& overlay) const;
    // Clips to a rounded rectangle with continuous (curvature-smoothed) corners, antialiased.
    WKView clipRoundedRectangle(double radius) const;
    WKView hidden(bool hide = true) const;
    WKView offset(double x, double y) const;
    WKView opacity(double opacity) const;
    WKView foregroundColor(ViewColor color) const;
    WKView colorScheme(ColorScheme scheme) const;
    // For text: at most this many lines, the rest cut with an ellipsis.
    WKView lineLimit(int lines) const;
    // For text: how far it may shrink (0..1 of its size) before it is cut.
    WKView minimumScaleFactor(double factor) const;

    bool isEmpty() const;
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment = {}) const;
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment = {}) const;
    // Draws into a new transparent image of size × scale pixels (device pixel ratio = scale).
    QImage render(QSizeF size, const ViewEnvironment& environment = {}, double scale = 1.0) const;
    // The texts the view shows at that size, in reading order (hidden ones left out): what a
    // screen reader reads of it.
    QStringList texts(QSizeF size) const;

    // The path of a continuous rounded rectangle, shared with the host's widget frame.
    static QPainterPath continuousRoundedRect(const QRectF& rect, double radius);
    // How far from its corner a continuous corner of that radius starts to bend, at most.
    static constexpr double continuousCornerReach(double radius) { return radius * 1.28; }
    // Erases from the image, with soft edges, what lies outside a continuous rounded rectangle
    // given in the image's points under `transform`. The rectangle fills the image but for parts
    // of its outermost pixels.
    static void eraseOutsideRoundedRect(
        QImage& image, const QTransform& transform, const QRectF& rect, double radius);

    explicit WKView(std::shared_ptr<const WKNode> node);
    const std::shared_ptr<const WKNode>& node() const { return m_node; }

private:
    std::shared_ptr<const WKNode> m_node;
};

// The node behind a view. Nodes know how big they want to be for a proposal and how to paint
// themselves in the rectangle their parent gives them.
class WKNode {
public:
    virtual ~WKNode() = default;
    // sizeThatFits, remembered for the last few proposals: a view is measured several times
    // while its stacks share out space, and its answer never changes (views are values).
    QSizeF cachedSizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const;
    virtual QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const = 0;
    virtual void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const = 0;
    virtual bool isEmpty() const { return false; }
    // Stacks put no default spacing next to a spacer.
    virtual bool isSpacer() const { return false; }
    // Appends the texts the node shows, in reading order, when drawn at about that size.
    virtual void collectTexts(QStringList& texts, QSizeF size) const
    {
        Q_UNUSED(texts);
        Q_UNUSED(size);
    }

private:
    struct Measured {
        QSizeF proposal;
        ViewEnvironment::StackAxis axis;
        std::optional<int> lineLimit;
        double minimumScaleFactor;
        QSizeF size;
    };
    mutable Measured m_measured[4];
    mutable int m_measuredCount = 0;
    mutable int m_nextSlot = 0;
};

} // namespace platform
