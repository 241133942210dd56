#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

// The rounded, shadowed card that holds the add-city panel in the large layout. Views added to
// it go into its rounded inner view, so the panel is clipped to the card's corners.
class QXAddCityLargeSubContainerView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 4;
    static constexpr double kShadowRadius = 3;

    explicit QXAddCityLargeSubContainerView(QWidget* parent = nullptr);

    void awakeFromNib();
    // Adds the view to the rounded inner view once it exists, edge to edge.
    void addCardSubview(platform::View* view);
    platform::View* innerView() const { return m_inner; }
    void qxUINeedRefresh() override { setNeedsDisplay(); }
    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF cardRect() const;
    QPointer<platform::View> m_inner;
};
