#pragma once

#include "platform/ui/ScrollView.h"

// The scroll view of the program's lists, laid out only by constraints: it pins itself into each
// new superview, its clip view into itself and its document into the clip view. It scrolls
// vertically by default; stacking horizontally, the document grows sideways and the scroll view
// hugs it, centred, up to the width of its superview. Its knobs follow the window colour.
class QXScrollView : public platform::ScrollView {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    static constexpr const char* windowColorBinding = "windowColor";

    explicit QXScrollView(QWidget* parent = nullptr);
    ~QXScrollView() override;

    bool isStackingHorizontal() const { return m_isStackingHorizontal; }
    void setIsStackingHorizontal(bool horizontal);
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);

    void setQXDocumentView(platform::View* view);
    platform::View* qxDocumentView() const { return documentView(); }
    platform::ClipView* qxContentView() const { return contentView(); }
    QPointF contentOffset() const;
    QRectF visibleFrame() const;
    // The distance still to scroll to the far end (y), and the horizontal position from the
    // leading edge (x).
    QPointF contentOffsetToTop() const;
    void updateScrollStyle();

    void layout() override;
    virtual void qxlayout() { }
    void viewDidMoveToSuperview() override;

signals:
    void windowColorChanged(qint64 windowColor);

private:
    void addConstraintToSuperView();
    void addConstraintToDocumentView();

    bool m_isStackingHorizontal = false;
    qint64 m_windowColor = 0;
};
