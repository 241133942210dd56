#include "platform/widgetkit/WKView.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

// Views are measured and drawn in points, one point being one pixel at scale 1: every image the
// kit paints into has 72 dots per inch, and text is measured against the same device.
constexpr int dotsPerMeterAt72Dpi = 2835;
// A finite stand-in for "as much as you like" when a stack measures how far a child can grow.
constexpr double huge = 1.0e7;

bool isFinite(double value)
{
    return std::isfinite(value);
}

// Qt's raster engine hands a fill of more than a few dozen spans (rows, for a rectangle or an
// image) to its thread pool in pieces and waits for them; for a widget's fills, waking the pool
// costs more than the fill. Tall fills are made in bands of fewer rows, which stay on this thread.
constexpr int kBandRows = 48;

// Fills a rectangle whose edges fall on whole pixels in bands; false (nothing done) for one with
// softened edges or a turned painter, which the caller fills as one.
bool fillWholePixelsInBands(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (world.type() > QTransform::TxScale || ratio != std::floor(ratio))
        return false;
    const QRectF pixels = (world * QTransform::fromScale(ratio, ratio)).mapRect(rect);
    const QRect whole = pixels.toAlignedRect();
    if (QRectF(whole) != pixels || whole.height() <= kBandRows)
        return false;
    painter.save();
    painter.setWorldTransform(QTransform());
    for (int y = whole.top(); y <= whole.bottom(); y += kBandRows)
        painter.fillRect(QRectF(whole.left() / ratio, y / ratio, whole.width() / ratio,
                             std::min(kBandRows, whole.bottom() + 1 - y) / ratio),
            color);
    painter.restore();
    return true;
}

const QPaintDevice* measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

// Text measures across renders: a widget's views are made anew for each entry, mostly with the
// same texts and fonts, and shaping a text is the dearest part of a layout. Keyed by what makes
// the font (its family, size and weight), so that another desktop font is measured anew. The size
// is the whole pixel size the font gets on the measuring device: sizes that round alike are one
// font, so a text shrunk to fit is measured once for the sizes a layout tries between two pixels.
class TextMeasures {
public:
    static double advance(const QFont& font, const QString& text)
    {
        return kept(instance().m_widths, TextKey { keyOf(font), text },
            [&] { return QFontMetricsF(font, measuringDevice()).horizontalAdvance(text); });
    }
    struct Lines {
        double height = 0;
        double spacing = 0;
    };
    static Lines lines(const QFont& font)
    {
        return kept(instance().m_lines, keyOf(font), [&] {
            const QFontMetricsF metrics(font, measuringDevice());
            return Lines { metrics.height(), metrics.lineSpacing() };
        });
    }

private:
    struct FontKey {
        QString family;
        int pixelSize = 0;
        int weight = 0;
        bool operator==(const FontKey& other) const
        {
            return pixelSize == other.pixelSize && weight == other.weight && family == other.family;
        }
        friend size_t qHash(const FontKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.family, key.pixelSize, key.weight);
        }
    };
    struct TextKey {
        FontKey font;
        QString text;
        bool operator==(const TextKey& other) const { return font == other.font && text == other.text; }
        friend size_t qHash(const TextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.text);
        }
    };
    static FontKey keyOf(const QFont& font)
    {
        // The pixel size of the font Qt picks for a point size on the 72 dpi measuring device,
        // worked out as Qt does (to a hundredth, then whole) without asking it for the font.
        constexpr int dpi = 72;
        const double pixels = std::floor(((font.pointSizeF() * dpi) / 72) * 100 + 0.5) / 100;
        return { font.family(), qRound(pixels), font.weight() };
    }
    static constexpr qsizetype kEnough = 1024;
    // The kept measure for the key, measured and kept the first time.
    template <typename Key, typename Value, typename Measure>
    static Value kept(QHash<Key, Value>& measures, const Key& key, const Measure& measure)
    {
        if (const auto found = measures.constFind(key); found != measures.constEnd())
            return *found;
        if (measures.size() >= kEnough)
            measures.clear();
        const Value value = measure();
        measures.insert(key, value);
        return value;
    }
    static TextMeasures& instance()
    {
        static TextMeasures measures;
        return measures;
    }
    QHash<TextKey, double> m_widths;
    QHash<FontKey, Lines> m_lines;
};

QFont makeFont(WKFont font, double scale)
{
    QFont qfont;
    qfont.setPointSizeF(std::max(0.1, font.size * scale));
    switch (font.weight) {
    case FontWeight::Light:
        qfont.setWeight(QFont::Light);
        break;
    case FontWeight::Regular:
        qfont.setWeight(QFont::Normal);
        break;
    case FontWeight::Medium:
        qfont.setWeight(QFont::Medium);
        break;
    case FontWeight::Semibold:
        qfont.setWeight(QFont::DemiBold);
        break;
    case FontWeight::Bold:
        qfont.setWeight(QFont::Bold);
        break;
    }
    return qfont;
}

// Where a child of the given size sits in a rectangle, by alignment and writing direction.
QRectF place(const QRectF& rect, QSizeF size, WKAlignment alignment, Qt::LayoutDirection direction)
{
    auto horizontal = alignment.horizontal;
    if (direction == Qt::RightToLeft) {
        if (horizontal == HorizontalAlignment::Leading)
            horizontal = HorizontalAlignment::Trailing;
        else if (horizontal == HorizontalAlignment::Trailing)
            horizontal = HorizontalAlignment::Leading;
    }
    double x = rect.left();
    if (horizontal == HorizontalAlignment::Center)
        x += (rect.width() - size.width()) / 2;
    else if (horizontal == HorizontalAlignment::Trailing)
        x += rect.width() - size.width();
    double y = rect.top();
    if (alignment.vertical == VerticalAlignment::Center)
        y += (rect.height() - size.height()) / 2;
    else if (alignment.vertical == VerticalAlignment::Bottom)
        y += rect.height() - size.height();
    return { x, y, size.width(), size.height() };
}

class EmptyNode final : public WKNode {
public:
    QSizeF sizeThatFits(QSizeF, const ViewEnvironment&) const override { return { 0, 0 }; }
    void draw(QPainter&, const QRectF&, const ViewEnvironment&) const override { }
    bool isEmpty() const override { return true; }
};

class TextNode final : public WKNode {
public:
    TextNode(QString text, WKFont font)
        : m_text(std::move(text))
        , m_font(font)
    {
    }

    struct Fit {
        double scale = 1.0;
        QSizeF size;
        bool singleLine = true;
        // The text's own width on one line at this scale, where it was measured (else negative).
        double naturalWidth = -1;
    };

    Fit fit(QSizeF proposal, const ViewEnvironment& environment) const
    {
        Fit result;
        if (m_lastFit
            && m_lastFit->first
                == std::make_tuple(proposal, environment.lineLimit, environment.minimumScaleFactor))
            return m_lastFit->second;
        const QFont font = makeFont(m_font, 1.0);
        const double idealWidth = TextMeasures::advance(font, m_text);
        const TextMeasures::Lines lines = TextMeasures::lines(font);
        const double lineHeight = lines.height;
        const auto remember = [&](const Fit& fit) {
            m_lastFit = std::make_pair(
                std::make_tuple(proposal, environment.lineLimit, environment.minimumScaleFactor), fit);
            return fit;
        };
        const double width = isFinite(proposal.width()) ? std::max(0.0, proposal.width()) : huge;
        const double height = isFinite(proposal.height()) ? std::max(0.0, proposal.height()) : huge;
        if (idealWidth <= width && lineHeight <= height) {
            result.size = { std::ceil(idealWidth), lineHeight };
            result.naturalWidth = idealWidth;
            return remember(result);
        }
        const double minimumScale = std::clamp(environment.minimumScaleFactor, 0.0, 1.0);
        if (minimumScale < 1.0) {
            // Shrink until the line fits both ways; font sizes do not scale widths exactly, so
            // measure again once at the size guessed.
            double scale = std::min(
                { 1.0, width / std::max(idealWidth, 0.001), height / std::max(lineHeight, 0.001) });
            scale = std::max(scale, minimumScale);
            QFont scaled = makeFont(m_font, scale);
            if (width <= 0) {
                // Nothing of it shows at any size: only its height counts.
                result.scale = scale;
                result.size = { 0, TextMeasures::lines(scaled).height };
                return remember(result);
            }
            double scaledWidth = TextMeasures::advance(scaled, m_text);
            if (scaledWidth > width && scale > minimumScale) {
                scale = std::max(minimumScale, scale * width / scaledWidth);
                scaled = makeFont(m_font, scale);
                scaledWidth = TextMeasures::advance(scaled, m_text);
            }
            result.scale = scale;
            result.size = { std::min(width, std::ceil(scaledWidth)), TextMeasures::lines(scaled).height };
            result.naturalWidth = scaledWidth;
            return remember(result);
        }
        const int maximumLines = environment.lineLimit.value_or(std::numeric_limits<int>::max());
        if (maximumLines <= 1 || width >= huge) {
            result.size = { std::min(width, std::ceil(idealWidth)), lineHeight };
            result.naturalWidth = idealWidth;
            return remember(result);
        }
        const QRectF wrapped = QFontMetricsF(font, measuringDevice())
                                   .boundingRect(QRectF(0, 0, width, huge), Qt::TextWordWrap, m_text);
        const int wrappedLines = std::max(1, int(std::ceil(wrapped.height() / lines.spacing - 0.01)));
        const int shown = std::min({ wrappedLines, maximumLines, std::max(1, int(height / lines.spacing)) });
        result.singleLine = shown == 1;
        result.size = { std::min(width, std::ceil(wrapped.width())),
            shown == 1 ? lineHeight : shown * lines.spacing };
        return remember(result);
    }

    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        if (m_text.isEmpty())
            return { 0, 0 };
        return fit(proposal, environment).size;
    }

    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        if (m_text.isEmpty() || rect.width() <= 0)
            return;
        const Fit fitted = fit(rect.size(), environment);
        const QFont font = makeFont(m_font, fitted.scale);
        painter.save();
        painter.setFont(font);
        painter.setPen(environment.foreground.resolve(environment.colorScheme));
        painter.setLayoutDirection(environment.layoutDirection);
        // The words keep the direction of their own script ("1 hour ahead" reads the same under a
        // right-to-left interface); only the place of the text follows the interface.
        QTextOption option;
        option.setTextDirection(m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        const Qt::Alignment horizontal = Qt::AlignAbsolute
            | (environment.layoutDirection == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        if (fitted.singleLine) {
            // A text known to fit is shown whole without shaping it again to find out.
            const double room = rect.width() + 0.5;
            const QString shown = fitted.naturalWidth >= 0 && fitted.naturalWidth <= room
                ? m_text
                : QFontMetricsF(font, measuringDevice()).elidedText(m_text, Qt::ElideRight, room);
            option.setAlignment(horizontal | Qt::AlignVCenter);
            option.setWrapMode(QTextOption::NoWrap);
            painter.drawText(rect, shown, option);
        } else {
            option.setAlignment(horizontal | Qt::AlignTop);
            option.setWrapMode(QTextOption::WordWrap);
            painter.setClipRect(rect, Qt::IntersectClip);
            painter.drawText(rect, m_text, option);
        }
        painter.restore();
    }

    void collectTexts(QStringList& texts, QSizeF) const override
    {
        if (!m_text.isEmpty())
            texts.append(m_text);
    }

private:
    QString m_text;
    WKFont m_font;
    // The last fit and what it answered: a layout asks a node the same many times.
    mutable std::optional<std::pair<std::tuple<QSizeF, std::optional<int>, double>, Fit>> m_lastFit;
};

class SpacerNode final : public WKNode {
public:
    explicit SpacerNode(double minLength)
        : m_minLength(std::max(0.0, minLength))
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        auto along = [this](double offered) {
            return isFinite(offered) ? std::max(m_minLength, offered) : m_minLength;
        };
        switch (environment.stackAxis) {
        case ViewEnvironment::StackAxis::Horizontal:
            return { along(proposal.width()), 0 };
        case ViewEnvironment::StackAxis::Vertical:
            return { 0, along(proposal.height()) };
        case ViewEnvironment::StackAxis::None:
            break;
        }
        return { along(proposal.width()), along(proposal.height()) };
    }
    void draw(QPainter&, const QRectF&, const ViewEnvironment&) const override { }
    bool isSpacer() const override { return true; }

private:
    double m_minLength;
};

class StackNode final : public WKNode {
public:
    StackNode(bool horizontal, QList<WKView> children, int alignment, std::optional<double> spacing)
        : m_horizontal(horizontal)
        , m_alignment(alignment)
    {
        for (const auto& child : children)
            if (!child.isEmpty())
                m_children.append(child);
        // The space before each child after the first.
        for (qsizetype i = 1; i < m_children.size(); ++i) {
            const bool nextToSpacer
                = m_children[i - 1].node()->isSpacer() || m_children[i].node()->isSpacer();
            m_spacings.append(spacing.value_or(nextToSpacer ? 0.0 : WKView::defaultSpacing));
        }
        for (double gap : m_spacings)
            m_totalSpacing += gap;
    }

    ViewEnvironment childEnvironment(const ViewEnvironment& environment) const
    {
        ViewEnvironment child = environment;
        child.stackAxis
            = m_horizontal ? ViewEnvironment::StackAxis::Horizontal : ViewEnvironment::StackAxis::Vertical;
        return child;
    }

    double along(QSizeF size) const { return m_horizontal ? size.width() : size.height(); }
    double across(QSizeF size) const { return m_horizontal ? size.height() : size.width(); }
    QSizeF make(double alongValue, double acrossValue) const
    {
        return m_horizontal ? QSizeF(alongValue, acrossValue) : QSizeF(acrossValue, alongValue);
    }

    // Offers each child an equal share of what is left, least flexible children first, so that
    // fixed views get their size and spacers take the rest.
    QList<QSizeF> layout(QSizeF proposal, const ViewEnvironment& environment) const
    {
        const auto env = childEnvironment(environment);
        const qsizetype count = m_children.size();
        QList<QSizeF> sizes(count);
        if (count == 0)
            return sizes;
        const double offeredAcross = across(proposal);
        if (!isFinite(along(proposal))) {
            for (qsizetype i = 0; i < count; ++i)
                sizes[i] = m_children[i].sizeThatFits(make(WKView::infinity, offeredAcross), env);
            return sizes;
        }
        // Spacers come last: views take what they need first and spacers share the rest, so a
        // text beside a spacer is not cut at half the width. Spacers' minimum lengths are kept.
        QList<std::pair<double, qsizetype>> order;
        QList<qsizetype> spacers;
        double reserved = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const double least = along(m_children[i].sizeThatFits(make(0, offeredAcross), env));
            if (m_children[i].node()->isSpacer()) {
                spacers.append(i);
                reserved += least;
                continue;
            }
            const double most = along(m_children[i].sizeThatFits(make(huge, offeredAcross), env));
            order.append({ most - least, i });
        }
        std::stable_sort(
            order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype index : spacers)
            order.append({ 0, index });
        double remaining = std::max(0.0, along(proposal) - m_totalSpacing - reserved);
        qsizetype left = count - spacers.size();
        bool sharingAmongSpacers = false;
        for (const auto& [flexibility, index] : order) {
            if (!sharingAmongSpacers && m_children[index].node()->isSpacer()) {
                sharingAmongSpacers = true;
                // The views are placed: give the spacers back their reserve and share what is left.
                remaining += reserved;
                left = spacers.size();
            }
            const double share = std::max(0.0, remaining / double(std::max<qsizetype>(left, 1)));
            sizes[index] = m_children[index].sizeThatFits(make(share, offeredAcross), env);
            remaining -= along(sizes[index]);
            --left;
        }
        return sizes;
    }

    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        const auto sizes = layout(proposal, environment);
        if (sizes.isEmpty())
            return { 0, 0 };
        double total = m_totalSpacing;
        double thickest = 0;
        for (const auto& size : sizes) {
            total += along(size);
            thickest = std::max(thickest, across(size));
        }
        return make(total, thickest);
    }

    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const auto env = childEnvironment(environment);
        const auto sizes = layout(rect.size(), environment);
        double position = m_horizontal ? rect.left() : rect.top();
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            const QSizeF size = sizes[i];
            QRectF slot;
            if (m_horizontal) {
                WKAlignment alignment { HorizontalAlignment::Leading, VerticalAlignment(m_alignment) };
                slot = place(QRectF(position, rect.top(), size.width(), rect.height()), size, alignment,
                    Qt::LeftToRight);
                if (environment.layoutDirection == Qt::RightToLeft)
                    slot.moveLeft(rect.left() + rect.right() - slot.right());
            } else {
                WKAlignment alignment { HorizontalAlignment(m_alignment), VerticalAlignment::Top };
                slot = place(QRectF(rect.left(), position, rect.width(), size.height()), size, alignment,
                    environment.layoutDirection);
            }
            m_children[i].draw(painter, slot, env);
            position += along(size) + (i < m_spacings.size() ? m_spacings[i] : 0.0);
        }
    }

    void collectTexts(QStringList& texts, QSizeF size) const override
    {
        for (const auto& child : m_children)
            child.node()->collectTexts(texts, size);
    }

private:
    bool m_horizontal;
    QList<WKView> m_children;
    int m_alignment;
    QList<double> m_spacings;
    double m_totalSpacing = 0;
};

class ZStackNode final : public WKNode {
public:
    ZStackNode(QList<WKView> children, WKAlignment alignment)
        : m_children(std::move(children))
        , m_alignment(alignment)
    {
    }
    static ViewEnvironment childEnvironment(ViewEnvironment environment)
    {
        environment.stackAxis = ViewEnvironment::StackAxis::None;
        return environment;
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        QSizeF result(0, 0);
        for (const auto& child : m_children)
            result = result.expandedTo(child.sizeThatFits(proposal, childEnvironment(environment)));
        return result;
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const auto env = childEnvironment(environment);
        for (const auto& child : m_children)
            child.draw(painter,
                place(rect, child.sizeThatFits(rect.size(), env), m_alignment, environment.layoutDirection),
                env);
    }

    void collectTexts(QStringList& texts, QSizeF size) const override
    {
        for (const auto& child : m_children)
            child.node()->collectTexts(texts, size);
    }

private:
    QList<WKView> m_children;
    WKAlignment m_alignment;
};

class ShapeNode final : public WKNode {
public:
    enum class Shape { Rectangle, Circle, RoundedRectangle };
    ShapeNode(Shape shape, ViewColor color, double radius = 0)
        : m_shape(shape)
        , m_color(color)
        , m_radius(radius)
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment&) const override
    {
        // Shapes have no size of their own; asked for an ideal they answer a token one.
        return { isFinite(proposal.width()) ? std::max(0.0, proposal.width()) : 10.0,
            isFinite(proposal.height()) ? std::max(0.0, proposal.height()) : 10.0 };
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const QColor color = m_color.resolve(environment.colorScheme);
        if (color.alpha() == 0 || rect.isEmpty())
            return;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        switch (m_shape) {
        case Shape::Rectangle:
            if (!fillWholePixelsInBands(painter, rect, color))
                painter.drawRect(rect);
            break;
        case Shape::Circle: {
            const double side = std::min(rect.width(), rect.height());
            painter.drawEllipse(
                QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
            break;
        }
        case Shape::RoundedRectangle:
            painter.drawPath(WKView::continuousRoundedRect(rect, m_radius));
            break;
        }
        painter.restore();
    }

private:
    Shape m_shape;
    ViewColor m_color;
    double m_radius;
};

class GeometryReaderNode final : public WKNode {
public:
    explicit GeometryReaderNode(std::function<WKView(QSizeF)> content)
        : m_content(std::move(content))
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment&) const override
    {
        return { isFinite(proposal.width()) ? std::max(0.0, proposal.width()) : 10.0,
            isFinite(proposal.height()) ? std::max(0.0, proposal.height()) : 10.0 };
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        ViewEnvironment env = environment;
        env.stackAxis = ViewEnvironment::StackAxis::None;
        const WKView content = m_content(rect.size());
        content.draw(painter,
            place(
                rect, content.sizeThatFits(rect.size(), env), WKAlignment::topLeading(), env.layoutDirection),
            env);
    }

    void collectTexts(QStringList& texts, QSizeF size) const override
    {
        m_content(size).node()->collectTexts(texts, size);
    }

private:
    std::function<WKView(QSizeF)> m_content;
};

// A node wrapping one child; the default passes everything through.
class ModifierNode : public WKNode {
public:
    explicit ModifierNode(WKView child)
        : m_child(std::move(child))
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        return m_child.sizeThatFits(proposal, environment);
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        m_child.draw(painter, rect, environment);
    }
    void collectTexts(QStringList& texts, QSizeF size) const override
    {
        m_child.node()->collectTexts(texts, size);
    }

protected:
    WKView m_child;
};

class FrameNode final : public ModifierNode {
public:
    FrameNode(WKView child, std::optional<double> width, std::optional<double> height, WKAlignment alignment)
        : ModifierNode(std::move(child))
        , m_width(width)
        , m_height(height)
        , m_alignment(alignment)
    {
        if (m_width)
            m_width = std::max(0.0, *m_width);
        if (m_height)
            m_height = std::max(0.0, *m_height);
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        if (m_width && m_height)
            return { *m_width, *m_height };
        const QSizeF child = m_child.sizeThatFits(childProposal(proposal), environment);
        return { m_width.value_or(child.width()), m_height.value_or(child.height()) };
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const QSizeF child = m_child.sizeThatFits(childProposal(rect.size()), environment);
        m_child.draw(painter, place(rect, child, m_alignment, environment.layoutDirection), environment);
    }

private:
    QSizeF childProposal(QSizeF proposal) const
    {
        return { m_width.value_or(proposal.width()), m_height.value_or(proposal.height()) };
    }
    std::optional<double> m_width;
    std::optional<double> m_height;
    WKAlignment m_alignment;
};

class FillNode final : public ModifierNode {
public:
    FillNode(WKView child, WKAlignment alignment)
        : ModifierNode(std::move(child))
        , m_alignment(alignment)
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        const QSizeF child = m_child.sizeThatFits(proposal, environment);
        return { isFinite(proposal.width()) ? std::max(0.0, proposal.width()) : child.width(),
            isFinite(proposal.height()) ? std::max(0.0, proposal.height()) : child.height() };
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const QSizeF child = m_child.sizeThatFits(rect.size(), environment);
        m_child.draw(painter, place(rect, child, m_alignment, environment.layoutDirection), environment);
    }

private:
    WKAlignment m_alignment;
};

class PaddingNode final : public ModifierNode {
public:
    PaddingNode(WKView child, WKInsets insets)
        : ModifierNode(std::move(child))
        , m_insets(insets)
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        const double horizontal = m_insets.leading + m_insets.trailing;
        const double vertical = m_insets.top + m_insets.bottom;
        const QSizeF inner(
            std::max(0.0, proposal.width() - horizontal), std::max(0.0, proposal.height() - vertical));
        const QSizeF child = m_child.sizeThatFits(inner, environment);
        return { child.width() + horizontal, child.height() + vertical };
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        const bool rtl = environment.layoutDirection == Qt::RightToLeft;
        const double left = rtl ? m_insets.trailing : m_insets.leading;
        const double right = rtl ? m_insets.leading : m_insets.trailing;
        m_child.draw(painter, rect.adjusted(left, m_insets.top, -right, -m_insets.bottom), environment);
    }

private:
    WKInsets m_insets;
};

class LayeredNode final : public ModifierNode {
public:
    LayeredNode(WKView child, WKView layer, bool behind)
        : ModifierNode(std::move(child))
        , m_layer(std::move(layer))
        , m_behind(behind)
    {
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        ViewEnvironment layerEnvironment = environment;
        layerEnvironment.stackAxis = ViewEnvironment::StackAxis::None;
        if (m_behind)
            m_layer.draw(painter, rect, layerEnvironment);
        m_child.draw(painter, rect, environment);
        if (!m_behind)
            m_layer.draw(painter, rect, layerEnvironment);
    }

    void collectTexts(QStringList& texts, QSizeF size) const override
    {
        if (m_behind)
            m_layer.node()->collectTexts(texts, size);
        m_child.node()->collectTexts(texts, size);
        if (!m_behind)
            m_layer.node()->collectTexts(texts, size);
    }

private:
    WKView m_layer;
    bool m_behind;
};

// Composition only touches what a fill covers, so the outside of the shape is what gets erased,
// its soft edge leaving partial coverage.
QPainterPath outsideRounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect.adjusted(-2, -2, 2, 2));
    path.addPath(WKView::continuousRoundedRect(rect, radius));
    return path;
}

// What lies outside the shape, as alpha in the image's own pixels (device pixel ratio 1): the
// shapes of a few widgets' plates and tiles, drawn again each minute.
const QImage& outsideRoundedMask(
    QSize size, double ratio, const QTransform& transform, const QRectF& rect, double radius)
{
    using Key = std::tuple<int, int, double, double, double, double, double, double, double, double, double,
        double>;
    static std::map<Key, QImage> masks;
    const Key key { size.width(), size.height(), ratio, transform.m11(), transform.m22(), transform.dx(),
        transform.dy(), rect.x(), rect.y(), rect.width(), rect.height(), radius };
    if (const auto found = masks.find(key); found != masks.end())
        return found->second;
    if (masks.size() >= 32)
        masks.clear();
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    mask.setDevicePixelRatio(ratio);
    {
        QPainter painter(&mask);
        painter.setWorldTransform(transform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outsideRounded(rect, radius), Qt::black);
    }
    mask.setDevicePixelRatio(1); // laid on the image pixel for pixel
    return masks.emplace(key, std::move(mask)).first->second;
}

// Where a rounded shape's outside can lie in an image of `size` that the shape fills: within
// `band` pixels of each corner, or in the outermost pixels along the edges between them.
QList<QRect> outsideRoundedAreas(QSize size, int band)
{
    const int w = size.width();
    const int h = size.height();
    if (2 * band >= h || 2 * band >= w)
        return { QRect(QPoint(0, 0), size) };
    constexpr int edge = 3;
    return { QRect(0, 0, band, band), QRect(w - band, 0, band, band), QRect(0, h - band, band, band),
        QRect(w - band, h - band, band, band), QRect(band, 0, w - 2 * band, edge),
        QRect(band, h - edge, w - 2 * band, edge), QRect(0, band, edge, h - 2 * band),
        QRect(w - edge, band, edge, h - 2 * band) };
}

// The reach, in device pixels, of a rounded shape's outside from the corners of its bounds: the
// corner's curve and the two points around the shape.
int outsideRoundedBand(double ratio, const QTransform& transform, double radius)
{
    const double deviceScale = ratio * std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    return int(std::ceil((WKView::continuousCornerReach(radius) + 2) * deviceScale)) + 2;
}

// Erases what lies outside the rounded shape from the image. The outside of a tall shape is a fill
// Qt would share out to its thread pool, so it is drawn once into a kept mask (the same coverage
// the fill would give) and erased from the image's edges in bands.
void eraseOutsideRounded(QImage& image, const QTransform& transform, const QRectF& rect, double radius)
{
    const double ratio = image.devicePixelRatio();
    if (transform.type() > QTransform::TxScale) {
        QPainter painter(&image);
        painter.setWorldTransform(transform);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outsideRounded(rect, radius), Qt::black);
        return;
    }
    const QImage& mask = outsideRoundedMask(image.size(), ratio, transform, rect, radius);
    // Pixel for pixel: the image is painted in its own pixels for the while.
    image.setDevicePixelRatio(1);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        for (const QRect& area :
            outsideRoundedAreas(image.size(), outsideRoundedBand(ratio, transform, radius)))
            for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
                const QRect piece(area.left(), y, area.width(), std::min(kBandRows, area.bottom() + 1 - y));
                painter.drawImage(piece.topLeft(), mask, piece);
            }
    }
    image.setDevicePixelRatio(ratio);
}

// a * (255 - t) + b * t, over 255, in each channel.
QRgb mixed(QRgb a, QRgb b, uint t)
{
    QRgb result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint v = ((a >> shift) & 0xff) * (255 - t) + ((b >> shift) & 0xff) * t + 128;
        result |= ((v + (v >> 8)) >> 8) << shift;
    }
    return result;
}

// Where the outside's coverage `mask` (laid at `origin`) is partial or whole, puts back what the
// image held before the content was drawn: drawn * (1 - coverage) + before * coverage, which is
// the content masked and then laid over what was there.
void restoreOutside(QImage& image, QPoint origin, const QImage& mask, const QRect& area, const QImage& before)
{
    for (int y = 0; y < area.height(); ++y) {
        auto* row
            = reinterpret_cast<QRgb*>(image.scanLine(origin.y() + area.top() + y)) + origin.x() + area.left();
        const auto* kept = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* cover = reinterpret_cast<const QRgb*>(mask.constScanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const uint outside = qAlpha(cover[x]);
            if (outside == 0)
                continue;
            if (outside == 255) {
                row[x] = kept[x];
                continue;
            }
            row[x] = mixed(row[x], kept[x], outside);
        }
    }
}

class ClipNode final : public ModifierNode {
public:
    ClipNode(WKView child, double radius)
        : ModifierNode(std::move(child))
        , m_radius(radius)
    {
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        // QPainter's clip is not antialiased: the content is clipped to the shape's bounds and the
        // outside of its rounded edges masked with soft edges afterwards.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QTransform world = painter.worldTransform();
        const QRect pixels = (world * QTransform::fromScale(ratio, ratio)).mapRect(rect).toAlignedRect();
        if (pixels.isEmpty())
            return;
        // The content's place in the picture's pixels, counted from the shape's bounds.
        const QTransform inBounds
            = world * QTransform::fromTranslate(-pixels.x() / ratio, -pixels.y() / ratio);
        if (!drawInPlace(painter, rect, environment, ratio, pixels, inBounds))
            drawInLayer(painter, rect, environment, ratio, pixels, inBounds);
    }

private:
    // Straight into the picture below, which keeps what its edges covered to mask them afterwards:
    // no layer to fill and lay over it. The content's plain layering over what lies below is the
    // layer's, so this is for a painter at full opacity over a picture held in memory.
    bool drawInPlace(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment, double ratio,
        const QRect& pixels, const QTransform& inBounds) const
    {
        const QTransform world = painter.worldTransform();
        QPaintDevice* device = painter.device();
        if (!device || device->devType() != QInternal::Image || painter.opacity() < 1.0
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver
            || world.type() > QTransform::TxScale || ratio != std::floor(ratio))
            return false;
        auto* image = static_cast<QImage*>(device);
        if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached()
            || !image->rect().contains(pixels))
            return false;
        const QImage& mask = outsideRoundedMask(pixels.size(), ratio, inBounds, rect, m_radius);
        const QList<QRect> areas
            = outsideRoundedAreas(pixels.size(), outsideRoundedBand(ratio, inBounds, m_radius));
        QList<QImage> before;
        for (const QRect& area : areas)
            before.append(image->copy(area.translated(pixels.topLeft())));
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.setClipRect(
            QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio), Qt::IntersectClip);
        painter.setWorldTransform(world);
        m_child.draw(painter, rect, environment);
        painter.restore();
        for (qsizetype i = 0; i < areas.size(); ++i)
            restoreOutside(*image, pixels.topLeft(), mask, areas[i], before[i]);
        return true;
    }

    void drawInLayer(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment, double ratio,
        const QRect& pixels, const QTransform& inBounds) const
    {
        QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        layer.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        layer.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        layer.setDevicePixelRatio(ratio);
        {
            QPainter layerPainter(&layer);
            layerPainter.setRenderHints(painter.renderHints());
            layerPainter.setWorldTransform(inBounds);
            m_child.draw(layerPainter, rect, environment);
        }
        eraseOutsideRounded(layer, inBounds, rect, m_radius);
        painter.save();
        painter.setWorldTransform(QTransform());
        if (ratio == std::floor(ratio)) {
            // In bands, as the erase: each stays on this thread.
            for (int y = 0; y < layer.height(); y += kBandRows)
                painter.drawImage(QPointF(pixels.x() / ratio, (pixels.y() + y) / ratio), layer,
                    QRectF(0, y, layer.width(), std::min(kBandRows, layer.height() - y)));
        } else {
            painter.drawImage(QPointF(pixels.x() / ratio, pixels.y() / ratio), layer);
        }
        painter.restore();
    }

    double m_radius;
};

class HiddenNode final : public ModifierNode {
public:
    using ModifierNode::ModifierNode;
    void draw(QPainter&, const QRectF&, const ViewEnvironment&) const override { }
    void collectTexts(QStringList&, QSizeF) const override { }
};

class OffsetNode final : public ModifierNode {
public:
    OffsetNode(WKView child, QPointF offset)
        : ModifierNode(std::move(child))
        , m_offset(offset)
    {
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        m_child.draw(painter, rect.translated(m_offset), environment);
    }

private:
    QPointF m_offset;
};

class OpacityNode final : public ModifierNode {
public:
    OpacityNode(WKView child, double opacity)
        : ModifierNode(std::move(child))
        , m_opacity(std::clamp(opacity, 0.0, 1.0))
    {
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        if (m_opacity <= 0)
            return;
        painter.save();
        painter.setOpacity(painter.opacity() * m_opacity);
        m_child.draw(painter, rect, environment);
        painter.restore();
    }

private:
    double m_opacity;
};

class EnvironmentNode final : public ModifierNode {
public:
    EnvironmentNode(WKView child, std::function<void(ViewEnvironment&)> change)
        : ModifierNode(std::move(child))
        , m_change(std::move(change))
    {
    }
    QSizeF sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const override
    {
        return m_child.sizeThatFits(proposal, changed(environment));
    }
    void draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const override
    {
        m_child.draw(painter, rect, changed(environment));
    }

private:
    ViewEnvironment changed(ViewEnvironment environment) const
    {
        m_change(environment);
        return environment;
    }
    std::function<void(ViewEnvironment&)> m_change;
};

} // namespace

WKView::WKView()
    : m_node(std::make_shared<EmptyNode>())
{
}

WKView::WKView(std::shared_ptr<const WKNode> node)
    : m_node(node ? std::move(node) : std::make_shared<EmptyNode>())
{
}

WKView WKView::text(const QString& text, WKFont font)
{
    return WKView(std::make_shared<TextNode>(text, font));
}

WKView WKView::spacer(double minLength)
{
    return WKView(std::make_shared<SpacerNode>(minLength));
}

WKView WKView::hstack(QList<WKView> children, VerticalAlignment alignment, std::optional<double> spacing)
{
    return WKView(std::make_shared<StackNode>(true, std::move(children), int(alignment), spacing));
}

WKView WKView::vstack(QList<WKView> children, HorizontalAlignment alignment, std::optional<double> spacing)
{
    return WKView(std::make_shared<StackNode>(false, std::move(children), int(alignment), spacing));
}

WKView WKView::zstack(QList<WKView> children, WKAlignment alignment)
{
    return WKView(std::make_shared<ZStackNode>(std::move(children), alignment));
}

WKView WKView::rectangle(ViewColor color)
{
    return WKView(std::make_shared<ShapeNode>(ShapeNode::Shape::Rectangle, color));
}

WKView WKView::circle(ViewColor color)
{
    return WKView(std::make_shared<ShapeNode>(ShapeNode::Shape::Circle, color));
}

WKView WKView::roundedRectangle(double radius, ViewColor color)
{
    return WKView(std::make_shared<ShapeNode>(ShapeNode::Shape::RoundedRectangle, color, radius));
}

WKView WKView::geometryReader(std::function<WKView(QSizeF)> content)
{
    return WKView(std::make_shared<GeometryReaderNode>(std::move(content)));
}

WKView WKView::frame(std::optional<double> width, std::optional<double> height, WKAlignment alignment) const
{
    return WKView(std::make_shared<FrameNode>(*this, width, height, alignment));
}

WKView WKView::fill(WKAlignment alignment) const
{
    return WKView(std::make_shared<FillNode>(*this, alignment));
}

WKView WKView::padding(WKInsets insets) const
{
    return WKView(std::make_shared<PaddingNode>(*this, insets));
}

WKView WKView::background(const WKView& background) const
{
    return WKView(std::make_shared<LayeredNode>(*this, background, true));
}

WKView WKView::overlay(const WKView& overlay) const
{
    return WKView(std::make_shared<LayeredNode>(*this, overlay, false));
}

WKView WKView::clipRoundedRectangle(double radius) const
{
    return WKView(std::make_shared<ClipNode>(*this, radius));
}

WKView WKView::hidden(bool hide) const
{
    return hide ? WKView(std::make_shared<HiddenNode>(*this)) : *this;
}

WKView WKView::offset(double x, double y) const
{
    return WKView(std::make_shared<OffsetNode>(*this, QPointF(x, y)));
}

WKView WKView::opacity(double opacity) const
{
    return WKView(std::make_shared<OpacityNode>(*this, opacity));
}

WKView WKView::foregroundColor(ViewColor color) const
{
    return WKView(
        std::make_shared<EnvironmentNode>(*this, [color](ViewEnvironment& env) { env.foreground = color; }));
}

WKView WKView::colorScheme(ColorScheme scheme) const
{
    return WKView(std::make_shared<EnvironmentNode>(
        *this, [scheme](ViewEnvironment& env) { env.colorScheme = scheme; }));
}

WKView WKView::lineLimit(int lines) const
{
    return WKView(
        std::make_shared<EnvironmentNode>(*this, [lines](ViewEnvironment& env) { env.lineLimit = lines; }));
}

WKView WKView::minimumScaleFactor(double factor) const
{
    return WKView(std::make_shared<EnvironmentNode>(
        *this, [factor](ViewEnvironment& env) { env.minimumScaleFactor = factor; }));
}

bool WKView::isEmpty() const
{
    return m_node->isEmpty();
}

QSizeF WKView::sizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const
{
    return m_node->cachedSizeThatFits(proposal, environment);
}

QSizeF WKNode::cachedSizeThatFits(QSizeF proposal, const ViewEnvironment& environment) const
{
    // Only what can change a size is part of the key: colours and direction are not.
    for (int i = 0; i < m_measuredCount; ++i) {
        const Measured& m = m_measured[i];
        if (m.proposal == proposal && m.axis == environment.stackAxis && m.lineLimit == environment.lineLimit
            && m.minimumScaleFactor == environment.minimumScaleFactor)
            return m.size;
    }
    const QSizeF size = sizeThatFits(proposal, environment);
    m_measured[m_nextSlot]
        = { proposal, environment.stackAxis, environment.lineLimit, environment.minimumScaleFactor, size };
    m_nextSlot = (m_nextSlot + 1) % 4;
    m_measuredCount = std::min(m_measuredCount + 1, 4);
    return size;
}

void WKView::draw(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const
{
    m_node->draw(painter, rect, environment);
}

QImage WKView::render(QSizeF size, const ViewEnvironment& environment, double scale) const
{
    const QSize pixels = (size * scale).toSize();
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), size), environment);
    return image;
}

QStringList WKView::texts(QSizeF size) const
{
    QStringList texts;
    if (m_node)
        m_node->collectTexts(texts, size);
    return texts;
}

void WKView::eraseOutsideRoundedRect(
    QImage& image, const QTransform& transform, const QRectF& rect, double radius)
{
    eraseOutsideRounded(image, transform, rect, radius);
}

QPainterPath WKView::continuousRoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double limit = std::min(rect.width(), rect.height()) / 2;
    // A continuous corner starts its bend earlier than a circular one (about 1.28 radii from
    // the corner) and eases into it, so the curvature has no jump where edge meets corner.
    const double reach = std::min(limit, continuousCornerReach(std::max(0.0, radius)));
    const double handle = reach * 0.18;
    if (reach <= 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - handle, t, r, t + handle, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - handle, r - handle, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + handle, b, l, b - handle, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + handle, l + handle, t, l + reach, t);
    path.closeSubpath();
    return path;
}

} // namespace platform
