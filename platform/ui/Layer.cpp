#include "platform/ui/Layer.h"

#include "platform/ui/View.h"

#include <QPaintDevice>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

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

double deviceScale(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    const double transformScale = std::sqrt(std::fabs(t.determinant()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return std::max(0.25, transformScale * ratio);
}
} // namespace

Layer::Layer(QObject* parent)
    : QObject(parent)
{
}

Layer::~Layer()
{
    removeAllAnimations();
    if (m_superlayer) {
        auto& siblings = m_superlayer->m_sublayers;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_superlayer->changed();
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
    shadowChanged();
}

void Layer::setPosition(const QPointF& position)
{
    if (position == m_position)
        return;
    m_position = position;
    changed();
}

void Layer::setAnchorPoint(const QPointF& anchorPoint)
{
    if (anchorPoint == m_anchorPoint)
        return;
    m_anchorPoint = anchorPoint;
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
    m_zPosition = z;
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
    m_borderWidth = width;
    changed();
}

void Layer::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    changed();
}

void Layer::setMasksToBounds(bool masks)
{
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
    if (m_mask && m_mask->parent() == this)
        delete m_mask;
    m_mask = mask;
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
    changed();
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    Layer* superlayer = m_superlayer;
    auto& siblings = superlayer->m_sublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_superlayer = nullptr;
    setParent(nullptr);
    superlayer->changed();
}

View* Layer::hostView() const
{
    for (const Layer* l = this; l;) {
        if (l->m_hostView)
            return static_cast<View*>(l->m_hostView.data());
        if (l->m_superlayer) {
            l = l->m_superlayer;
        } else {
            // A mask belongs to the layer it masks (its QObject parent).
            auto* masked = qobject_cast<Layer*>(l->parent());
            l = (masked && masked->m_mask == l) ? masked : nullptr;
        }
    }
    return nullptr;
}

void Layer::changed()
{
    if (View* view = hostView())
        view->update();
}

void Layer::setHostView(View* view)
{
    m_hostView = view;
}

void Layer::shadowChanged()
{
    m_shadowCacheValid = false;
    changed();
}

void Layer::setNeedsDisplay()
{
    shadowChanged();
}

void Layer::setDrawHandler(std::function<void(QPainter&, Layer&)> handler)
{
    m_drawHandler = std::move(handler);
    changed();
}

void Layer::drawInContext(QPainter& painter)
{
    if (m_drawHandler)
        m_drawHandler(painter, *this);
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

void Layer::placeInSuperlayer(QPainter& painter) const
{
    painter.translate(m_position);
    if (!m_transform.isIdentity())
        painter.setTransform(m_transform, true);
    painter.translate(-m_anchorPoint.x() * m_bounds.width() - m_bounds.x(),
        -m_anchorPoint.y() * m_bounds.height() - m_bounds.y());
}

void Layer::render(QPainter& painter, const std::function<void(QPainter&)>& content)
{
    if (m_hidden || m_opacity <= 0.0)
        return;
    painter.save();
    placeInSuperlayer(painter);
    painter.setOpacity(painter.opacity() * m_opacity);
    if (m_mask)
        renderMasked(painter, content);
    else
        renderContents(painter, content);
    painter.restore();
}

void Layer::renderContents(QPainter& painter, const std::function<void(QPainter&)>& content)
{
    renderShadow(painter);
    painter.save();
    if (m_masksToBounds)
        painter.setClipPath(boundsPath(), Qt::IntersectClip);
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0) {
        painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
        if (m_cornerRadius > 0)
            painter.fillPath(boundsPath(), m_backgroundColor);
        else
            painter.fillRect(m_bounds, m_backgroundColor);
    }
    drawInContext(painter);
    if (content)
        content(painter);
    if (!m_sublayers.empty()) {
        painter.save();
        if (m_geometryFlipped) {
            painter.translate(0, 2 * m_bounds.y() + m_bounds.height());
            painter.scale(1, -1);
        }
        const bool ordered = std::any_of(
            m_sublayers.begin(), m_sublayers.end(), [](const Layer* l) { return l->m_zPosition != 0.0; });
        if (ordered) {
            std::vector<Layer*> sorted = m_sublayers;
            std::stable_sort(sorted.begin(), sorted.end(),
                [](const Layer* a, const Layer* b) { return a->m_zPosition < b->m_zPosition; });
            for (Layer* sublayer : sorted)
                sublayer->render(painter);
        } else {
            // Copied: a sublayer's drawing may change the list.
            const std::vector<Layer*> sublayers = m_sublayers;
            for (Layer* sublayer : sublayers)
                sublayer->render(painter);
        }
        painter.restore();
    }
    painter.restore();
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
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
}

void Layer::renderShadow(QPainter& painter)
{
    if (m_shadowOpacity <= 0.0 || !m_shadowColor.isValid() || m_shadowColor.alpha() == 0)
        return;
    const bool custom = !m_shadowPath.isEmpty();
    if (!custom && !hasSilhouette())
        return;
    const double scale = deviceScale(painter);
    if (!m_shadowCacheValid || scale != m_shadowCacheScale) {
        const QPainterPath path = custom ? m_shadowPath : silhouette();
        const double margin = std::ceil(m_shadowRadius * 2) + 1;
        const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
        const QSize pixels(std::max(1, static_cast<int>(std::ceil(area.width() * scale))),
            std::max(1, static_cast<int>(std::ceil(area.height() * scale))));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.scale(scale, scale);
            ip.translate(-area.topLeft());
            QColor color = m_shadowColor;
            color.setAlphaF(color.alphaF() * m_shadowOpacity);
            ip.fillPath(path, color);
        }
        blur(image, m_shadowRadius * scale);
        m_shadowCache = image;
        m_shadowCacheOrigin = area.topLeft();
        m_shadowCacheScale = scale;
        m_shadowCacheValid = true;
    }
    const QRectF target(m_shadowCacheOrigin + m_shadowOffset,
        QSizeF(m_shadowCache.width() / scale, m_shadowCache.height() / scale));
    painter.drawImage(target, m_shadowCache);
}

void Layer::renderMasked(QPainter& painter, const std::function<void(QPainter&)>& content)
{
    const QRectF area = m_mask->frame();
    if (area.isEmpty())
        return;
    const double scale = deviceScale(painter);
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(area.width() * scale))),
        std::max(1, static_cast<int>(std::ceil(area.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage maskImage(pixels, QImage::Format_ARGB32_Premultiplied);
    maskImage.fill(Qt::transparent);
    {
        QPainter mp(&maskImage);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.scale(scale, scale);
        mp.translate(-area.topLeft());
        m_mask->render(mp);
    }
    {
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.scale(scale, scale);
        ip.translate(-area.topLeft());
        renderContents(ip, content);
        ip.resetTransform();
        ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ip.drawImage(0, 0, maskImage);
    }
    painter.drawImage(area, image);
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
