#pragma once

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

#include <QPointer>

class QScrollBar;

namespace platform {

class ClipView;

// A view that shows part of a larger document view through a clip view and scrolls it with the
// wheel, the touchpad or its overlay scroll bars. Scroll bars float over the content and show
// only when the document is larger than the visible part and the axis has a scroller.
class ScrollView : public View {
    Q_OBJECT
public:
    enum class KnobStyle { Default, Dark, Light };

    explicit ScrollView(QWidget* parent = nullptr);

    ClipView* contentView() const { return m_clipView; }
    // Replaces the clip view (the scroll view takes it); the document view moves over.
    void setContentView(ClipView* clipView);
    View* documentView() const;
    void setDocumentView(View* view);

    bool hasVerticalScroller() const { return m_hasVertical; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return m_hasHorizontal; }
    void setHasHorizontalScroller(bool has);
    KnobStyle scrollerKnobStyle() const { return m_knobStyle; }
    void setScrollerKnobStyle(KnobStyle style);
    // Gives a scroll bar of its own the look of these scrollers: a thin knob of the style over the
    // content, no track and no arrows.
    static void styleAsOverlayScroller(QScrollBar* bar, KnobStyle style);
    bool drawsBackground() const { return m_drawsBackground; }
    // Whether the clip view fills the visible part with the window background under the document.
    void setDrawsBackground(bool draws);

    // Brings the scroll bars in line with the clip view's position and the document's size.
    void reflectScrolledClipView();
    // Scrolls as little as shows the whole rectangle (in the document's coordinates), or its start
    // when it is larger than the visible part.
    void scrollRectToVisible(const QRectF& rect);
    void flashScrollers();
    QScrollBar* verticalScrollBar() const { return m_vertical; }
    QScrollBar* horizontalScrollBar() const { return m_horizontal; }

    void layout() override;
    void viewDidMoveToSuperview() override;
    void viewDidMoveToWindow() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeScrollers();
    void followLayoutPasses();
    void applyKnobStyle();

    ClipView* m_clipView;
    QScrollBar* m_vertical;
    QScrollBar* m_horizontal;
    bool m_hasVertical = true;
    bool m_hasHorizontal = false;
    bool m_drawsBackground = false;
    bool m_syncing = false;
    KnobStyle m_knobStyle = KnobStyle::Default;
    QPointer<LayoutEngine> m_followedEngine;
};

} // namespace platform
