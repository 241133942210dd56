#pragma once

#include "platform/ui/LayoutConstraint.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>
#include <QWidget>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

namespace platform {

class Layer;
class LayoutEngine;

// A view with the desktop geometry the program's drawing code is written for: a frame in its
// superview's coordinates where y grows upwards (origin at the lower left) unless the superview is
// flipped, bounds whose origin can be moved (scrolling), layout by constraints beside views placed
// by their frames, drawing on demand of the exposed part only, and an optional retained layer tree
// painted with it. Subviews are child widgets, so they
// are clipped to their superview's bounds.
class View : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alphaValue READ alphaValue WRITE setAlphaValue)
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(QRectF layoutGeometry READ layoutGeometry WRITE setLayoutGeometry)
    Q_PROPERTY(QPointF boundsOrigin READ boundsOrigin WRITE setBoundsOrigin)
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // Tree. A view taken out of its superview is owned by the caller until it is added again.
    // Views move between trees through addSubview and removeFromSuperview (not QWidget::setParent),
    // so that their constraints follow them.
    View* superview() const;
    QList<View*> subviews() const;
    void addSubview(View* view);
    virtual void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    View* rootView();

    // Geometry.
    virtual bool isFlipped() const { return false; }
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(m_boundsOrigin, m_geometry.size()); }
    QPointF boundsOrigin() const { return m_boundsOrigin; }
    void setBoundsOrigin(const QPointF& origin);
    // The frame as the superview's widget sees it (y downwards, before scrolling); layout and frame
    // animations work on this form so that they do not depend on the superview's height.
    QRectF layoutGeometry() const { return m_geometry; }
    void setLayoutGeometry(const QRectF& geometry);
    // The offset of subviews caused by the bounds origin, in widget (y downwards) terms.
    QPointF contentOffset() const;

    // Layout.
    QList<LayoutConstraint*> constraints() const;
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out the view's tree now (the whole window, which includes this subtree).
    void layoutSubtreeIfNeeded();
    // Runs after the layout pass gave the view a new size or when it was marked for layout.
    virtual void layout() { }
    LayoutEngine* layoutEngine();
    LayoutEngine* existingLayoutEngine() const;
    // (-1, -1) means no intrinsic size; either dimension may be -1 alone.
    virtual QSizeF intrinsicContentSize() const { return QSizeF(-1, -1); }
    void invalidateIntrinsicContentSize();
    float contentHuggingPriority(Qt::Orientation orientation) const;
    void setContentHuggingPriority(float priority, Qt::Orientation orientation);
    float contentCompressionResistancePriority(Qt::Orientation orientation) const;
    void setContentCompressionResistancePriority(float priority, Qt::Orientation orientation);
    static bool isRightToLeft();
    // Whether the view is placed by its frame, which then takes part in the solve as fixed
    // constraints (so constrained subviews and neighbours can refer to it), rather than by the
    // solver. Unless set, a view is placed by the solver while it is the first item of an active
    // constraint, and by its frame otherwise.
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);

    // Display.
    void setNeedsDisplay();
    // Repaints the rectangle (widget coordinates) soon, on its own: straight into the window's
    // backing store, over what the views beneath showed there at the view's last paint, without
    // painting them. For a small part that changes often over content that does not (a seconds
    // hand). Where that could show anything else than a full paint would (nothing kept from
    // beneath yet, the view moved, a view over it, an effect or mask on the way), it is update():
    // of the whole view in the first two cases, so that the next paints can go alone.
    void repaintAlone(const QRect& rect);
    // Whether the view has repainted parts on its own: its other changes can then go that way too.
    bool repaintsPartsAlone() const { return m_keepsBackdrop; }
    bool wantsLayer() const { return m_layer != nullptr; }
    void setWantsLayer(bool wants);
    Layer* layer() const { return m_layer; }
    // The deepest visible layer of the view's layer tree under the point (view coordinates).
    Layer* layerAt(const QPointF& point) const;
    // Maps the view's coordinates (y upwards unless flipped, moved by the bounds origin) to its
    // widget's, as the paint does for the drawing and the layers.
    QTransform layerTransform() const;
    // Counts the paints of the view, so that layers know which paint last reached them.
    quint64 paintGeneration() const { return m_paintGeneration; }
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha);

    // Draws the text upright in the rectangle, given in the coordinates the painter is in (the
    // view's own in drawRect, y upwards unless the view is flipped): the one way views draw text,
    // with no flip by hand.
    static void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text);

    // Tree hooks.
    virtual void viewDidMoveToWindow() { }
    virtual void viewDidMoveToSuperview() { }

protected:
    // Draws the view's own content; the painter's y axis grows upwards unless the view is flipped.
    virtual void drawRect(QPainter& painter, const QRectF& dirtyRect);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class LayoutConstraint;
    friend class LayoutEngine;
    friend class AlonePaints;
    void paintContent(QPainter& painter, const QRegion& exposed);
    void keepBackdrop(QPainter& painter, const QRegion& exposed);
    // The part of `rect` the view shows, in the window's coordinates, when a paint of it alone
    // shows what a full paint would; nullopt when it does not. `passed` holds the widgets whose
    // way up to the window a paint of other views found clear, and takes this view's.
    using PassedWidgets = QVarLengthArray<const QWidget*, 32>;
    std::optional<QRegion> aloneRegion(const QRect& rect, PassedWidgets* passed = nullptr) const;
    // Where the view lies in its window and what of it shows there, as far as the widgets' places,
    // visibility and stacking decide, worked out again only once any of those changed: the part
    // its superviews leave visible, and what its subviews and the later siblings on the way up
    // cover (window coordinates).
    struct AloneCover {
        quint64 count = 0;
        QPointer<QWidget> window;
        QPoint origin;
        QRect visible;
        QRegion covered;
        void update(const View* view);
    };
    const AloneCover& aloneCover() const;
    // A part of the view whose pixels are kept, and that part itself when it is one rectangle (as
    // it mostly is): the questions of every tick are answered without reading the region.
    struct KeptPart {
        QRegion region;
        QRect single;
        KeptPart& operator=(const QRegion& part);
        KeptPart& operator+=(const QRect& rect);
        KeptPart& operator-=(const QRegion& part);
        bool holds(const QRect& rect) const;
    };
    // Copies the rows of `region` (widget coordinates) from the window's pixels, where the widget
    // lies at `origin`, into `kept` (the widget's size in device pixels), and adds what it copied
    // to `shown`.
    static void copyRows(
        QImage& kept, KeptPart& shown, const QImage& pixels, const QPoint& origin, const QRegion& region);
    bool keptBeneath(const QRect& rect) const;
    bool keptBeneathMoving(const QRect& rect) const;
    void paintAlone(QPainter& painter, const QImage& pixels, const QRect& rect, const QRegion& shown);
    // The paint of a moving sublayer alone over the pixels kept beneath it, straight into the
    // window's pixels; false when it cannot be painted that way (nothing is painted then).
    bool paintAloneOverKept(QImage& pixels, const QRect& rect, const QRegion& shown);
    void forgetAloneRequest();
    // Called by a layer with a moving sublayer before it draws its picture beneath that sublayer,
    // and once everything beneath that sublayer is drawn.
    friend class Layer;
    void beneathStillDrawn(Layer* layer, const QPainter& painter);
    void beneathMovingDrawn(Layer* layer, const QPainter& painter);
    // Whether this paint keeps what lies beneath `layer`'s moving sublayer: the paint keeps what
    // lies beneath the view, and nothing of the view is drawn after the layer. The kept images
    // start anew unless they are for that layer at the painter's transform, with the size and
    // format of what lies beneath the view.
    bool keepsBeneathMovingFrom(Layer* layer, const QPainter& painter);
    // The picture beneath the moving sublayer, drawn again in `part` (its pixels), over what lies
    // beneath the layer there, into what lies beneath the moving sublayer: the picture lies at
    // `at` in the view's device pixels.
    void keepBeneathMovingAnew(const QImage& picture, const QRect& part, const QPoint& at);
    void forgetBeneathMoving() { m_beneathMovingShown = QRegion(); }
    void forgetBeneathMoving(const QRect& rect) { m_beneathMovingShown -= rect; }
    void applyWidgetGeometry();
    // Takes the subtree out of its tree's layout before it moves elsewhere.
    void leaveTree();
    void notifyWindowChange();

    QRectF m_geometry;
    QPointF m_boundsOrigin;
    bool m_needsLayout = true;
    bool m_removedWhileShown = false;
    double m_alpha = 1.0;
    float m_hugging[2] = { LayoutPriority::DefaultLow, LayoutPriority::DefaultLow };
    float m_compression[2] = { LayoutPriority::DefaultHigh, LayoutPriority::DefaultHigh };
    QList<QPointer<LayoutConstraint>> m_held;
    std::unique_ptr<LayoutEngine> m_engine;
    Layer* m_layer = nullptr;
    QGraphicsOpacityEffect* m_opacityEffect = nullptr;
    QPointer<QWidget> m_lastWindow;
    bool m_settingGeometry = false;
    std::optional<bool> m_translatesFrame;
    quint64 m_paintGeneration = 0;
    // Set by the empty drawRect of a view that draws nothing of its own: its later paints need no
    // painter at all (a seconds hand repaints through a dozen such views every second).
    bool m_drawsNothing = false;
    // What the views beneath showed under this one at its last paints, in the backing store's
    // pixels: kept once the view was asked to repaint a part on its own. `m_backdropShown` is the
    // part kept (widget coordinates), `m_backdropOrigin` where in the window the view was.
    bool m_keepsBackdrop = false;
    QImage m_backdrop;
    KeptPart m_backdropShown;
    QPoint m_backdropOrigin;
    mutable AloneCover m_aloneCover;
    // The subviews as of a count of changes of children (see subviews()).
    mutable QList<View*> m_subviews;
    mutable quint64 m_subviewsCount = 0;
    // The part asked to repaint on its own and not painted yet.
    QRect m_aloneRequest;
    // The window's pixels under the view's moving sublayer (everything drawn before it), kept
    // from its paints while nothing else of the view changes: a paint of the moving sublayer
    // alone starts from them. `m_beneathMovingLayer` is the layer around the moving sublayer,
    // drawn with `m_beneathMovingWorld`. During a paint, `m_paintPixels` and `m_paintPart` are
    // the window's pixels and the part painted (view coordinates), to keep them from.
    // `m_beneathStill` holds, over the same part, the pixels under the layer's picture beneath
    // the moving sublayer: where a sublayer in that picture changes, what lies beneath the moving
    // sublayer is that picture drawn over them.
    QImage m_beneathMoving;
    QImage m_beneathStill;
    KeptPart m_beneathMovingShown;
    QPointer<Layer> m_beneathMovingLayer;
    QTransform m_beneathMovingWorld;
    const QImage* m_paintPixels = nullptr;
    QRegion m_paintPart;
};

} // namespace platform
