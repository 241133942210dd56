#pragma once

#include "platform/ui/View.h"
#include "platform/ui/touchstrip/ScrubberDelegate.h"

#include <QColor>
#include <QSet>

namespace platform {

// A horizontally scrolling strip of text items. The proportional layout shows a fixed number of
// items across the view's width; free scrolling follows a pointer drag (the stand-in for a
// finger) and, with centred alignment, comes to rest with an item boundary on the grid of the
// layout. In a right-to-left interface item 0 stands at the right end; the scroll offset is
// always measured from the left.
//
// Pointer input: a press begins an interaction; a release ends it, and when the pointer did not
// travel it is a tap on the item under it; Escape, or losing the pointer, cancels it.
class Scrubber : public View {
    Q_OBJECT
public:
    enum class Mode { Fixed, Free };
    enum class Alignment { None, Leading, Trailing, Center };
    enum class SelectionOverlayStyle { None, OutlineOverlay };

    explicit Scrubber(QWidget* parent = nullptr);
    ~Scrubber() override;

    ScrubberDelegate* delegate() const { return m_delegate; }
    // Not owned; a scrubber that is its own delegate clears it in its destructor. Setting one
    // loads the items.
    void setDelegate(ScrubberDelegate* delegate);

    int visibleItemCount() const { return m_visibleItemCount; }
    // The proportional layout: each item is the view's width divided by this number.
    void setProportionalLayout(int visibleItemCount);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    bool showsArrowButtons() const { return m_showsArrowButtons; }
    void setShowsArrowButtons(bool shows) { m_showsArrowButtons = shows; }
    bool showsAdditionalContentIndicators() const { return m_showsAdditionalContentIndicators; }
    void setShowsAdditionalContentIndicators(bool shows);
    Alignment itemAlignment() const { return m_itemAlignment; }
    void setItemAlignment(Alignment alignment) { m_itemAlignment = alignment; }
    SelectionOverlayStyle selectionOverlayStyle() const { return m_selectionOverlayStyle; }
    void setSelectionOverlayStyle(SelectionOverlayStyle style);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Item identifiers whose items have a view (the text item).
    void registerItemIdentifier(const QString& identifier);
    ScrubberTextItem makeItemWithIdentifier(const QString& identifier) const;

    qint64 numberOfItems() const { return m_count; }
    // Reads the number of items again and redraws; a scroll offset that no longer fits is pulled
    // back. Reports the visible range when it changed.
    void reloadData();

    qint64 selectedIndex() const { return m_selectedIndex; }
    // -1 clears the selection; indexes outside the items clear it too.
    void setSelectedIndex(qint64 index);

    double itemWidth() const;
    // The left edge of the visible part of the content (the clip view's bounds origin).
    double contentOffset() const { return offset(); }
    // Clamped to the content; announces boundsChanged and the visible range when it moved.
    void setContentOffset(double offset);
    // Scrolls so that the (logical) item stands in the centre, as far as the content allows.
    // Indexes outside the items are ignored.
    void scrollItemAtIndexToCenter(qint64 index);
    // The logical items at least partly in view.
    ScrubberRange visibleRange() const;
    // The logical item under a point of the view; -1 when there is none.
    qint64 itemIndexAt(const QPointF& point) const;
    // The logical index of a physical place counted from the left, and the other way.
    qint64 logicalIndex(qint64 physical) const;

    bool isInteracting() const { return m_interacting; }
    void cancelInteraction();

    bool isFlipped() const override { return true; }

signals:
    // The visible part of the content moved (the stand-in of the clip view's bounds change).
    void boundsChanged();

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double offset() const;
    void storeOffset(double points);
    double maximumOffset() const;
    void reportVisibleRange();
    void endInteraction(bool cancelled);

    ScrubberDelegate* m_delegate = nullptr;
    int m_visibleItemCount = 1;
    Mode m_mode = Mode::Fixed;
    bool m_showsArrowButtons = false;
    bool m_showsAdditionalContentIndicators = false;
    Alignment m_itemAlignment = Alignment::None;
    SelectionOverlayStyle m_selectionOverlayStyle = SelectionOverlayStyle::None;
    QColor m_backgroundColor;
    QSet<QString> m_registered;
    qint64 m_count = 0;
    qint64 m_selectedIndex = -1;
    double m_offsetItems = 0; // in items, so that it holds when the view is resized
    bool m_hasScrolled = false;
    std::optional<ScrubberRange> m_reportedRange;
    bool m_interacting = false;
    bool m_dragging = false;
    QPointF m_pressPosition;
    double m_pressOffset = 0;
};

} // namespace platform
