/*
 * Holds a string with its style and paints them in one override. Changes go through the setters,
 * which also report that the content changed. The getters return what was set, so string() gives
 * the full text even when a shortened form is drawn.
 */
#pragma once

#include "platform/ui/Layer.h"

#include <QFont>

namespace platform {

// A layer that draws a string from the top of its bounds, always upright whatever the direction
// of its coordinates.
class TextLayer : public Layer {
    Q_OBJECT
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor)
public:
    enum class Alignment { Natural, Left, Right, Center, Justified };
    enum class Truncation { None, Start, Middle, End };

    explicit TextLayer(QObject* parent = nullptr);

    QString string() const { return m_string; }
    void setString(const QString& string);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor& color);
    Alignment alignmentMode() const { return m_alignment; }
    void setAlignmentMode(Alignment alignment);
    bool isWrapped() const { return m_wrapped; }
    void setWrapped(bool wrapped);
    Truncation truncationMode() const { return m_truncation; }
    void setTruncationMode(Truncation truncation);

protected:
    void drawInContext(QPainter& painter) override;
    // Holds for an empty string too, where only the base class's drawing remains.
    bool drawsContent() const override { return true; }

private:
    QString m_string;
    QFont m_font;
    QColor m_foregroundColor { Qt::white };
    Alignment m_alignment = Alignment::Natural;
    // Takes precedence over m_truncation, which is ignored while this is true and applies again
    // once it is false.
    bool m_wrapped = false;
    Truncation m_truncation = Truncation::None;
};

} // namespace platform
