#include "platform/ui/View.h"

#include "platform/ui/Layer.h"
#include "platform/ui/LayoutEngine.h"

#include <QBackingStore>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVarLengthArray>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Counts the changes of where widgets lie, whether they show, how they stack and which children
// they have: what covers a view, worked out at one count, holds until the next.
class WidgetTreeChanges : public QObject {
public:
    static quint64 count() { return instance().m_count; }
    // Counts only the changes of which children widgets have and in what order. A view made or
    // going counts as one: its superview's children were counted while it was not a view yet, and
    // a widget that deletes its children tells nothing of it.
    static quint64 childrenCount() { return instance().m_children; }
    static void viewMadeOrGoing()
    {
        ++instance().m_count;
        ++instance().m_children;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (object->isWidgetType())
                ++m_count;
            break;
        case QEvent::ZOrderChange: // the order of the parent's children changed
        case QEvent::ParentChange:
            if (object->isWidgetType()) {
                ++m_count;
                ++m_children;
            }
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
                ++m_count;
                ++m_children;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static WidgetTreeChanges& instance()
    {
        static auto* changes = new WidgetTreeChanges;
        return *changes;
    }
    WidgetTreeChanges() { QCoreApplication::instance()->installEventFilter(this); }
    quint64 m_count = 1;
    quint64 m_children = 1;
};

} // namespace

View::View(QWidget* parent)
    : QWidget(parent)
{
    m_geometry = QRectF(QWidget::geometry());
    m_lastWindow = window();
    WidgetTreeChanges::viewMadeOrGoing();
}

View::~View()
{
    WidgetTreeChanges::viewMadeOrGoing();
    if (!m_aloneRequest.isEmpty())
        forgetAloneRequest();
    // Subviews are deleted after this body by QWidget; take the whole subtree out of the layout now,
    // while the tree is still whole.
    if (m_engine) {
        m_engine.reset();
    } else if (superview()) {
        if (LayoutEngine* engine = rootView()->existingLayoutEngine())
            engine->removeSubtree(this);
    }
    for (const auto& held : std::as_const(m_held)) {
        if (held) {
            held->m_active = false;
            held->m_holder = nullptr;
        }
    }
    m_held.clear();
}

View* View::superview() const
{
    return qobject_cast<View*>(parentWidget());
}

QList<View*> View::subviews() const
{
    // Kept until any widget's children change: a layout pass asks every view of the window.
    const quint64 count = WidgetTreeChanges::childrenCount();
    if (m_subviewsCount != count) {
        m_subviews.clear();
        for (QObject* child : children()) {
            if (auto* view = qobject_cast<View*>(child))
                m_subviews.append(view);
        }
        m_subviewsCount = count;
    }
    return m_subviews;
}

void View::addSubview(View* view)
{
    if (!view || view == this || isDescendantOf(view))
        return;
    const bool keepHidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide)
        && !view->m_removedWhileShown;
    if (view->parentWidget() == this) {
        view->raise();
        return;
    }
    view->leaveTree();
    view->setParent(this);
    view->m_removedWhileShown = false;
    view->applyWidgetGeometry();
    if (!keepHidden)
        view->show();
}

void View::removeFromSuperview()
{
    if (!superview())
        return;
    m_removedWhileShown = !isHidden();
    leaveTree();
    setParent(nullptr);
}

void View::leaveTree()
{
    if (superview()) {
        if (LayoutEngine* engine = rootView()->existingLayoutEngine())
            engine->removeSubtree(this);
    }
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

View* View::rootView()
{
    View* v = this;
    while (View* s = v->superview())
        v = s;
    return v;
}

LayoutEngine* View::layoutEngine()
{
    View* root = rootView();
    if (!root->m_engine) {
        root->m_engine = std::make_unique<LayoutEngine>(root);
        root->m_engine->addSubtree(root);
    }
    return root->m_engine.get();
}

LayoutEngine* View::existingLayoutEngine() const
{
    const View* v = this;
    while (const View* s = v->superview())
        v = s;
    return v->m_engine.get();
}

QRectF View::frame() const
{
    const QSizeF size = m_geometry.size();
    if (View* s = superview()) {
        if (s->isFlipped())
            return m_geometry;
        return QRectF(m_geometry.x(), s->m_geometry.height() - m_geometry.y() - size.height(), size.width(),
            size.height());
    }
    if (QWidget* p = parentWidget())
        return QRectF(
            m_geometry.x(), p->height() - m_geometry.y() - size.height(), size.width(), size.height());
    return m_geometry;
}

void View::setFrame(const QRectF& frame)
{
    QRectF geometry = frame;
    if (View* s = superview()) {
        if (!s->isFlipped())
            geometry.moveTop(s->m_geometry.height() - frame.y() - frame.height());
    } else if (QWidget* p = parentWidget()) {
        geometry.moveTop(p->height() - frame.y() - frame.height());
    }
    setLayoutGeometry(geometry);
}

void View::setLayoutGeometry(const QRectF& geometry)
{
    if (geometry == m_geometry)
        return;
    const bool resized = geometry.size() != m_geometry.size();
    m_geometry = geometry;
    applyWidgetGeometry();
    if (superview()) {
        if (LayoutEngine* engine = existingLayoutEngine()) {
            engine->frameChanged(this);
            // An animated frame reaches its sizes after the pass that started it, which laid the
            // view out at its old size: the view lays out each size it is given.
            if (resized && !engine->isInPass())
                layout();
        }
    }
}

QPointF View::contentOffset() const
{
    return QPointF(m_boundsOrigin.x(), isFlipped() ? m_boundsOrigin.y() : -m_boundsOrigin.y());
}

void View::setBoundsOrigin(const QPointF& origin)
{
    if (origin == m_boundsOrigin)
        return;
    m_boundsOrigin = origin;
    LayoutEngine* engine = existingLayoutEngine();
    for (View* child : subviews()) {
        child->applyWidgetGeometry();
        if (engine)
            engine->frameChanged(child);
    }
    update();
}

void View::applyWidgetGeometry()
{
    QPointF topLeft = m_geometry.topLeft();
    if (View* s = superview())
        topLeft -= s->contentOffset();
    // Edges are rounded separately so that neighbours sharing an edge never leave a gap.
    const int x0 = static_cast<int>(std::lround(topLeft.x()));
    const int y0 = static_cast<int>(std::lround(topLeft.y()));
    const int x1 = static_cast<int>(std::lround(topLeft.x() + m_geometry.width()));
    const int y1 = static_cast<int>(std::lround(topLeft.y() + m_geometry.height()));
    m_settingGeometry = true;
    setGeometry(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    m_settingGeometry = false;
    if (m_layer)
        m_layer->setBounds(QRectF(m_layer->bounds().topLeft(), m_geometry.size()));
    if (m_engine)
        m_engine->rootSizeChanged();
}

QList<LayoutConstraint*> View::constraints() const
{
    QList<LayoutConstraint*> list;
    for (const auto& held : m_held) {
        if (held)
            list.append(held);
    }
    return list;
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    layoutEngine()->setNeedsLayout();
}

void View::layoutSubtreeIfNeeded()
{
    layoutEngine()->layoutIfNeeded();
}

void View::invalidateIntrinsicContentSize()
{
    layoutEngine()->invalidateIntrinsicContentSize(this);
}

float View::contentHuggingPriority(Qt::Orientation orientation) const
{
    return m_hugging[orientation == Qt::Horizontal ? 0 : 1];
}

void View::setContentHuggingPriority(float priority, Qt::Orientation orientation)
{
    m_hugging[orientation == Qt::Horizontal ? 0 : 1] = priority;
    invalidateIntrinsicContentSize();
}

float View::contentCompressionResistancePriority(Qt::Orientation orientation) const
{
    return m_compression[orientation == Qt::Horizontal ? 0 : 1];
}

void View::setContentCompressionResistancePriority(float priority, Qt::Orientation orientation)
{
    m_compression[orientation == Qt::Horizontal ? 0 : 1] = priority;
    invalidateIntrinsicContentSize();
}

bool View::translatesAutoresizingMaskIntoConstraints() const
{
    if (m_translatesFrame)
        return *m_translatesFrame;
    const LayoutEngine* engine = existingLayoutEngine();
    return !(engine && engine->isPlacedBySolver(const_cast<View*>(this)));
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
    if (m_translatesFrame == translates)
        return;
    m_translatesFrame = translates;
    if (LayoutEngine* engine = existingLayoutEngine())
        engine->placementChanged(this);
}

void View::drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (painter.worldTransform().determinant() >= 0) {
        painter.drawText(rect, flags, text);
        return;
    }
    // Turned over within the rectangle, so that its top stays its top.
    const QTransform saved = painter.worldTransform();
    painter.translate(0, 2 * rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawText(rect, flags, text);
    painter.setWorldTransform(saved);
}

bool View::isRightToLeft()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

void View::setNeedsDisplay()
{
    // The view's own drawing lies beneath its layers' moving parts.
    forgetBeneathMoving();
    update();
}

void View::setWantsLayer(bool wants)
{
    if (wants == (m_layer != nullptr))
        return;
    if (wants) {
        m_layer = new Layer(this);
        m_layer->setAnchorPoint(QPointF(0, 0));
        m_layer->setBounds(QRectF(QPointF(), m_geometry.size()));
        m_layer->setHostView(this);
    } else {
        delete m_layer;
        m_layer = nullptr;
    }
    update();
}

void View::setAlphaValue(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (alpha >= 1.0) {
        setGraphicsEffect(nullptr); // deletes the effect
        m_opacityEffect = nullptr;
    } else {
        if (!m_opacityEffect) {
            m_opacityEffect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacityEffect);
        }
        m_opacityEffect->setOpacity(alpha);
    }
}

void View::drawRect(QPainter&, const QRectF&)
{
    m_drawsNothing = true;
}

QTransform View::layerTransform() const
{
    QTransform t;
    if (!isFlipped()) {
        t.translate(0, height());
        t.scale(1, -1);
    }
    t.translate(-m_boundsOrigin.x(), -m_boundsOrigin.y());
    return t;
}

Layer* View::layerAt(const QPointF& point) const
{
    return m_layer ? m_layer->hitTest(point) : nullptr;
}

void View::paintEvent(QPaintEvent* event)
{
    ++m_paintGeneration;
    // A view that draws nothing of its own under no layer or a blank one (a row under its clock
    // face) needs no painter: its paints come from what changes over it.
    if (m_drawsNothing && (!m_layer || m_layer->isBlank()))
        return;
    QPainter painter(this);
    if (m_keepsBackdrop)
        keepBackdrop(painter, event->region());
    paintContent(painter, event->region());
    m_paintPixels = nullptr;
}

void View::paintContent(QPainter& painter, const QRegion& exposed)
{
    const QTransform own = layerTransform();
    painter.setWorldTransform(own * painter.worldTransform());
    // Qt clips the painter to the exposed region; drawing code gets its bounding rectangle in
    // the view's own coordinates to skip what cannot show.
    const QRectF dirty = own.inverted().mapRect(QRectF(exposed.boundingRect())) & bounds();
    if (m_layer)
        m_layer->renderExposed(painter, exposed, [this, &dirty](QPainter& p) { drawRect(p, dirty); });
    else
        drawRect(painter, dirty);
}

namespace {

// The backing store's pixels when the painter paints into them (not into a grab or an effect).
QImage* backingPixels(QPainter& painter, QWidget* window)
{
    QBackingStore* store = window->backingStore();
    QPaintEngine* engine = painter.paintEngine();
    if (!store || !engine || engine->paintDevice() != store->paintDevice())
        return nullptr;
    return dynamic_cast<QImage*>(store->paintDevice());
}

} // namespace

void View::copyRows(
    QImage& kept, KeptPart& shown, const QImage& pixels, const QPoint& origin, const QRegion& region)
{
    const double ratio = pixels.devicePixelRatio();
    const int bytes = pixels.depth() / 8;
    const QRect inside = QRect(QPoint(), kept.size());
    for (const QRect& r : region) {
        const QRect part
            = QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect() & inside;
        const QPoint from = part.topLeft() + (QPointF(origin) * ratio).toPoint();
        if (part.isEmpty() || !pixels.rect().contains(QRect(from, part.size())))
            continue;
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(kept.scanLine(part.y() + y) + part.x() * bytes,
                pixels.constScanLine(from.y() + y) + from.x() * bytes, size_t(part.width()) * bytes);
        shown += r;
    }
}

void View::keepBackdrop(QPainter& painter, const QRegion& exposed)
{
    // Qt has painted the views beneath into the exposed region already: keep what they show.
    QImage* pixels = backingPixels(painter, window());
    if (!pixels)
        return; // a grab, or a paint through an effect
    const QPoint origin = mapTo(window(), QPoint());
    const double ratio = pixels->devicePixelRatio();
    const QSize size = (QSizeF(this->size()) * ratio).toSize();
    if (m_backdrop.size() != size || m_backdrop.format() != pixels->format()) {
        m_backdrop = QImage(size, pixels->format());
        m_backdropShown = QRegion();
        m_beneathMovingShown = QRegion();
    }
    if (m_backdrop.devicePixelRatio() != ratio || origin != m_backdropOrigin) {
        // Moved (a scroll): what was kept lay beneath another place.
        m_backdrop.setDevicePixelRatio(ratio);
        m_backdropShown = QRegion();
        m_beneathMovingShown = QRegion();
        m_backdropOrigin = origin;
    }
    // A copy of the rows, in the store's own format.
    const QRegion exposedHere = exposed & rect();
    copyRows(m_backdrop, m_backdropShown, *pixels, origin, exposedHere);
    // What the paint draws beneath a moving sublayer is kept anew.
    m_beneathMovingShown -= exposedHere;
    m_paintPixels = pixels;
    m_paintPart = exposedHere;
}

bool View::keepsBeneathMovingFrom(Layer* layer, const QPainter& painter)
{
    if (!m_paintPixels || !layer->drawnLastUpTo(m_layer))
        return false;
    // Like what lies beneath the view: the view's size in the store's own format.
    const auto fits = [this](const QImage& kept) {
        return kept.size() == m_backdrop.size() && kept.format() == m_backdrop.format();
    };
    const bool fit = fits(m_beneathMoving) && fits(m_beneathStill);
    if (!fit) {
        m_beneathMoving = QImage(m_backdrop.size(), m_backdrop.format());
        m_beneathStill = QImage(m_backdrop.size(), m_backdrop.format());
    }
    if (!fit || layer != m_beneathMovingLayer || painter.worldTransform() != m_beneathMovingWorld) {
        m_beneathMovingShown = QRegion();
        m_beneathMovingLayer = layer;
        m_beneathMovingWorld = painter.worldTransform();
    }
    return true;
}

void View::beneathStillDrawn(Layer* layer, const QPainter& painter)
{
    if (!keepsBeneathMovingFrom(layer, painter))
        return;
    // Counted as kept once what lies beneath the moving sublayer is kept too.
    KeptPart copied;
    copyRows(m_beneathStill, copied, *m_paintPixels, m_backdropOrigin, m_paintPart);
}

void View::beneathMovingDrawn(Layer* layer, const QPainter& painter)
{
    if (keepsBeneathMovingFrom(layer, painter))
        copyRows(m_beneathMoving, m_beneathMovingShown, *m_paintPixels, m_backdropOrigin, m_paintPart);
}

View::KeptPart& View::KeptPart::operator=(const QRegion& part)
{
    region = part;
    single = region.rectCount() == 1 ? region.boundingRect() : QRect();
    return *this;
}

View::KeptPart& View::KeptPart::operator+=(const QRect& rect)
{
    if (!single.isNull() && single.contains(rect))
        return *this;
    return *this = region + rect;
}

View::KeptPart& View::KeptPart::operator-=(const QRegion& part)
{
    if (region.isEmpty() || (!single.isNull() && !part.intersects(single)))
        return *this;
    return *this = region - part;
}

bool View::KeptPart::holds(const QRect& rect) const
{
    return !single.isNull() ? single.contains(rect) : (QRegion(rect) - region).isEmpty();
}

bool View::keptBeneathMoving(const QRect& rect) const
{
    return m_beneathMovingShown.holds(rect);
}

bool View::keptBeneath(const QRect& rect) const
{
    return m_backdropShown.holds(rect);
}

void View::AloneCover::update(const View* view)
{
    count = WidgetTreeChanges::count();
    window = view->window();
    origin = view->mapTo(window, QPoint());
    covered = QRegion();
    // The widgets among `widgets` from `first` on that show, placed in a parent at `at`.
    const auto cover = [this](const QObjectList& widgets, qsizetype first, const QPoint& at) {
        for (qsizetype i = first; i < widgets.size(); ++i) {
            const auto* w = qobject_cast<const QWidget*>(widgets[i]);
            if (w && !w->isWindow() && w->isVisible())
                covered += w->geometry().translated(at);
        }
    };
    // Its own subviews paint after the view.
    cover(view->children(), 0, origin);
    // Up to the window: clipped by each superview, under every later sibling that shows.
    visible = QRect(origin, view->size());
    QPoint at = origin;
    for (const QWidget* w = view; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) {
            visible = QRect();
            return;
        }
        at -= w->pos();
        visible &= QRect(at, parent->size());
        const QObjectList& siblings = parent->children();
        cover(siblings, siblings.indexOf(const_cast<QWidget*>(w)) + 1, at);
    }
}

const View::AloneCover& View::aloneCover() const
{
    if (m_aloneCover.count != WidgetTreeChanges::count() || !m_aloneCover.window)
        m_aloneCover.update(this);
    return m_aloneCover;
}

std::optional<QRegion> View::aloneRegion(const QRect& rect, PassedWidgets* passed) const
{
    const AloneCover& cover = aloneCover();
    const QWidget* top = cover.window;
    const QPoint origin = cover.origin;
    const double ratio = m_backdrop.devicePixelRatio();
    const QPointF device = QPointF(origin) * ratio;
    if (!isVisible() || !keptBeneath(rect) || origin != m_backdropOrigin || origin.x() < 0 || origin.y() < 0
        || device != QPointF(device.toPoint()) || !mask().isEmpty())
        return std::nullopt;
    // Neither an effect nor a mask on the way (but the window's shape), nor paints held back. The
    // way up from a widget another view of the same paint passed is known to be clear.
    const qsizetype known = passed ? passed->size() : 0;
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        if (passed && passed->contains(w))
            break;
        const QWidget* parent = w->parentWidget();
        if (!parent || w->graphicsEffect() || !w->updatesEnabled()
            || (parent != top && !parent->mask().isEmpty())) {
            if (passed)
                passed->resize(known);
            return std::nullopt;
        }
        if (passed)
            passed->append(w);
    }
    const QRect shown = rect.translated(origin) & cover.visible;
    if (cover.covered.intersects(shown))
        return std::nullopt;
    const QRegion shape = top->mask();
    return shape.isEmpty() ? QRegion(shown) : shape & shown;
}

namespace {

// x × a / 255 for each of the four bytes of x, rounded as the painter rounds it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// `count` premultiplied pixels from `from` over those at `to`, source over, rounded as above.
void blendOver(quint32* to, const quint32* from, int count)
{
    int i = 0;
#ifdef __SSE2__
    // Four at a time, each colour channel in a 16-bit lane; four clear pixels are skipped.
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi32(0xff);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff)
            continue;
        __m128i a = _mm_xor_si128(_mm_srli_epi32(s, 24), full);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), a);
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), a);
        rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
        ag = _mm_andnot_si128(lowBytes, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_add_epi32(s, _mm_or_si128(rb, ag)));
    }
#endif
    for (; i < count; ++i) {
        const quint32 s = from[i];
        if (s >= 0xff000000u)
            to[i] = s;
        else if (s != 0)
            to[i] = s + byteMul(to[i], 255 - (s >> 24));
    }
}

// Puts `image` at `at` in the window's device pixels (32 bits each), only within `clip` and, when
// it is not null, within `within`: a copy when `replace`, else the image (premultiplied) over
// what is there, pixel for pixel as a painter draws it, only where `painted` (when given) says a
// row has pixels that are not fully transparent.
void putPixels(QImage& pixels, const QImage& image, const QPoint& at, const QRect& within,
    const QVarLengthArray<QRect, 8>& clip, bool replace, const Layer::PaintedRows* painted = nullptr)
{
    if (painted && painted->rows.size() != size_t(image.height()))
        painted = nullptr;
    QRect area(at, image.size());
    if (!within.isNull())
        area &= within;
    uchar* const base = pixels.bits();
    const qsizetype perLine = pixels.bytesPerLine();
    for (const QRect& c : clip) {
        const QRect r = area & c;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* to = reinterpret_cast<quint32*>(base + y * perLine) + r.left();
            const auto* from
                = reinterpret_cast<const quint32*>(image.constScanLine(y - at.y())) + (r.left() - at.x());
            if (replace) {
                std::memcpy(to, from, size_t(r.width()) * 4);
                continue;
            }
            int begin = 0;
            int end = r.width();
            if (painted) {
                const auto [first, past] = painted->rows[size_t(y - at.y())];
                begin = std::max(begin, first + at.x() - r.left());
                end = std::min(end, past + at.x() - r.left());
            }
            if (end > begin)
                blendOver(to + begin, from + begin, end - begin);
        }
    }
}

} // namespace

void View::keepBeneathMovingAnew(const QImage& picture, const QRect& part, const QPoint& at)
{
    // As a paint would: what lies beneath the layer, then the picture over it.
    const QVarLengthArray<QRect, 8> target { part.translated(at) & m_beneathMoving.rect()
        & m_beneathStill.rect() };
    putPixels(m_beneathMoving, m_beneathStill, QPoint(), QRect(), target, true);
    putPixels(m_beneathMoving, picture, at, QRect(), target, false);
}

bool View::paintAloneOverKept(QImage& pixels, const QRect& rect, const QRegion& shown)
{
    // Nothing but the moving sublayer changed since what lies beneath it was kept: the paint starts
    // from those pixels and puts the sublayer's picture and the one over it on them, all in the
    // window's device pixels, without a painter. At a whole scale factor only, where the view's
    // pixels are whole pixels of the window's.
    const double ratio = pixels.devicePixelRatio();
    const int scale = int(ratio);
    Layer* const around = m_beneathMovingLayer.data();
    if (!around)
        return false;
    const bool direct
        = scale == ratio && scale >= 1 && pixels.depth() == 32 && m_beneathMoving.format() == pixels.format();
    // A sublayer around the moving one changed (a minute hand stepped on): its part of the
    // pictures is drawn again, and what lies beneath the moving sublayer there kept anew.
    if (around->stillDirty()) {
        QRect part;
        QPoint at;
        if (!direct)
            forgetBeneathMoving(rect);
        else if (!around->redrawStillFor(m_beneathMovingWorld, ratio, &part, &at))
            forgetBeneathMoving();
        else if (!part.isEmpty())
            keepBeneathMovingAnew(around->m_stillBelow.image, part, at);
    }
    if (!direct || !keptBeneathMoving(rect) || !around->keepsAroundMoving(ratio, m_beneathMovingWorld))
        return false;
    QVarLengthArray<QRect, 8> clip;
    for (const QRect& r : shown) {
        const QRect part = QRect(r.topLeft() * scale, r.size() * scale) & pixels.rect();
        if (!part.isEmpty())
            clip.append(part);
    }
    ++m_paintGeneration;
    const QPoint origin = m_backdropOrigin * scale;
    const QRect source(rect.topLeft() * scale, rect.size() * scale);
    putPixels(pixels, m_beneathMoving, origin, source.translated(origin), clip, true);
    around->paintOverKeptBeneath(
        [&](const QImage& image, const QPoint& at, const QRect& within, const Layer::PaintedRows* painted) {
            const QRect part = within.isNull() ? QRect() : within.translated(origin);
            if (image.format() == QImage::Format_ARGB32_Premultiplied)
                putPixels(pixels, image, origin + at, part, clip, false, painted);
            else
                putPixels(pixels, image.convertToFormat(QImage::Format_ARGB32_Premultiplied), origin + at,
                    part, clip, false);
        },
        m_beneathMovingWorld, ratio, source, m_paintGeneration);
    return true;
}

void View::paintAlone(QPainter& painter, const QImage& pixels, const QRect& rect, const QRegion& shown)
{
    const double ratio = pixels.devicePixelRatio();
    const QRectF source(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
    ++m_paintGeneration;
    // As paintAloneOverKept does, at a scale factor that is not whole: with the painter, in the
    // view's device pixels.
    Layer* const around = m_beneathMovingLayer.data();
    if (around && keptBeneathMoving(rect) && around->keepsAroundMoving(ratio, m_beneathMovingWorld)) {
        painter.resetTransform();
        painter.setClipRegion(shown);
        const QPointF device = QPointF(m_backdropOrigin) * ratio;
        painter.setWorldTransform(
            QTransform::fromTranslate(device.x(), device.y()) * QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(source.topLeft(), m_beneathMoving, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        around->paintOverKeptBeneath(Layer::drawingWith(painter), m_beneathMovingWorld, ratio,
            source.toAlignedRect(), m_paintGeneration);
        return;
    }
    // The painter is on the window's pixels; it draws in the view's own coordinates, as in the
    // view's paint event, through a view transform that moves them to where the view lies.
    painter.setWorldTransform(QTransform());
    painter.setWindow(QRect(QPoint(), size()));
    painter.setViewport(QRect(m_backdropOrigin, size()));
    const QRegion part = shown.translated(-m_backdropOrigin);
    painter.setClipRegion(part);
    // What lies beneath, then the view's drawing over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(rect), m_backdrop, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_paintPixels = &pixels;
    m_paintPart = part & rect;
    painter.save();
    paintContent(painter, QRegion(rect));
    painter.restore();
    m_paintPixels = nullptr;
}

// Paints views that asked to repaint a part on their own, once the events at hand are handled:
// for each window, one paint into its backing store and one flush.
// A view waiting for its paint holds the part asked for (`m_aloneRequest`); a view that goes
// leaves the queue.
class AlonePaints : public QObject {
public:
    static AlonePaints& instance()
    {
        static AlonePaints* paints = new AlonePaints;
        return *paints;
    }
    void request(View* view, const QRect& rect)
    {
        if (view->m_aloneRequest.isEmpty())
            m_requests.append(view);
        view->m_aloneRequest |= rect;
        if (!m_scheduled) {
            m_scheduled = true;
            QMetaObject::invokeMethod(this, &AlonePaints::paint, Qt::QueuedConnection);
        }
    }
    void forget(View* view)
    {
        m_requests.removeOne(view);
        std::replace(m_painting.begin(), m_painting.end(), view, static_cast<View*>(nullptr));
    }

private:
    void paint()
    {
        m_scheduled = false;
        m_painting.clear();
        m_painting.swap(m_requests);
        QList<View*>& requests = m_painting;
        // Each view's window as its cover knows it: asked of Qt, it is a walk up the whole tree.
        const auto windowOf = [](const View* view) { return view->aloneCover().window.data(); };
        while (!requests.isEmpty()) {
            QWidget* top = requests.first() ? windowOf(requests.first()) : nullptr;
            const bool paintsNow = paintable(top);
            QVarLengthArray<std::tuple<View*, QRect, QRegion>, 8> paints;
            QRegion region;
            View::PassedWidgets passed;
            for (qsizetype i = 0; i < requests.size();) {
                View* view = requests[i];
                if (view && windowOf(view) != top) {
                    ++i;
                    continue;
                }
                requests.removeAt(i);
                if (!view)
                    continue;
                const QRect rect = std::exchange(view->m_aloneRequest, QRect());
                const std::optional<QRegion> shown
                    = paintsNow ? view->aloneRegion(rect, &passed) : std::nullopt;
                if (!shown)
                    view->update(rect);
                else if (!shown->isEmpty()) {
                    paints.append({ view, rect, *shown });
                    region += *shown;
                }
            }
            if (paints.isEmpty())
                continue;
            QBackingStore* store = top->backingStore();
            store->beginPaint(region);
            // Asked for only now: with a scale factor, the store hands out a new image at each paint.
            if (auto* painted = dynamic_cast<QImage*>(store->paintDevice())) {
                // A painter only for the views that need one.
                std::optional<QPainter> painter;
                for (const auto& [view, rect, shown] : paints) {
                    if (view->paintAloneOverKept(*painted, rect, shown))
                        continue;
                    if (!painter)
                        painter.emplace(painted);
                    view->paintAlone(*painter, *painted, rect, shown);
                }
            }
            store->endPaint();
            store->flush(region, top->windowHandle());
        }
    }
    // Whether views may paint into the window's pixels now. The pixels themselves are asked for
    // once the store's paint has begun.
    static bool paintable(QWidget* top)
    {
        if (!top || !top->backingStore() || !top->windowHandle() || !top->windowHandle()->isExposed()
            || top->testAttribute(Qt::WA_WState_InPaintEvent) || !top->updatesEnabled())
            return false;
        // A window whose size changed and was not painted since keeps a store of its old size.
        return top->backingStore()->size() == top->size()
            && dynamic_cast<QImage*>(top->backingStore()->paintDevice());
    }
    QList<View*> m_requests;
    QList<View*> m_painting; // the requests being painted (null where a view went meanwhile)
    bool m_scheduled = false;
};

void View::forgetAloneRequest()
{
    AlonePaints::instance().forget(this);
}

void View::repaintAlone(const QRect& rect)
{
    // Until the view's paints have kept what lies beneath the part, it is painted as usual, and
    // each such paint keeps what it finds there.
    m_keepsBackdrop = true;
    const QRect part = rect & this->rect();
    // Painted with the other updates at hand, as before it could be painted alone: the whole
    // view, so that this one paint keeps all that lies beneath it (a seconds hand would otherwise
    // paint through the views beneath for the minute its first sweep takes).
    if (!keptBeneath(part) || aloneCover().origin != m_backdropOrigin) {
        update();
        return;
    }
    if (!part.isEmpty())
        AlonePaints::instance().request(this, part);
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_settingGeometry)
        return;
    // Resized from outside (a window or a Qt layout): take the size as the new frame.
    m_geometry.setSize(QSizeF(size()));
    if (m_layer)
        m_layer->setBounds(QRectF(m_layer->bounds().topLeft(), m_geometry.size()));
    if (m_engine)
        m_engine->rootSizeChanged();
    else if (LayoutEngine* engine = superview() ? existingLayoutEngine() : nullptr)
        engine->frameChanged(this);
}

bool View::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (superview()) {
            m_engine.reset(); // no longer a root: the new tree's engine takes the constraints
            if (LayoutEngine* engine = rootView()->existingLayoutEngine())
                engine->addSubtree(this);
            else if (!m_held.isEmpty() || !subviews().isEmpty())
                layoutEngine();
        } else if (m_engine) {
            m_engine->rootSizeChanged();
        }
        viewDidMoveToSuperview();
        notifyWindowChange();
        break;
    case QEvent::Move:
        if (!m_settingGeometry) {
            QPointF topLeft = QPointF(pos());
            if (View* s = superview())
                topLeft += s->contentOffset();
            m_geometry.moveTopLeft(topLeft);
            if (LayoutEngine* engine = superview() ? existingLayoutEngine() : nullptr)
                engine->frameChanged(this);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void View::notifyWindowChange()
{
    if (window() != m_lastWindow) {
        m_lastWindow = window();
        viewDidMoveToWindow();
    }
    for (View* child : subviews())
        child->notifyWindowChange();
}

} // namespace platform
