/*
 * Declares a view that hands its string to a text layer and takes its intrinsic size from that
 * layer. The string lives in both places, and the setter here is what keeps the two copies equal.
 */
#pragma once

#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

#include "app/interfacekit/text/QXTextLayer.h"

// A view that shows an attributed string through a QXTextLayer filling its bounds.
class QXTextSubPxText : public QXViewLight {
    Q_OBJECT
public:
    explicit QXTextSubPxText(QWidget* parent = nullptr);
    ~QXTextSubPxText() override;

    QXTextLayer* textLayer() const { return m_textLayer; }
    const std::optional<QXAttributedString>& attributedStringValue() const { return m_attributedStringValue; }
    // Go through this rather than textLayer()->setString(), which would leave the stored value
    // stale and the intrinsic size not invalidated.
    void setAttributedStringValue(const std::optional<QXAttributedString>& value);
    QSizeF intrinsicContentSize() const override;
    void updateContentScale();

    // Both hooks lead to the same update, since either event can change the device pixel ratio the
    // text is placed for.
    void qxUINeedRefreshDueToScreenDidUpdate() override { updateContentScale(); }
    void qxViewDidMoveToWindow() override { updateContentScale(); }

    // Stored only, as the interface files give them.
    bool drawsBackground = false;
    bool editable = false;
    bool bezeled = false;
    bool bordered = false;
    bool selectable = false;
    qint64 maximumNumberOfLines = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXTextLayer> m_textLayer;
    std::optional<QXAttributedString> m_attributedStringValue;
};
