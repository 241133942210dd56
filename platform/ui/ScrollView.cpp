/*
 * Scrolls a document by changing the clip view's bounds origin, which holds the scroll position.
 * The wheel and scrollRectToVisible write a constrained origin, then reflectScrolledClipView
 * copies it into the bars; a bar the user moves writes the origin from its own value, and
 * m_syncing keeps the two directions from feeding each other. A child object times how long the
 * bars stay up and calls back to set their opacity and visibility. A hook in the current layout
 * engine repeats the copy after a pass, so a changed document size reaches the bars' ranges.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/ClipView.h"
#include "platform/ui/LayoutEngine.h"

#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace platform {

namespace {
constexpr int scrollerThickness = 8;
constexpr int scrollersHoldMilliseconds = 1000;
constexpr int scrollersFadeMilliseconds = 300;

// Overlay scroll bars lie over the list's content: they come up while the list scrolls or is
// asked to flash, stay a moment after the scrolling stops, then fade out. A child object of the
// scroll view holds that state.
class ScrollerFader : public QObject {
public:
    // The class has no Q_OBJECT macro, so findChild cannot pick it out by type; faderOf searches
    // for this object name and casts the result. Another direct child of the scroll view must not
    // carry the same name.
    static constexpr const char* name = "scrollerFader";
    // The state goes from hidden to shown to fading and back to hidden. changed is called along
    // the way so the owner can apply opacity and visibility; held is asked only when the hold time
    // runs out.
    ScrollerFader(QObject* parent, std::function<void()> changed, std::function<bool()> held)
        : QObject(parent)
        , m_changed(std::move(changed))
        , m_held(std::move(held))
    {
        setObjectName(QString::fromLatin1(name));
        // Single shot, so the timeout handler decides each time whether to wait again. A held bar
        // is checked once a second: let go 300 ms after one check, it starts to fade 700 ms later.
        m_hold.setSingleShot(true);
        m_hold.setInterval(scrollersHoldMilliseconds);
        connect(&m_hold, &QTimer::timeout, this, [this] {
            // A bar the user holds or points at stays until it is let go.
            if (m_held())
                m_hold.start();
            else
                m_fade.start();
        });
        m_fade.setDuration(scrollersFadeMilliseconds);
        m_fade.setStartValue(1.0);
        m_fade.setEndValue(0.0);
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            m_changed();
        });
        // Only a fade that runs to its end gets here. Stopping it halfway, as show does, emits no
        // finished signal, so a new scroll does not lose its bars.
        connect(&m_fade, &QVariantAnimation::finished, this, [this] {
            m_shown = false;
            m_changed();
        });
    }
    void show()
    {
        // The fade stops first, or its next step would overwrite the full opacity. Starting a
        // running timer restarts it, so the hold counts from the latest call.
        m_fade.stop();
        m_opacity = 1.0;
        m_shown = true;
        m_changed();
        m_hold.start();
    }
    bool isShown() const { return m_shown; }
    double opacity() const { return m_opacity; }
    // Whether the clip view moved since the bars last followed it: any move is a scroll.
    bool takeOrigin(const QPointF& origin)
    {
        // The stored origin starts at (0, 0), so the first look at an unscrolled view reports no
        // move. Asking twice with the same origin answers false the second time.
        const bool moved = origin != m_origin;
        m_origin = origin;
        return moved;
    }

private:
    std::function<void()> m_changed;
    std::function<bool()> m_held;
    QTimer m_hold;
    QVariantAnimation m_fade;
    QPointF m_origin;
    double m_opacity = 1.0;
    bool m_shown = false;
};

// Null while the scroll view is being torn down.
ScrollerFader* faderOf(const QObject* view)
{
    // Direct children only, so the fader of a scroll view nested inside the document is not
    // returned.
    return static_cast<ScrollerFader*>(
        view->findChild<QObject*>(QString::fromLatin1(ScrollerFader::name), Qt::FindDirectChildrenOnly));
}

bool scrollersShown(const QObject* view)
{
    ScrollerFader* fader = faderOf(view);
    return fader && fader->isShown();
}
} // namespace

ScrollView::ScrollView(QWidget* parent)
    : View(parent)
    , m_clipView(new ClipView(this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
{
    // Nothing may call show until the loop below has given both bars their opacity effects,
    // because the first callback uses them.
    new ScrollerFader(
        this,
        [this] {
            ScrollerFader* fader = faderOf(this);
            for (QScrollBar* bar : { m_vertical, m_horizontal })
                static_cast<QGraphicsOpacityEffect*>(bar->graphicsEffect())->setOpacity(fader->opacity());
            m_vertical->setVisible(fader->isShown() && m_hasVertical && m_vertical->maximum() > 0);
            m_horizontal->setVisible(fader->isShown() && m_hasHorizontal && m_horizontal->maximum() > 0);
        },
        [this] {
            for (QScrollBar* bar : { m_vertical, m_horizontal })
                if (bar->isVisible() && (bar->isSliderDown() || bar->underMouse()))
                    return true;
            return false;
        });
    for (QScrollBar* bar : { m_vertical, m_horizontal }) {
        bar->hide();
        bar->setGraphicsEffect(new QGraphicsOpacityEffect(bar));
        connect(bar, &QScrollBar::valueChanged, this, [this](int) {
            // The setRange and setValue calls in reflectScrolledClipView emit this signal too;
            // without the check the bars' whole numbers would replace a fractional origin in the
            // clip view.
            if (m_syncing)
                return;
            m_clipView->setBoundsOrigin(QPointF(m_horizontal->value(), m_vertical->value()));
            if (ScrollerFader* fader = faderOf(this)) {
                // Records the new origin, so the next reflectScrolledClipView does not take this
                // move for another scroll and restart the hold.
                fader->takeOrigin(m_clipView->boundsOrigin());
                fader->show();
            }
        });
    }
    applyKnobStyle();
    followLayoutPasses();
}

void ScrollView::followLayoutPasses()
{
    // The document may change size without this view changing its own, so the scroll bars follow
    // every pass of whichever tree the view is in now: one hook in that tree, none in the last.
    LayoutEngine* engine = layoutEngine();
    if (engine == m_followedEngine)
        return;
    // The QPointer reads null once the old engine is destroyed; its hooks went with it, so there
    // is nothing to take back.
    if (m_followedEngine)
        m_followedEngine->removePassHooks(this);
    m_followedEngine = engine;
    engine->addPassHook(this, [this] { reflectScrolledClipView(); });
}

void ScrollView::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    m_clipView->setAutoFillBackground(draws);
}

void ScrollView::viewDidMoveToSuperview()
{
    View::viewDidMoveToSuperview();
    followLayoutPasses();
}

void ScrollView::viewDidMoveToWindow()
{
    View::viewDidMoveToWindow();
    followLayoutPasses();
}

View* ScrollView::documentView() const
{
    return m_clipView->documentView();
}

void ScrollView::setDocumentView(View* view)
{
    m_clipView->setDocumentView(view);
}

void ScrollView::setContentView(ClipView* clipView)
{
    // Passing the current clip view must do nothing, since the code below deletes the current one.
    if (!clipView || clipView == m_clipView)
        return;
    View* document = m_clipView->documentView();
    // The document leaves the old clip view before that is deleted, and joins the new one once it
    // is a subview here.
    if (document)
        m_clipView->setDocumentView(nullptr);
    delete m_clipView;
    m_clipView = clipView;
    clipView->setAutoFillBackground(m_drawsBackground);
    addSubview(clipView);
    // Kept at the bottom of the stack so that the bars stay above the content.
    clipView->lower();
    if (document)
        clipView->setDocumentView(document);
    reflectScrolledClipView();
}

void ScrollView::setHasVerticalScroller(bool has)
{
    m_hasVertical = has;
    reflectScrolledClipView();
}

void ScrollView::setHasHorizontalScroller(bool has)
{
    m_hasHorizontal = has;
    reflectScrolledClipView();
}

void ScrollView::setScrollerKnobStyle(KnobStyle style)
{
    m_knobStyle = style;
    applyKnobStyle();
}

void ScrollView::applyKnobStyle()
{
    styleAsOverlayScroller(m_vertical, m_knobStyle);
    styleAsOverlayScroller(m_horizontal, m_knobStyle);
}

// Default and Dark give the same dark knob; only Light picks the white one.
void ScrollView::styleAsOverlayScroller(QScrollBar* bar, KnobStyle style)
{
    if (!bar)
        return;
    // Light knobs on dark content, dark knobs on light content.
    const QString knob = style == KnobStyle::Light ? QStringLiteral("rgba(255,255,255,140)")
                                                   : QStringLiteral("rgba(0,0,0,120)");
    const QString sheet = QStringLiteral("QScrollBar { background: transparent; border: none; }"
                                         "QScrollBar::handle { background: %1; border-radius: 3px; }"
                                         "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                                         "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                              .arg(knob);
    // Setting a style sheet makes Qt style the widget again, so an unchanged one is skipped.
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

void ScrollView::reflectScrolledClipView()
{
    View* document = documentView();
    // Without a document the size is QSizeF(), which is -1 by -1, so the ranges below come out as
    // 0 and the bars stay hidden.
    const QSizeF documentSize = document ? document->layoutGeometry().size() : QSizeF();
    const QSizeF visible = m_clipView->layoutGeometry().size();
    const QPointF origin = m_clipView->boundsOrigin();
    m_syncing = true;
    // A document 1000 high with 300 visible gives a range of 0 to 700. The range goes before the
    // value because a scroll bar clamps its value: 700 set against an old maximum of 0 would be
    // stored as 0.
    m_vertical->setRange(0, std::max(0, static_cast<int>(documentSize.height() - visible.height())));
    m_vertical->setPageStep(static_cast<int>(visible.height()));
    m_vertical->setValue(static_cast<int>(origin.y()));
    m_horizontal->setRange(0, std::max(0, static_cast<int>(documentSize.width() - visible.width())));
    m_horizontal->setPageStep(static_cast<int>(visible.width()));
    m_horizontal->setValue(static_cast<int>(origin.x()));
    m_syncing = false;
    // Any move (the wheel, the keyboard, an animated scroll) shows the bars; a pass that only
    // lays the document out again leaves them as they are.
    ScrollerFader* fader = faderOf(this);
    // show calls back at once and reads the bars' maximums, so it has to come after the new
    // ranges.
    if (fader && fader->takeOrigin(origin))
        fader->show();
    // Decided again even without a move, because the new ranges may have changed which bars are
    // needed.
    const bool shown = scrollersShown(this);
    m_vertical->setVisible(shown && m_hasVertical && m_vertical->maximum() > 0);
    m_horizontal->setVisible(shown && m_hasHorizontal && m_horizontal->maximum() > 0);
    placeScrollers();
}

void ScrollView::flashScrollers()
{
    if (ScrollerFader* fader = faderOf(this))
        fader->show();
}

void ScrollView::placeScrollers()
{
    // In a view 200 by 100 the vertical bar covers x 192 to 200 and the horizontal one y 92 to
    // 100; they overlap in the corner.
    m_vertical->setGeometry(width() - scrollerThickness, 0, scrollerThickness, height());
    m_horizontal->setGeometry(0, height() - scrollerThickness, width(), scrollerThickness);
    m_vertical->raise();
    m_horizontal->raise();
}

void ScrollView::layout()
{
    View::layout();
    reflectScrolledClipView();
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // Only moves the bars; their ranges follow in layout and in the hook after a pass.
    placeScrollers();
}

void ScrollView::scrollRectToVisible(const QRectF& rect)
{
    const QRectF visible = m_clipView->documentVisibleRect();
    if (visible.isEmpty() || visible.contains(rect))
        return;
    // New origin for one axis. With 100 to 300 shown, a span of 280 to 350 moves it by min(50,
    // 180) = 50, just showing the end. A span of 150 to 500 moves it by min(200, 50) = 50, which
    // puts its start at the edge.
    const auto along = [](double start, double end, double shownStart, double shownEnd, double at) {
        if (start < shownStart)
            return at - (shownStart - start);
        if (end > shownEnd)
            return at + std::min(end - shownEnd, start - shownStart);
        return at;
    };
    const QPointF at = m_clipView->boundsOrigin();
    const QPointF origin(along(rect.left(), rect.right(), visible.left(), visible.right(), at.x()),
        along(rect.top(), rect.bottom(), visible.top(), visible.bottom(), at.y()));
    m_clipView->setBoundsOrigin(m_clipView->constrainBoundsOrigin(origin));
    reflectScrolledClipView();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    QPointF delta = event->pixelDelta();
    // Without a pixel delta the wheel angle is used: a usual notch of 120 scrolls by 40, half a
    // notch by 20.
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * 40.0;
    if (!m_hasHorizontal)
        delta.setX(0);
    if (!m_hasVertical && m_hasHorizontal && delta.x() == 0)
        delta = QPointF(delta.y(), 0); // a plain wheel scrolls a horizontal list sideways
    else if (!m_hasVertical)
        delta.setY(0);
    const QPointF origin = m_clipView->constrainBoundsOrigin(m_clipView->boundsOrigin() - delta);
    // Nothing moved, as at the end of the document. Ignoring the event lets Qt offer it to the
    // parent widget, so an enclosing scroll view can take over.
    if (origin == m_clipView->boundsOrigin()) {
        event->ignore();
        return;
    }
    m_clipView->setBoundsOrigin(origin);
    reflectScrolledClipView();
    event->accept();
}

} // namespace platform
