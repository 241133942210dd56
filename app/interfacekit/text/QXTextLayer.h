#pragma once

#include "app/interfacekit/text/QXAttributedString.h"
#include "platform/ui/Layer.h"

#include <QPointer>
#include <optional>

namespace platform {
class View;
}

// A layer that draws an attributed string crisply on a transparent background: the antialiased
// text over a faint (0.15) copy of itself smoothed against the window background, as the
// desktop draws sub-pixel text onto layers.
class QXTextLayer : public platform::Layer {
    Q_OBJECT
public:
    explicit QXTextLayer(QObject* parent = nullptr);

    const std::optional<QXAttributedString>& string() const { return m_string; }
    void setString(const std::optional<QXAttributedString>& string);
    void updateContent() { setNeedsDisplay(); }
    platform::View* parentView() const { return m_parentView; }
    void setParentView(platform::View* view) { m_parentView = view; }
    // The screen scale the text is placed for: positions are rounded to its device pixels.
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale) { m_contentsScale = scale > 0 ? scale : 1.0; }
    QRectF previousBound() const { return m_previousBound; }
    void setPreviousBound(const QRectF& bound) { m_previousBound = bound; }

    // Where the text's baseline starts, in the layer's upward coordinates: (0, 0) for no text.
    QPointF positionForTextAttributesInBounds(
        const std::optional<QXAttributedString>& string, const QRectF& bounds) const;
    // The unlimited size of the layer's own string plus 4 points of width; zero for no argument.
    QSizeF minimumBoundingSizeForAttr(const std::optional<QXAttributedString>& string) const;

protected:
    void drawInContext(QPainter& painter) override;

private:
    std::optional<QXAttributedString> m_string;
    QPointer<platform::View> m_parentView;
    QRectF m_previousBound;
    double m_contentsScale = 1.0;
};
