#include "platform/ui/Layer.h"

#include "platform/ui/View.h"

#include <QPaintDevice>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {
// One pass of a box blur over rows (horizontal) or columns of a premultiplied image.
void boxBlur(QImage& image, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<quint32> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> quint32& {
            return horizontal ? reinterpret_cast<quint32*>(image.scanLine(l))[i]
                              : reinterpret_cast<quint32*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = pixel(i);
        int sum[4] = { 0, 0, 0, 0 };
        auto accumulate = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const quint32 p = line[static_cast<size_t>(i)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * static_cast<int>((p >> (8 * c)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i)
            accumulate(i, 1);
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= static_cast<quint32>(std::min(255, sum[c] / window)) << (8 * c);
            pixel(i) = out;
            accumulate(i - radius, -1);
            accumulate(i + radius + 1, 1);
        }
    }
}

// Three box passes come close to a Gaussian blur with a standard deviation of about half the radius.
void blur(QImage& image, double radius)
{
    const int box = std::max(0, static_cast<int>(std::lround(radius / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, box, true);
        boxBlur(image, box, false);
    }
}

double deviceRatio(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

double deviceScale(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    const double transformScale = std::sqrt(std::fabs(t.determinant()));
    return std::max(0.25, transformScale * deviceRatio(painter));
}

// Where a painter puts an image kept in device pixels: its transform to device pixels, split into
// a whole-pixel offset and the rest (scale, turn and sub-pixel offset) the image is drawn with.
struct DevicePlacement {
    double ratio;
    QTransform device;
    QPointF whole;
    QTransform linear;
};

DevicePlacement devicePlacement(const QTransform& world, double ratio)
{
    const QTransform device = world * QTransform::fromScale(ratio, ratio);
    const QPointF whole(std::floor(device.dx()), std::floor(device.dy()));
    return { ratio, device, whole,
        QTransform(device.m11(), device.m12(), device.m21(), device.m22(), device.dx() - whole.x(),
            device.dy() - whole.y()) };
}

DevicePlacement devicePlacement(const QPainter& painter)
{
    return devicePlacement(painter.worldTransform(), deviceRatio(painter));
}

// Copies an image kept in device pixels to `at`, with a painter that draws in device pixels; only
// the part that lies within `within`, when that is given.
void copyDevicePixels(
    QPainter& painter, const QPointF& at, const QImage& image, const QRectF& within = QRectF())
{
    if (within.isNull()) {
        painter.drawImage(at, image);
        return;
    }
    const QRectF part = QRectF(at, QSizeF(image.size())) & within;
    if (!part.isEmpty())
        painter.drawImage(part, image, part.translated(-at));
}

// Shows an image kept in device pixels at `at` (device pixels): a plain copy; only the part that
// lies within `within` (device pixels), when that is given.
void drawInDevicePixels(
    QPainter& painter, double ratio, const QPointF& at, const QImage& image, const QRectF& within = QRectF())
{
    if (!within.isNull() && !QRectF(at, QSizeF(image.size())).intersects(within))
        return;
    const QTransform saved = painter.worldTransform();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    copyDevicePixels(painter, at, image, within);
    painter.setWorldTransform(saved);
}

// What a paint exposes, in device pixels (as drawInDevicePixels places images); null for a paint
// of everything.
QRectF exposedInDevicePixels(const QRegion* region, double ratio)
{
    if (!region)
        return QRectF();
    const QRect bounds = region->boundingRect();
    return QRectF(QPointF(bounds.topLeft()) * ratio, QSizeF(bounds.size()) * ratio);
}

// A placement in steps of 1/65536 (of a pixel, or of the scale): placements that differ by less
// than that, such as the same turn about centres at different whole-pixel places, share a picture.
using PlacementKey = std::array<qint64, 6>;
PlacementKey placementKey(const QTransform& linear)
{
    // Rounded half away from zero without a call into the maths library: this runs for every
    // picture asked of the pool.
    const auto step = [](double v) {
        v *= 65536.0;
        return static_cast<qint64>(v + std::copysign(0.5, v));
    };
    return { step(linear.m11()), step(linear.m12()), step(linear.m21()), step(linear.m22()), step(linear.dx()),
        step(linear.dy()) };
}

// The pictures of layers that describe their drawing, shared between them: one for each drawing,
// placement and border choice, the least recently shown dropped first once they hold more than
// `budget` bytes.
class SharedPictures {
public:
    struct Picture {
        QByteArray drawing;
        PlacementKey placement;
        bool border = false;
        QImage image;
        QPoint origin;
        quint64 lastShown = 0;
        Layer::PaintedRows painted;
    };
    static SharedPictures& instance()
    {
        static auto* pool = new SharedPictures;
        return *pool;
    }
    static size_t hash(size_t drawingHash, const PlacementKey& placement, bool border)
    {
        return qHashMulti(drawingHash, placement[0], placement[1], placement[2], placement[3], placement[4],
            placement[5], border);
    }
    // A layer's description that matches a picture's takes that picture's copy, which the
    // pictures of its other placements share: its later questions are answered without reading
    // the two descriptions through.
    Picture* find(size_t hash, QByteArray& drawing, const PlacementKey& placement, bool border)
    {
        auto [from, to] = m_pictures.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            Picture& p = it->second;
            if (p.placement != placement || p.border != border)
                continue;
            const bool same
                = p.drawing.constData() == drawing.constData() && p.drawing.size() == drawing.size();
            if (same || p.drawing == drawing) {
                if (!same)
                    drawing = p.drawing;
                p.lastShown = ++m_clock;
                return &p;
            }
        }
        return nullptr;
    }
    Picture& insert(size_t hash, Picture picture)
    {
        const qsizetype bytes = picture.image.sizeInBytes();
        while (!m_pictures.empty() && m_bytes + bytes > budget) {
            auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(),
                [](const auto& a, const auto& b) { return a.second.lastShown < b.second.lastShown; });
            m_bytes -= oldest->second.image.sizeInBytes();
            m_pictures.erase(oldest);
        }
        m_bytes += bytes;
        picture.lastShown = ++m_clock;
        return m_pictures.emplace(hash, std::move(picture))->second;
    }

private:
    // Enough for every angle of the three hands of a few clock sizes.
    static constexpr qsizetype budget = 1 << 20;
    std::unordered_multimap<size_t, Picture> m_pictures;
    qsizetype m_bytes = 0;
    quint64 m_clock = 0;
};
} // namespace

Layer::Layer(QObject* parent)
    : QObject(parent)
{
}

Layer::~Layer()
{
    removeAllAnimations();
    if (m_superlayer) {
        changed();
        Layer* superlayer = std::exchange(m_superlayer, nullptr);
        auto& siblings = superlayer->m_sublayers;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        superlayer->orderChanged();
    }
    for (Layer* sublayer : m_sublayers)
        sublayer->m_superlayer = nullptr; // deleted as QObject children right after
    if (m_mask)
        m_mask->m_superlayer = nullptr;
}

void Layer::setBounds(const QRectF& bounds)
{
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    m_placementValid = false;
    contentChanged();
}

void Layer::setPosition(const QPointF& position)
{
    if (position == m_position)
        return;
    m_position = position;
    m_placementValid = false;
    changed();
}

void Layer::setAnchorPoint(const QPointF& anchorPoint)
{
    if (anchorPoint == m_anchorPoint)
        return;
    m_anchorPoint = anchorPoint;
    m_placementValid = false;
    changed();
}

QRectF Layer::frame() const
{
    QTransform t;
    t.translate(m_position.x(), m_position.y());
    t = m_transform * t;
    QTransform anchor;
    anchor.translate(-m_anchorPoint.x() * m_bounds.width() - m_bounds.x(),
        -m_anchorPoint.y() * m_bounds.height() - m_bounds.y());
    return (anchor * t).mapRect(m_bounds);
}

void Layer::setFrame(const QRectF& frame)
{
    setBounds(QRectF(m_bounds.topLeft(), frame.size()));
    setPosition(QPointF(
        frame.x() + m_anchorPoint.x() * frame.width(), frame.y() + m_anchorPoint.y() * frame.height()));
}

void Layer::setTransform(const QTransform& transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    m_placementValid = false;
    changed();
}

void Layer::setRotation(double radians)
{
    m_rotation = radians;
    QTransform t;
    t.rotateRadians(radians);
    setTransform(t);
}

void Layer::setGeometryFlipped(bool flipped)
{
    if (flipped == m_geometryFlipped)
        return;
    m_geometryFlipped = flipped;
    changed();
}

void Layer::setZPosition(double z)
{
    if (z == m_zPosition)
        return;
    m_zPosition = z;
    if (m_superlayer)
        m_superlayer->orderChanged();
    changed();
}

void Layer::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    changed();
}

void Layer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    changed();
}

void Layer::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    shadowChanged();
}

void Layer::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    shadowChanged();
}

void Layer::setBorderWidth(double width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    contentChanged();
}

void Layer::setBorderColor(const QColor& color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    contentChanged();
}

void Layer::setMasksToBounds(bool masks)
{
    if (masks == m_masksToBounds)
        return;
    m_masksToBounds = masks;
    changed();
}

void Layer::setShadowColor(const QColor& color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    shadowChanged();
}

void Layer::setShadowOpacity(double opacity)
{
    if (opacity == m_shadowOpacity)
        return;
    m_shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    shadowChanged();
}

void Layer::setShadowRadius(double radius)
{
    if (radius == m_shadowRadius)
        return;
    m_shadowRadius = std::max(0.0, radius);
    shadowChanged();
}

void Layer::setShadowOffset(const QPointF& offset)
{
    if (offset == m_shadowOffset)
        return;
    changed(); // the old shadow's place
    m_shadowOffset = offset;
    changed();
}

void Layer::setShadowPath(const QPainterPath& path)
{
    m_shadowPath = path;
    shadowChanged();
}

void Layer::setMask(Layer* mask)
{
    if (mask == m_mask)
        return;
    changed();
    if (m_mask && m_mask->parent() == this)
        delete m_mask;
    m_mask = mask;
    m_maskCacheValid = false;
    if (mask) {
        mask->removeFromSuperlayer();
        mask->setParent(this);
        mask->m_superlayer = nullptr;
        mask->m_hostView = nullptr;
    }
    changed();
}

void Layer::addSublayer(Layer* layer)
{
    insertSublayer(layer, static_cast<int>(m_sublayers.size()));
}

void Layer::insertSublayer(Layer* layer, int index)
{
    if (!layer || layer == this)
        return;
    if (layer->m_superlayer)
        layer->removeFromSuperlayer();
    index = std::clamp(index, 0, static_cast<int>(m_sublayers.size()));
    m_sublayers.insert(m_sublayers.begin() + index, layer);
    layer->m_superlayer = this;
    layer->setParent(this);
    orderChanged();
    layer->changed();
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    changed();
    Layer* superlayer = m_superlayer;
    auto& siblings = superlayer->m_sublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_superlayer = nullptr;
    setParent(nullptr);
    superlayer->orderChanged();
}

void Layer::orderChanged()
{
    m_stillValid = false;
    // Dropped from the kept order at once, so that a paint in progress never meets a removed layer.
    m_drawOrderValid = false;
    m_drawOrder.erase(std::remove_if(m_drawOrder.begin(), m_drawOrder.end(),
                          [this](Layer* l) { return l->m_superlayer != this; }),
        m_drawOrder.end());
}

const std::vector<Layer*>& Layer::drawOrder()
{
    if (!m_drawOrderValid) {
        m_drawOrder = m_sublayers;
        std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
            [](const Layer* a, const Layer* b) { return a->m_zPosition < b->m_zPosition; });
        m_drawOrderValid = true;
    }
    return m_drawOrder;
}

Layer* Layer::maskedLayer() const
{
    // A mask belongs to the layer it masks (its QObject parent).
    auto* masked = qobject_cast<Layer*>(parent());
    return (masked && masked->m_mask == this) ? masked : nullptr;
}

View* Layer::hostView() const
{
    for (const Layer* l = this; l; l = l->m_superlayer ? l->m_superlayer : l->maskedLayer()) {
        if (l->m_hostView)
            return static_cast<View*>(l->m_hostView.data());
    }
    return nullptr;
}

const QTransform& Layer::placement() const
{
    if (!m_placementValid) {
        QTransform t;
        t.translate(m_position.x(), m_position.y());
        if (!m_transform.isIdentity())
            t = m_transform * t;
        t.translate(-m_anchorPoint.x() * m_bounds.width() - m_bounds.x(),
            -m_anchorPoint.y() * m_bounds.height() - m_bounds.y());
        m_placement = t;
        m_placementValid = true;
    }
    return m_placement;
}

QTransform Layer::sublayerTransform() const
{
    QTransform t;
    if (m_geometryFlipped) {
        t.translate(0, 2 * m_bounds.y() + m_bounds.height());
        t.scale(1, -1);
    }
    return t;
}

QTransform Layer::hostTransform(View** host) const
{
    // From the layer's own coordinates up through every superlayer (or masked layer) to the
    // hosting view's widget, the same steps the paint takes on its way down.
    QTransform t = placement();
    const Layer* l = this;
    while (!l->m_hostView) {
        if (l->m_superlayer) {
            l = l->m_superlayer;
            t = t * l->sublayerTransform() * l->placement();
        } else if (Layer* masked = l->maskedLayer()) {
            l = masked;
            t = t * l->placement();
        } else {
            *host = nullptr;
            return t;
        }
    }
    auto* view = static_cast<View*>(l->m_hostView.data());
    *host = view;
    return t * view->layerTransform();
}

QRectF Layer::ownDrawnRect() const
{
    if (showsOnlyContent() && drawsContent() && !Layer::hasSilhouette() && !hasBorder())
        return contentBounds();
    QRectF r = m_bounds;
    if (drawsContent())
        r |= contentBounds();
    return r;
}

QRectF Layer::ownVisualRect() const
{
    QRectF r = ownDrawnRect();
    if (hasShadow()) {
        const QRectF shape = m_shadowPath.isEmpty() ? r : m_shadowPath.boundingRect();
        const double margin = std::ceil(m_shadowRadius * 2) + 1;
        r |= shape.adjusted(-margin, -margin, margin, margin).translated(m_shadowOffset);
    }
    return r;
}

QRectF Layer::visualRect() const
{
    QRectF r = ownVisualRect();
    if (!m_masksToBounds && !m_sublayers.empty()) {
        const QTransform inner = sublayerTransform();
        for (const Layer* sublayer : m_sublayers) {
            if (!sublayer->m_hidden)
                r |= (sublayer->placement() * inner).mapRect(sublayer->visualRect());
        }
    }
    if (m_mask)
        r &= m_mask->frame();
    return r;
}

bool Layer::isBlank() const
{
    const bool background = m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0;
    return m_sublayers.empty() && !m_mask && !background && !hasBorder() && !hasShadow() && !drawsContent();
}

QRect Layer::rectInHost() const
{
    View* host = nullptr;
    const QTransform t = hostTransform(&host);
    if (!host)
        return QRect();
    return t.mapRect(visualRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & host->rect();
}

void Layer::changed()
{
    const Layer* child = nullptr;
    bool withinMoving = false;
    // The superlayer whose pictures around its moving sublayer hold the layer, when they are the
    // only ones the change reaches and they need drawing again only in part (a minute hand's
    // step): its host may then keep what lies beneath that moving sublayer.
    const Layer* stillOwner = nullptr;
    for (Layer* l = this; l; child = l, l = l->m_superlayer) {
        if (l->m_mask)
            l->m_maskScratchValid = false;
        // The pictures around a moving sublayer hold everything of the layer but that sublayer.
        if (!child || child != l->m_movingSublayer.data()) {
            const bool inPart = l->stillChanged(child);
            if (l == m_superlayer && inPart)
                stillOwner = l;
            else if (l != this && l->m_movingSublayer)
                stillOwner = nullptr;
        } else {
            withinMoving = true;
        }
    }
    if (withinMoving)
        stillOwner = nullptr;
    if (Layer* masked = maskedLayer()) {
        masked->m_maskCacheValid = false;
        masked->changed();
        return;
    }
    View* host = nullptr;
    const QTransform t = hostTransform(&host);
    if (!host)
        return;
    // Where the layer showed at the last paint: its own note, or, when that paint skipped it
    // inside a clipped superlayer, the note of the nearest superlayer that paint reached. A layer
    // that paint showed in the pictures around a moving sublayer showed where they drew it.
    QRect now = t.mapRect(visualRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & host->rect();
    for (const Layer* l = this; l; l = l->m_superlayer) {
        if (l->m_paintedGeneration == host->paintGeneration()) {
            QRect before = l->m_paintedRect;
            if (l == m_superlayer && l->m_stillShownGeneration == l->m_paintedGeneration
                && l->m_movingSublayer.data() != this) {
                View* same = nullptr;
                before
                    = l->hostTransform(&same).mapRect(m_rectInStill).toAlignedRect().adjusted(-1, -1, 1, 1);
            }
            // A layer that moves a little (a turning hand) is repainted as one rectangle: under a
            // rectangular clip each layer beneath is copied whole rather than line by line.
            if (before.intersects(now))
                now |= before & host->rect();
            else if (!before.isEmpty())
                repaint(host, before & host->rect(), withinMoving, stillOwner);
            break;
        }
    }
    repaint(host, now, withinMoving, stillOwner);
}

void Layer::repaint(View* host, const QRect& rect, bool withinMoving, const Layer* stillOwner)
{
    // What changed within a moving sublayer (a seconds hand) lies over pictures the layers keep:
    // the host can repaint it on its own, without the views around it. Once it does, its other
    // changes (the minute hand's steps) are repainted that way too where what lies beneath is kept.
    // Any other change may change what lies beneath the moving sublayer there, but for a change
    // the pictures around the moving sublayer whose beneath the host keeps hold alone: the host
    // draws those again in part before it paints over what it keeps.
    if (!withinMoving && !(stillOwner && host->m_beneathMovingLayer.data() == stillOwner))
        host->forgetBeneathMoving(rect);
    if (withinMoving || host->repaintsPartsAlone())
        host->repaintAlone(rect);
    else
        host->update(rect);
}

bool Layer::stillChanged(const Layer* sublayer)
{
    if (!m_stillValid || !m_movingSublayer)
        return false;
    // A change of the layer itself redraws the pictures whole; so does a sublayer that now reaches
    // beyond the picture it is drawn in.
    if (!sublayer || sublayer->m_superlayer != this) {
        m_stillValid = false;
        return false;
    }
    const QRectF now = (sublayer->placement() * sublayerTransform()).mapRect(sublayer->visualRect());
    StillPicture& picture = sublayer->m_aboveInStill ? m_stillAbove : m_stillBelow;
    if (!sublayer->m_hidden && !picture.area.contains(now)) {
        m_stillValid = false;
        return false;
    }
    picture.dirty |= sublayer->m_rectInStill | now;
    return true;
}

void Layer::contentChanged()
{
    m_shadowCacheValid = false;
    m_contentCacheValid = false;
    m_drawingKeyValid = false;
    changed();
}

QByteArray Layer::ownDrawingKey() const
{
    QByteArray key;
    const auto add = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(m_bounds.x());
    add(m_bounds.y());
    add(m_bounds.width());
    add(m_bounds.height());
    add(m_backgroundColor.isValid() ? m_backgroundColor.rgba64() : QRgba64());
    add(m_cornerRadius);
    add(m_borderWidth);
    add(m_borderColor.rgba64());
    return key;
}

void Layer::setMovingSublayer(Layer* sublayer)
{
    if (m_movingSublayer.data() == sublayer)
        return;
    m_movingSublayer = sublayer;
    changed();
}

void Layer::setHostView(View* view)
{
    m_hostView = view;
}

void Layer::setNeedsDisplay()
{
    contentChanged();
}

QPointF Layer::convertFromSuperlayer(const QPointF& point) const
{
    return placement().inverted().map(point);
}

bool Layer::containsPoint(const QPointF& point) const
{
    return m_bounds.contains(point);
}

Layer* Layer::hitTest(const QPointF& point)
{
    if (m_hidden || m_opacity <= 0.0)
        return nullptr;
    const QPointF local = convertFromSuperlayer(point);
    if (m_masksToBounds && !m_bounds.contains(local))
        return nullptr;
    if (m_mask && !m_mask->frame().contains(local))
        return nullptr;
    const QPointF inner = sublayerTransform().inverted().map(local);
    const std::vector<Layer*>& order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Layer* hit = (*it)->hitTest(inner))
            return hit;
    }
    return containsPoint(local) ? this : nullptr;
}

void Layer::setDrawHandler(std::function<void(QPainter&, Layer&)> handler)
{
    m_drawHandler = std::move(handler);
    contentChanged();
}

void Layer::drawInContext(QPainter& painter)
{
    if (m_drawHandler)
        m_drawHandler(painter, *this);
}

bool Layer::drawsContent() const
{
    return static_cast<bool>(m_drawHandler);
}

QRectF Layer::contentBounds() const
{
    return m_bounds;
}

QPainterPath Layer::boundsPath() const
{
    QPainterPath path;
    if (m_cornerRadius > 0)
        path.addRoundedRect(m_bounds, m_cornerRadius, m_cornerRadius);
    else
        path.addRect(m_bounds);
    return path;
}

QPainterPath Layer::silhouette() const
{
    return boundsPath();
}

bool Layer::hasSilhouette() const
{
    return m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0;
}

void Layer::render(QPainter& painter, const std::function<void(QPainter&)>& content)
{
    renderLayer(painter, content, Exposure {});
}

void Layer::renderExposed(
    QPainter& painter, const QRegion& exposed, const std::function<void(QPainter&)>& content)
{
    View* host = hostView();
    renderLayer(painter, content, Exposure { &exposed, host ? host->paintGeneration() : 0 });
}

QRect Layer::renderLayer(
    QPainter& painter, const std::function<void(QPainter&)>& content, const Exposure& exposure)
{
    if (m_hidden || m_opacity <= 0.0)
        return QRect();
    // Only the transform and the opacity change on the way down; saving the whole painter state
    // for each of many small layers would cost more than drawing them.
    const QTransform outer = painter.worldTransform();
    const double outerOpacity = painter.opacity();
    const QTransform world = placement() * outer;
    QRect painted;
    if (exposure.region) {
        painted = world.mapRect(ownVisualRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
        // A layer whose drawing stays within its own rectangle is skipped when that is not exposed.
        if ((m_sublayers.empty() || m_masksToBounds || m_mask) && !exposure.region->intersects(painted)) {
            m_paintedRect = painted;
            m_paintedGeneration = exposure.generation;
            return painted;
        }
    }
    painter.setWorldTransform(world);
    painter.setOpacity(outerOpacity * m_opacity);
    if (m_mask)
        renderMasked(painter, content);
    else
        painted |= renderContents(painter, content, exposure);
    painter.setWorldTransform(outer);
    painter.setOpacity(outerOpacity);
    if (exposure.region) {
        m_paintedRect = painted;
        m_paintedGeneration = exposure.generation;
    }
    return painted;
}

QRect Layer::renderContents(
    QPainter& painter, const std::function<void(QPainter&)>& content, const Exposure& exposure)
{
    QRect painted;
    renderShadow(painter);
    if (m_masksToBounds) {
        painter.save();
        if (m_cornerRadius > 0)
            painter.setClipPath(boundsPath(), Qt::IntersectClip);
        else
            painter.setClipRect(m_bounds, Qt::IntersectClip);
    }
    const bool border = hasBorder();
    // The hosting view's own drawing changes without the layer knowing, so that layer is drawn
    // directly.
    const bool cached = !content && drawsFromKeptPixels();
    const bool borderInCache = cached && border && m_sublayers.empty();
    const std::size_t moving = movingIndex(painter, content);
    if (moving != noMoving) {
        painted |= renderAroundMoving(painter, moving, exposure);
    } else if (cached) {
        drawCached(painter, borderInCache);
    } else {
        drawOwnContent(painter, false);
        if (content) {
            painter.save();
            content(painter);
            painter.restore();
        }
    }
    if (!m_sublayers.empty() && moving == noMoving) {
        const QTransform saved = painter.worldTransform();
        if (m_geometryFlipped)
            painter.setWorldTransform(sublayerTransform() * saved);
        const std::vector<Layer*>& order = drawOrder();
        // By index: a sublayer's drawing may take a layer out of the order.
        for (std::size_t i = 0; i < order.size(); ++i)
            painted |= order[i]->renderLayer(painter, {}, exposure);
        painter.setWorldTransform(saved);
    }
    if (m_masksToBounds)
        painter.restore();
    if (border && !borderInCache)
        drawBorder(painter);
    return painted;
}

Layer* Layer::keptAroundSublayer() const
{
    // Composited ahead of time, the layers blend as they would one by one, but not under a clip.
    Layer* moving = m_movingSublayer.data();
    return moving && moving->m_superlayer == this && !m_masksToBounds ? moving : nullptr;
}

std::size_t Layer::keptAroundIndex()
{
    const Layer* moving = keptAroundSublayer();
    if (!moving)
        return noMoving;
    const std::vector<Layer*>& order = drawOrder();
    const auto at = std::find(order.begin(), order.end(), moving);
    return at == order.end() ? noMoving : static_cast<std::size_t>(at - order.begin());
}

std::size_t Layer::movingIndex(const QPainter& painter, const std::function<void(QPainter&)>& content)
{
    // Nor under a group opacity; and the hosting view's drawing changes without the layer knowing.
    if (content || painter.opacity() < 1.0)
        return noMoving;
    return keptAroundIndex();
}

QRectF Layer::noteStillRects(const std::vector<Layer*>& order, std::size_t from, std::size_t to, bool above)
{
    const QTransform inner = sublayerTransform();
    QRectF area;
    for (std::size_t i = from; i < to; ++i) {
        const QRectF rect = (order[i]->placement() * inner).mapRect(order[i]->visualRect());
        order[i]->m_rectInStill = rect;
        order[i]->m_aboveInStill = above;
        if (!order[i]->m_hidden)
            area |= rect;
    }
    return area;
}

QRect Layer::renderAroundMoving(QPainter& painter, std::size_t moving, const Exposure& exposure)
{
    const DevicePlacement place = devicePlacement(painter);
    const QTransform inner = sublayerTransform();
    if (!m_stillValid || place.linear != m_stillTransform) {
        // A copy: drawing a sublayer may change the order.
        const std::vector<Layer*> order = drawOrder();
        m_stillHints = painter.renderHints().toInt();
        const auto draw = [&](StillPicture& picture, std::size_t from, std::size_t to, bool own) {
            const QRectF area = (own ? ownDrawnRect() : QRectF()) | noteStillRects(order, from, to, !own);
            picture.area = area;
            picture.painted.known = false;
            if (area.isEmpty()) {
                picture.image = QImage();
                return;
            }
            const QRect pixels = place.linear.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
            if (picture.image.size() != pixels.size())
                picture.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            picture.image.fill(Qt::transparent);
            picture.origin = pixels.topLeft();
            drawStill(picture, order, from, to, own, place.linear, inner);
        };
        draw(m_stillBelow, 0, moving, true);
        draw(m_stillAbove, moving + 1, order.size(), false);
        m_stillTransform = place.linear;
        m_stillValid = true;
        ++m_stillDraws;
        m_stillBelow.dirty = QRectF();
        m_stillAbove.dirty = QRectF();
    } else if (stillDirty()) {
        redrawStillParts(moving, nullptr);
    }
    const QRect still = painter.worldTransform()
                            .mapRect(m_stillBelow.area | m_stillAbove.area)
                            .toAlignedRect()
                            .adjusted(-1, -1, 1, 1);
    const bool shown = !exposure.region || exposure.region->intersects(still);
    View* const host = exposure.region ? hostView() : nullptr;
    if (host)
        host->beneathStillDrawn(this, painter);
    if (shown && !m_stillBelow.image.isNull())
        drawInDevicePixels(painter, place.ratio, place.whole + QPointF(m_stillBelow.origin),
            m_stillBelow.image, exposedInDevicePixels(exposure.region, place.ratio));
    // Everything beneath the moving sublayer is drawn: the host may keep those pixels.
    if (exposure.region) {
        m_stillShownGeneration = exposure.generation;
        if (host)
            host->beneathMovingDrawn(this, painter);
    }
    return still | renderMovingAndAbove(painter, moving, inner, exposure);
}

void Layer::drawStill(StillPicture& picture, const std::vector<Layer*>& order, std::size_t from,
    std::size_t to, bool own, const QTransform& linear, const QTransform& inner, const QRect& clip)
{
    QPainter ip(&picture.image);
    if (!clip.isNull()) {
        ip.setCompositionMode(QPainter::CompositionMode_Source);
        ip.fillRect(clip, Qt::transparent);
        ip.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ip.setClipRect(clip);
    }
    // As the layers would be drawn straight into the painter.
    ip.setRenderHints(QPainter::RenderHints::fromInt(m_stillHints));
    ip.setWorldTransform(linear * QTransform::fromTranslate(-picture.origin.x(), -picture.origin.y()));
    if (own)
        drawOwnContent(ip, false);
    ip.setWorldTransform(inner * ip.worldTransform());
    for (std::size_t i = from; i < to; ++i)
        order[i]->renderLayer(ip, {}, Exposure {});
}

void Layer::redrawStillParts(std::size_t moving, QRect* below)
{
    // A copy: drawing a sublayer may change the order.
    const std::vector<Layer*> order = drawOrder();
    const QTransform inner = sublayerTransform();
    // Only what the changed sublayers covered and cover is drawn again, under a clip of whole
    // pixels: each pixel in it comes out as a whole redraw would draw it.
    const auto draw = [&](StillPicture& picture, std::size_t from, std::size_t to, bool own) {
        noteStillRects(order, from, to, !own);
        if (picture.dirty.isEmpty() || picture.image.isNull())
            return QRect();
        const QRect clip = m_stillTransform.mapRect(picture.dirty)
                               .toAlignedRect()
                               .adjusted(-1, -1, 1, 1)
                               .translated(-picture.origin)
            & picture.image.rect();
        if (clip.isEmpty())
            return QRect();
        picture.painted.known = false;
        drawStill(picture, order, from, to, own, m_stillTransform, inner, clip);
        return clip;
    };
    const QRect part = draw(m_stillBelow, 0, moving, true);
    draw(m_stillAbove, moving + 1, order.size(), false);
    m_stillBelow.dirty = QRectF();
    m_stillAbove.dirty = QRectF();
    if (below)
        *below = part;
}

bool Layer::redrawStillFor(const QTransform& world, double ratio, QRect* below, QPoint* at)
{
    const std::size_t moving = keptAroundIndex();
    const DevicePlacement place = devicePlacement(world, ratio);
    if (moving == noMoving || !m_stillValid || place.linear != m_stillTransform)
        return false;
    redrawStillParts(moving, below);
    *at = place.whole.toPoint() + m_stillBelow.origin;
    return true;
}

QRect Layer::renderMovingAndAbove(
    QPainter& painter, std::size_t moving, const QTransform& inner, const Exposure& exposure)
{
    const QTransform saved = painter.worldTransform();
    painter.setWorldTransform(inner * saved);
    const QRect painted = drawOrder()[moving]->renderLayer(painter, {}, exposure);
    painter.setWorldTransform(saved);
    if (!m_stillAbove.image.isNull()) {
        const QRect above = saved.mapRect(m_stillAbove.area).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!exposure.region || exposure.region->intersects(above)) {
            const DevicePlacement place = devicePlacement(painter);
            drawInDevicePixels(painter, place.ratio, place.whole + QPointF(m_stillAbove.origin),
                m_stillAbove.image, exposedInDevicePixels(exposure.region, place.ratio));
        }
    }
    return painted;
}

bool Layer::keepsAroundMoving(double ratio, const QTransform& world)
{
    Layer* moving = keptAroundSublayer();
    if (!moving || !m_stillValid || stillDirty() || !moving->showsAsSharedPicture())
        return false;
    return devicePlacement(world, ratio).linear == m_stillTransform;
}

Layer::DrawDevicePixels Layer::drawingWith(QPainter& painter)
{
    return [&painter](const QImage& image, const QPoint& at, const QRect& within, const PaintedRows*) {
        copyDevicePixels(painter, at, image, within);
    };
}

void Layer::paintOverKeptBeneath(const DrawDevicePixels& draw, const QTransform& world, double ratio,
    const QRect& within, quint64 generation)
{
    Layer* moving = m_movingSublayer.data();
    QRect painted;
    if (!moving->m_hidden && moving->m_opacity > 0.0) {
        const QTransform at = moving->placement() * sublayerTransform() * world;
        painted = at.mapRect(moving->ownVisualRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
        const DevicePlacement place = devicePlacement(at, ratio);
        QPoint origin;
        const PaintedRows* rows = nullptr;
        if (const QImage* picture = moving->sharedPicture(place.linear, moving->hasBorder(), &origin, &rows))
            draw(*picture, place.whole.toPoint() + origin, QRect(), rows);
        moving->m_paintedRect = painted;
        moving->m_paintedGeneration = generation;
    }
    if (!m_stillAbove.image.isNull()) {
        const DevicePlacement place = devicePlacement(world, ratio);
        draw(m_stillAbove.image, place.whole.toPoint() + m_stillAbove.origin, within,
            &m_stillAbove.painted.of(m_stillAbove.image));
    }
    // As a paint through the whole tree would have noted it, but for the rectangles, which only
    // grow by where the moving sublayer is now.
    for (Layer* l = this; l; l = l->m_superlayer) {
        l->m_paintedRect |= painted;
        l->m_paintedGeneration = generation;
    }
    m_stillShownGeneration = generation;
}

bool Layer::drawnLastUpTo(const Layer* root)
{
    const auto plain = [](const Layer* l) { return !l->m_mask && !l->m_masksToBounds && !l->hasBorder(); };
    if (!plain(this))
        return false;
    for (Layer* l = this; l != root; l = l->m_superlayer) {
        Layer* superlayer = l->m_superlayer;
        if (!superlayer || !plain(superlayer) || superlayer->drawOrder().back() != l)
            return false;
    }
    return true;
}

void Layer::drawOwnContent(QPainter& painter, bool withBorder)
{
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0) {
        if (m_cornerRadius > 0) {
            const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(boundsPath(), m_backgroundColor);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
        } else {
            painter.fillRect(m_bounds, m_backgroundColor);
        }
    }
    drawInContext(painter);
    if (withBorder)
        drawBorder(painter);
}

void Layer::drawBorder(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = m_borderWidth / 2;
    const QRectF r = m_bounds.adjusted(inset, inset, -inset, -inset);
    const double radius = std::max(0.0, m_cornerRadius - inset);
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

bool Layer::hasBorder() const
{
    return m_borderWidth > 0 && m_borderColor.alpha() > 0;
}

bool Layer::hasShadow() const
{
    return m_shadowOpacity > 0.0 && m_shadowColor.alpha() > 0;
}

bool Layer::drawsFromKeptPixels() const
{
    // A plain rectangle is drawn directly: that costs no more than drawing a kept image of it.
    return drawsContent() || m_cornerRadius > 0 || hasBorder();
}

const QByteArray& Layer::sharedDrawingKey()
{
    if (!m_drawingKeyValid) {
        m_drawingKey = drawingKey();
        m_drawingKeyHash = qHash(m_drawingKey);
        m_drawingKeyValid = true;
    }
    return m_drawingKey;
}

bool Layer::showsAsSharedPicture()
{
    if (!m_sublayers.empty() || m_mask || m_masksToBounds || hasShadow()
        || (m_opacity > 0.0 && m_opacity < 1.0))
        return false;
    return drawsFromKeptPixels() && !sharedDrawingKey().isEmpty();
}

const QImage* Layer::sharedPicture(
    const QTransform& linear, bool withBorder, QPoint* origin, const PaintedRows** painted)
{
    if (sharedDrawingKey().isEmpty())
        return nullptr;
    const PlacementKey placement = placementKey(linear);
    SharedPictures& pool = SharedPictures::instance();
    const size_t hash = SharedPictures::hash(m_drawingKeyHash, placement, withBorder);
    SharedPictures::Picture* picture = pool.find(hash, m_drawingKey, placement, withBorder);
    if (!picture) {
        const QRect pixels = linear.mapRect(ownDrawnRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
        const QRect area(QPoint(), pixels.size().expandedTo(QSize(1, 1)));
        // Drawn in one image kept for the purpose, whose paint engine lasts (a new image makes a
        // new one), then copied out at its size: a hand makes a picture each second of its first
        // turn.
        static QImage scratch;
        if (scratch.width() < area.width() || scratch.height() < area.height())
            scratch = QImage(area.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter ip(&scratch);
            ip.setCompositionMode(QPainter::CompositionMode_Source);
            ip.fillRect(area, Qt::transparent);
            ip.setCompositionMode(QPainter::CompositionMode_SourceOver);
            ip.setClipRect(area);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setRenderHint(QPainter::TextAntialiasing);
            ip.setWorldTransform(linear * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
            drawOwnContent(ip, withBorder);
        }
        picture = &pool.insert(
            hash, { m_drawingKey, placement, withBorder, scratch.copy(area), pixels.topLeft(), 0, {} });
        ++m_contentDraws;
    }
    *origin = picture->origin;
    if (painted)
        *painted = &picture->painted.of(picture->image);
    return &picture->image;
}

const Layer::PaintedRows& Layer::PaintedRows::of(const QImage& image)
{
    if (known)
        return *this;
    known = true;
    rows.clear();
    if (image.depth() != 32)
        return *this;
    rows.reserve(image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int first = 0;
        int end = image.width();
        while (first < end && line[first] == 0)
            ++first;
        while (end > first && line[end - 1] == 0)
            --end;
        rows.emplace_back(first, end);
    }
    return *this;
}

bool Layer::drawShared(QPainter& painter, bool withBorder)
{
    const DevicePlacement place = devicePlacement(painter);
    QPoint origin;
    const QImage* picture = sharedPicture(place.linear, withBorder, &origin);
    if (!picture)
        return false;
    drawInDevicePixels(painter, place.ratio, place.whole + QPointF(origin), *picture);
    return true;
}

namespace {
// What a layer's kept pixels may hold beyond four times what it needs: small buffers are kept as
// they grew, as a turning layer's sizes change with every step.
constexpr qsizetype kKeptBufferSlack = 64 * 1024;
} // namespace

void Layer::drawCached(QPainter& painter, bool withBorder)
{
    if (drawShared(painter, withBorder))
        return;
    // The contents are kept in device pixels, drawn with the painter's own scale, turn and
    // sub-pixel offset, so that showing them again is a plain copy to whole pixels; a change of
    // any of those (a layer turning, or moving by part of a pixel) draws them again.
    const DevicePlacement place = devicePlacement(painter);
    const QTransform& linear = place.linear;
    const bool placed = linear == m_contentTransform && withBorder == m_contentCacheBorder;
    if (!placed && m_contentMoved) {
        // Moved again since the last draw (a turning hand): a kept image would serve one draw.
        m_contentTransform = linear;
        m_contentCacheBorder = withBorder;
        m_contentCacheValid = false;
        const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
        const bool textAntialiased = painter.testRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawOwnContent(painter, withBorder);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setRenderHint(QPainter::TextAntialiasing, textAntialiased);
        return;
    }
    m_contentMoved = !placed;
    if (!m_contentCacheValid || !placed) {
        const QRectF area = ownDrawnRect();
        const QRect pixels = linear.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
        // A turning layer needs a differently sized image at every step: the pixels live in a
        // buffer that grows, so that the tick allocates (and faults in) no new memory. A large
        // buffer far bigger than the layer now needs is given back, though: a layer first laid
        // out at a size far from the one it settles at (a row's light drawn once across the whole
        // row) would otherwise hold that first size for as long as it lives.
        const QSize size = pixels.size().expandedTo(QSize(1, 1));
        const bool grow = m_contentBuffer.width() < size.width() || m_contentBuffer.height() < size.height();
        const qint64 needed = qint64(size.width()) * size.height() * 4;
        const bool shrink = !grow && m_contentBuffer.sizeInBytes() > kKeptBufferSlack
            && m_contentBuffer.sizeInBytes() > 4 * needed;
        if (grow || shrink)
            m_contentBuffer = QImage(shrink ? size : size.expandedTo(m_contentBuffer.size()),
                QImage::Format_ARGB32_Premultiplied);
        if (grow || shrink || m_contentCache.size() != size)
            m_contentCache = QImage(m_contentBuffer.bits(), size.width(), size.height(),
                m_contentBuffer.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        m_contentCache.fill(Qt::transparent);
        {
            QPainter ip(&m_contentCache);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setRenderHint(QPainter::TextAntialiasing);
            ip.setWorldTransform(linear * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
            drawOwnContent(ip, withBorder);
        }
        m_contentTransform = linear;
        m_contentOrigin = pixels.topLeft();
        m_contentCacheBorder = withBorder;
        m_contentCacheValid = true;
        ++m_contentDraws;
    }
    drawInDevicePixels(painter, place.ratio, place.whole + QPointF(m_contentOrigin), m_contentCache);
}

void Layer::renderShadow(QPainter& painter)
{
    if (m_shadowOpacity <= 0.0 || !m_shadowColor.isValid() || m_shadowColor.alpha() == 0)
        return;
    const bool custom = !m_shadowPath.isEmpty();
    if (!custom && !hasSilhouette())
        return;
    const DevicePlacement place = devicePlacement(painter);
    const QTransform& device = place.device;
    // While the painter only scales (or flips) and moves, the shadow is kept in device pixels and
    // shown as a plain copy to whole pixels: a blur needs no sub-pixel placement. A turned painter
    // scales a shadow kept at the device's scale.
    const bool plain = device.type() <= QTransform::TxScale;
    const double scale = deviceScale(painter);
    const QTransform kept
        = plain ? QTransform(device.m11(), 0, 0, device.m22(), 0, 0) : QTransform::fromScale(scale, scale);
    if (!m_shadowCacheValid || kept != m_shadowCacheTransform) {
        const QPainterPath path = custom ? m_shadowPath : silhouette();
        const double margin = std::ceil(m_shadowRadius * 2) + 1;
        const QRectF area
            = path.boundingRect().adjusted(-margin, -margin, margin, margin).translated(m_shadowOffset);
        const QRect pixels = kept.mapRect(area).toAlignedRect();
        QImage image(pixels.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setWorldTransform(QTransform::fromTranslate(m_shadowOffset.x(), m_shadowOffset.y()) * kept
                * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
            QColor color = m_shadowColor;
            color.setAlphaF(color.alphaF() * m_shadowOpacity);
            ip.fillPath(path, color);
        }
        blur(image, m_shadowRadius * scale);
        m_shadowCache = image;
        m_shadowCacheOrigin = pixels.topLeft();
        m_shadowCacheTransform = kept;
        m_shadowCacheValid = true;
    }
    if (plain) {
        drawInDevicePixels(painter, place.ratio,
            // Halves round up whatever the sign, so that a shadow lands on the same pixel
            // whether drawn straight or into a picture that starts elsewhere.
            QPointF(std::floor(device.dx() + 0.5), std::floor(device.dy() + 0.5))
                + QPointF(m_shadowCacheOrigin),
            m_shadowCache);
    } else {
        painter.drawImage(QRectF(QPointF(m_shadowCacheOrigin) / scale, QSizeF(m_shadowCache.size()) / scale),
            m_shadowCache);
    }
}

void Layer::renderMasked(QPainter& painter, const std::function<void(QPainter&)>& content)
{
    const QRectF area = m_mask->frame();
    if (area.isEmpty())
        return;
    // Like kept contents, the composite lives in device pixels, made with the painter's scale,
    // turn and sub-pixel offset, so that showing it is a plain copy to whole pixels.
    const DevicePlacement place = devicePlacement(painter);
    const QTransform& linear = place.linear;
    const QRect pixels = linear.mapRect(area).toAlignedRect();
    const QSize size = pixels.size().expandedTo(QSize(1, 1));
    const QTransform toImage = linear * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    // The mask's alpha is kept until the mask or the painter's transform changes.
    if (!m_maskCacheValid || linear != m_maskTransform || m_maskCache.size() != size) {
        if (m_maskCache.size() != size)
            m_maskCache = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_maskCache.fill(Qt::transparent);
        QPainter mp(&m_maskCache);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setWorldTransform(toImage);
        m_mask->render(mp);
        m_maskTransform = linear;
        m_maskCacheValid = true;
        m_maskScratchValid = false;
    }
    // The hosting view's own drawing changes without the layer knowing: composited afresh each time.
    const bool keep = !content && m_maskScratchValid && m_maskScratch.size() == size;
    if (!keep) {
        if (m_maskScratch.size() != size)
            m_maskScratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_maskScratch.fill(Qt::transparent);
        QPainter ip(&m_maskScratch);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setWorldTransform(toImage);
        renderContents(ip, content, Exposure {});
        ip.resetTransform();
        ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ip.drawImage(0, 0, m_maskCache);
        ip.end();
        m_maskScratchValid = !content;
    }
    drawInDevicePixels(painter, place.ratio, place.whole + QPointF(pixels.topLeft()), m_maskScratch);
}

void Layer::addAnimation(const QString& key, const char* property, const QVariant& from, const QVariant& to,
    double duration, TimingFunction timing, int loopCount, std::function<void()> completion)
{
    removeAnimation(key);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(std::max(0, static_cast<int>(duration * 1000.0)));
    animation->setEasingCurve(easingCurveFor(timing));
    animation->setLoopCount(loopCount);
    const QByteArray name(property);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this, name](const QVariant& value) { setProperty(name.constData(), value); });
    connect(animation, &QVariantAnimation::finished, this, [this, animation, name, to, key, completion] {
        setProperty(name.constData(), to);
        if (m_animations.value(key) == animation)
            m_animations.remove(key);
        animation->deleteLater();
        if (completion)
            completion();
    });
    m_animations.insert(key, animation);
    setProperty(name.constData(), from);
    animation->start();
}

QVariantAnimation* Layer::animationForKey(const QString& key) const
{
    return m_animations.value(key);
}

void Layer::removeAnimation(const QString& key)
{
    QPointer<QVariantAnimation> animation = m_animations.take(key);
    if (animation) {
        animation->stop();
        animation->deleteLater();
    }
}

void Layer::removeAllAnimations()
{
    const QStringList keys = m_animations.keys();
    for (const QString& key : keys)
        removeAnimation(key);
}

QStringList Layer::animationKeys() const
{
    return m_animations.keys();
}

} // namespace platform
