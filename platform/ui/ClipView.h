#pragma once

#include "platform/ui/View.h"

namespace platform {

// The visible part of a scroll view's document: a flipped view whose bounds origin is the
// scroll position.
class ClipView : public View {
    Q_OBJECT
public:
    explicit ClipView(QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }
    View* documentView() const;
    void setDocumentView(View* view);
    // The part of the document that shows, in the document's coordinates.
    QRectF documentVisibleRect() const { return bounds(); }
    // Keeps the origin within the document (for scrolling by the user).
    QPointF constrainBoundsOrigin(const QPointF& origin) const;

private:
    QPointer<View> m_documentView;
};

} // namespace platform
