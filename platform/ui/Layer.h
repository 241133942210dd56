#pragma once

#include "platform/ui/AnimationContext.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <vector>

class QPainter;
class QVariantAnimation;

namespace platform {

class View;

// A retained drawing node. A layer sits at `position` in its superlayer's coordinates, the point
// of its bounds given by `anchorPoint` (unit coordinates) being placed there, after `transform`
// is applied around that point. Its own coordinates grow upwards, like the views', unless the
// hosting view is flipped; `geometryFlipped` turns its sublayers' coordinates upside down.
// Property changes apply at once and ask the hosting view to repaint the rectangles the layer
// covered and now covers, nothing more: nothing animates unless an explicit animation is added.
// A layer that draws (shapes, text, gradients, draw handlers, rounded or bordered backgrounds)
// keeps its drawing in an image and redraws it only when its content changes or it is marked
// as needing display, as the desktop keeps layer contents. Sublayers are owned by their
// superlayer (QObject parent); removeFromSuperlayer hands a layer back to its caller.
class Layer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRectF bounds READ bounds WRITE setBounds)
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
    Q_PROPERTY(QPointF anchorPoint READ anchorPoint WRITE setAnchorPoint)
    Q_PROPERTY(QTransform transform READ transform WRITE setTransform)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(QPointF shadowOffset READ shadowOffset WRITE setShadowOffset)
public:
    // With a picture comes, when known, where each of its rows has pixels that are not fully
    // transparent: a draw over other pixels need not go through the rest.
    struct PaintedRows {
        // For each row, the first such column and the one past the last (equal when none).
        std::vector<std::pair<int, int>> rows;
        // Whether `rows` are those of the picture as it is now.
        bool known = false;
        // The rows of `image`, worked out unless they are known.
        const PaintedRows& of(const QImage& image);
    };

    explicit Layer(QObject* parent = nullptr);
    ~Layer() override;

    // Geometry.
    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds);
    QPointF position() const { return m_position; }
    void setPosition(const QPointF& position);
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const QPointF& anchorPoint);
    // The frame in the superlayer's coordinates (the transformed bounds' bounding box).
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    // A rotation about the anchor point in radians, counter-clockwise in upward coordinates;
    // it replaces the transform.
    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    bool isGeometryFlipped() const { return m_geometryFlipped; }
    void setGeometryFlipped(bool flipped);
    double zPosition() const { return m_zPosition; }
    void setZPosition(double z);

    // Appearance.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QPointF& offset);
    // Empty: the shadow follows the layer's own silhouette.
    QPainterPath shadowPath() const { return m_shadowPath; }
    void setShadowPath(const QPainterPath& path);
    // The layer whose alpha masks this one (owned by this layer), or nullptr.
    Layer* mask() const { return m_mask; }
    void setMask(Layer* mask);
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }

    // Tree.
    Layer* superlayer() const { return m_superlayer; }
    const std::vector<Layer*>& sublayers() const { return m_sublayers; }
    void addSublayer(Layer* layer);
    void insertSublayer(Layer* layer, int index);
    void removeFromSuperlayer();
    void setHostView(View* view);
    View* hostView() const;

    // The deepest visible layer under the point, given in this layer's superlayer coordinates,
    // sublayers before their superlayer and the front-most first; nullptr when the point misses.
    Layer* hitTest(const QPointF& point);
    // Whether the point, in the layer's own coordinates, is inside it.
    virtual bool containsPoint(const QPointF& point) const;
    // Maps a point from the superlayer's coordinates into the layer's own.
    QPointF convertFromSuperlayer(const QPointF& point) const;

    // Drawing.
    // Marks the contents as needing to be drawn again (the kept image is dropped).
    void setNeedsDisplay();
    // Content drawn after the background; a layer draws itself through this handler or by
    // overriding drawInContext.
    void setDrawHandler(std::function<void(QPainter&, Layer&)> handler);
    // Renders the layer and its sublayers into the painter, which is in the superlayer's
    // coordinates; `content` draws the hosting view's own content after the background.
    void render(QPainter& painter, const std::function<void(QPainter&)>& content = {});
    // As render, for the hosting view's paint: layers wholly outside the exposed region (in the
    // view's widget coordinates) are skipped, and each layer notes where it was painted.
    void renderExposed(
        QPainter& painter, const QRegion& exposed, const std::function<void(QPainter&)>& content);
    // The rectangle the layer and its sublayers cover in the hosting view's widget coordinates.
    QRect rectInHost() const;
    // Whether the layer shows nothing whatever: no drawing, background, border or shadow of its
    // own, no mask and no sublayers.
    bool isBlank() const;
    // How often the kept contents were drawn (for tests and diagnostics).
    int contentDrawCount() const { return m_contentDraws; }
    // The bytes the kept contents hold (for tests and diagnostics).
    qsizetype keptContentBytes() const { return m_contentBuffer.sizeInBytes(); }
    // The one sublayer that changes often, such as a clock's seconds hand. Everything else the
    // layer shows is then kept as two pictures in device pixels, what lies below that sublayer
    // (the layer's own drawing included) and what lies above it, so that its repaint copies two
    // images and draws the one sublayer, and its host can repaint it on its own. A change of
    // another sublayer draws the pictures again where that sublayer was and is; a change of the
    // layer itself, whole. Null (the default) draws each sublayer on its own.
    void setMovingSublayer(Layer* sublayer);
    // How often the kept pictures around the moving sublayer were drawn whole (for tests); a
    // redraw of the part a sublayer changed does not count.
    int stillDrawCount() const { return m_stillDraws; }

    // Explicit animations of a property from one value to another (numbers, points, rectangles,
    // colours). The property keeps `to` when the animation ends; a new animation under the same
    // key replaces the running one. loopCount -1 repeats until removed.
    void addAnimation(const QString& key, const char* property, const QVariant& from, const QVariant& to,
        double duration, TimingFunction timing = TimingFunction::Default, int loopCount = 1,
        std::function<void()> completion = {});
    QVariantAnimation* animationForKey(const QString& key) const;
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    QStringList animationKeys() const;

protected:
    virtual void drawInContext(QPainter& painter);
    // The shape the shadow follows when no shadow path is set.
    virtual QPainterPath silhouette() const;
    virtual bool hasSilhouette() const;
    // Whether the layer draws anything of its own through drawInContext.
    virtual bool drawsContent() const;
    // The area drawInContext can reach, in the layer's own coordinates (the bounds by default).
    virtual QRectF contentBounds() const;
    // Whether everything the layer shows lies within contentBounds (and its shadow), so that a
    // repaint or a kept image need not cover the rest of its bounds: a turning hand on a square
    // layer. Holds only while the layer has no background or border of its own.
    virtual bool showsOnlyContent() const { return false; }
    // What the layer draws, as bytes, when its drawing follows from these bytes alone; empty (the
    // default) when it draws through code they cannot capture. Layers with a key share their kept
    // pictures, one for each key and placement (scale, turn and sub-pixel offset), from a pool of
    // bounded size: the hands of clocks of one size are drawn once for all of them, and a hand
    // that turns back to an angle it showed before copies the picture kept for that angle.
    virtual QByteArray drawingKey() const { return {}; }
    // The part of the key for what every layer draws: bounds, background, corners and border.
    QByteArray ownDrawingKey() const;
    bool hasDrawHandler() const { return static_cast<bool>(m_drawHandler); }
    // The layer moved or changed how it is composited: its kept contents stay valid.
    void changed();
    // What the layer draws changed: its kept contents (and shadow) are drawn again.
    void contentChanged();
    void shadowChanged() { contentChanged(); }

private:
    friend class View;
    struct Exposure {
        const QRegion* region = nullptr; // nullptr: paint everything, note nothing
        quint64 generation = 0;
    };
    QRect renderLayer(
        QPainter& painter, const std::function<void(QPainter&)>& content, const Exposure& exposure);
    QRect renderContents(
        QPainter& painter, const std::function<void(QPainter&)>& content, const Exposure& exposure);
    void renderShadow(QPainter& painter);
    void renderMasked(QPainter& painter, const std::function<void(QPainter&)>& content);
    void drawOwnContent(QPainter& painter, bool withBorder);
    void drawBorder(QPainter& painter);
    void drawCached(QPainter& painter, bool withBorder);
    bool drawShared(QPainter& painter, bool withBorder);
    bool hasBorder() const;
    bool hasShadow() const;
    // Whether the layer's own drawing is kept as pixels (its own, or a shared picture).
    bool drawsFromKeptPixels() const;
    // The drawing key, worked out again after a change of contents.
    const QByteArray& sharedDrawingKey();
    // Whether the layer shows as nothing but its picture from the shared pool: no sublayers,
    // mask, clip, shadow or group opacity.
    bool showsAsSharedPicture();
    // The layer's picture from the shared pool for the scale, turn and sub-pixel offset `linear`
    // (drawn now if the pool holds none), and in `origin` where it starts relative to the
    // whole-pixel position; null for a layer without a drawing key. In `painted`, when asked, the
    // rows of the picture that paint.
    const QImage* sharedPicture(
        const QTransform& linear, bool withBorder, QPoint* origin, const PaintedRows** painted = nullptr);
    static constexpr std::size_t noMoving = static_cast<std::size_t>(-1);
    // The moving sublayer, when the layer may keep pictures around it; null otherwise.
    Layer* keptAroundSublayer() const;
    // Where the moving sublayer kept around lies in the draw order; noMoving without one.
    std::size_t keptAroundIndex();
    std::size_t movingIndex(const QPainter& painter, const std::function<void(QPainter&)>& content);
    QRect renderAroundMoving(QPainter& painter, std::size_t moving, const Exposure& exposure);
    // Draws the moving sublayer and the picture over it, at the painter's transform for the
    // sublayers (as in renderAroundMoving).
    QRect renderMovingAndAbove(
        QPainter& painter, std::size_t moving, const QTransform& inner, const Exposure& exposure);
    // Whether the pictures around the moving sublayer are kept for a paint at this layer's
    // transform `world` (at device ratio `ratio`), with nothing in them to draw again, and the
    // moving sublayer shows as one shared picture: then a paint over the pixels kept beneath it
    // need only copy that picture and the one over it.
    bool keepsAroundMoving(double ratio, const QTransform& world);
    // Draws the moving sublayer's picture and the picture over it (that one within `within`) over
    // pixels that already hold everything beneath it, through `draw`, which puts an image at a
    // place in the host's device pixels (whole pixels), only within the rectangle it is given
    // when that is not null. `world` is this layer's transform in the host. The layers up to the
    // host note the paint as paint `generation`.
    using DrawDevicePixels = std::function<void(
        const QImage& image, const QPoint& at, const QRect& within, const PaintedRows* rows)>;
    // Draws with a painter that draws in the host's device pixels, as the layers' own paints do.
    static DrawDevicePixels drawingWith(QPainter& painter);
    void paintOverKeptBeneath(const DrawDevicePixels& draw, const QTransform& world, double ratio,
        const QRect& within, quint64 generation);
    // Whether nothing of the host's layers is drawn after this layer (up to `root`): no later
    // sibling on the way, and no border, clip or mask drawn around it.
    bool drawnLastUpTo(const Layer* root);
    const QTransform& placement() const;
    QTransform sublayerTransform() const;
    QTransform hostTransform(View** host) const;
    QRectF ownDrawnRect() const;
    QRectF ownVisualRect() const;
    QRectF visualRect() const;
    QPainterPath boundsPath() const;
    Layer* maskedLayer() const;
    const std::vector<Layer*>& drawOrder();
    void orderChanged();

    QRectF m_bounds;
    QPointF m_position;
    QPointF m_anchorPoint { 0.5, 0.5 };
    QTransform m_transform;
    // The layer's place in its superlayer (from position, transform, anchor and bounds), worked
    // out again after a change of any of them.
    mutable QTransform m_placement;
    mutable bool m_placementValid = false;
    double m_rotation = 0.0;
    bool m_geometryFlipped = false;
    double m_zPosition = 0.0;
    double m_opacity = 1.0;
    bool m_hidden = false;
    QColor m_backgroundColor;
    double m_cornerRadius = 0.0;
    double m_borderWidth = 0.0;
    QColor m_borderColor { Qt::black };
    bool m_masksToBounds = false;
    QColor m_shadowColor { Qt::black };
    double m_shadowOpacity = 0.0;
    double m_shadowRadius = 3.0;
    QPointF m_shadowOffset { 0, -3 };
    QPainterPath m_shadowPath;
    Layer* m_mask = nullptr;
    Layer* m_superlayer = nullptr;
    std::vector<Layer*> m_sublayers;
    // Sublayers by zPosition (stable), kept between paints and rebuilt only after a change.
    std::vector<Layer*> m_drawOrder;
    bool m_drawOrderValid = true;
    QPointer<QObject> m_hostView; // a View
    std::function<void(QPainter&, Layer&)> m_drawHandler;
    QMap<QString, QPointer<QVariantAnimation>> m_animations;
    // The blurred shadow, kept until the silhouette or shadow settings change.
    QImage m_shadowCache;
    QPoint m_shadowCacheOrigin;
    QTransform m_shadowCacheTransform;
    bool m_shadowCacheValid = false;
    // The kept contents (background, drawing and, without sublayers, border) in device pixels:
    // `m_contentTransform` is the painter's scale, turn and sub-pixel offset they were drawn with,
    // `m_contentOrigin` where the image starts relative to the whole-pixel position.
    QImage m_contentBuffer;
    QImage m_contentCache; // a view of `m_contentBuffer`'s pixels
    QTransform m_contentTransform;
    QPoint m_contentOrigin;
    bool m_contentCacheBorder = false;
    bool m_contentCacheValid = false;
    // Whether the last draw was at a new scale, turn or sub-pixel offset.
    bool m_contentMoved = false;
    int m_contentDraws = 0;
    // The drawing key and its hash, worked out on the first draw after a change of contents.
    QByteArray m_drawingKey;
    size_t m_drawingKeyHash = 0;
    bool m_drawingKeyValid = false;
    // The mask's alpha, and the masked contents composited with it: kept, like the contents, until
    // the layer, a sublayer or the mask changes, so that a neighbour's repaint only copies them.
    QImage m_maskCache;
    QTransform m_maskTransform;
    bool m_maskCacheValid = false;
    QImage m_maskScratch;
    bool m_maskScratchValid = false;
    // The pictures below and above the moving sublayer, in device pixels like the kept contents,
    // drawn with `m_stillTransform`; each one's `area` is what it covers in the layer's coordinates.
    // A sublayer that changes (the minute hand stepping on) redraws only the part of its picture
    // it covered and covers: that picture's `dirty`, in the layer's coordinates. Each sublayer
    // notes what it covered when the pictures were drawn, and in which of the two.
    struct StillPicture {
        QImage image;
        QPoint origin;
        QRectF area;
        QRectF dirty;
        // Of `image`, worked out at the first draw over kept pixels after it was drawn.
        PaintedRows painted;
    };
    // Notes a change of `sublayer` (null: of the layer itself) in the pictures; true when only a
    // part of a picture needs drawing again.
    bool stillChanged(const Layer* sublayer);
    bool stillDirty() const { return !m_stillBelow.dirty.isEmpty() || !m_stillAbove.dirty.isEmpty(); }
    // Notes, for the sublayers `from` up to `to` of `order`, where each lies in the pictures and in
    // which of the two; the area those that show cover.
    QRectF noteStillRects(const std::vector<Layer*>& order, std::size_t from, std::size_t to, bool above);
    // Draws the sublayers `from` up to `to` of `order` (and, when `own`, the layer's own drawing)
    // into the picture, with `linear` and `inner` as the pictures are drawn; only within `clip`
    // (the picture's pixels, cleared first) when that is not null.
    void drawStill(StillPicture& picture, const std::vector<Layer*>& order, std::size_t from, std::size_t to,
        bool own, const QTransform& linear, const QTransform& inner, const QRect& clip = QRect());
    // Draws again the `dirty` parts of both pictures; in `below`, when asked, the part of the
    // picture beneath the moving sublayer drawn again (its pixels).
    void redrawStillParts(std::size_t moving, QRect* below);
    // Draws again the `dirty` parts of both pictures for a host that keeps what lies beneath the
    // moving sublayer with the layer at `world`: in `below`, the part of the picture beneath the
    // moving sublayer drawn again (its pixels), and in `at`, where that picture lies in the host's
    // device pixels. False when the pictures cannot be drawn again in part for that transform.
    bool redrawStillFor(const QTransform& world, double ratio, QRect* below, QPoint* at);
    static void repaint(View* host, const QRect& rect, bool withinMoving, const Layer* stillOwner = nullptr);
    QPointer<Layer> m_movingSublayer;
    StillPicture m_stillBelow;
    StillPicture m_stillAbove;
    QTransform m_stillTransform;
    int m_stillHints = 0; // the painter's render hints the pictures were drawn with
    bool m_stillValid = false;
    int m_stillDraws = 0;
    QRectF m_rectInStill;
    bool m_aboveInStill = false;
    // The paint that last showed the pictures (as they are now but for `dirty`).
    quint64 m_stillShownGeneration = 0;
    // Where the layer and its sublayers were last painted in the host, and in which paint.
    QRect m_paintedRect;
    quint64 m_paintedGeneration = 0;
};

} // namespace platform
