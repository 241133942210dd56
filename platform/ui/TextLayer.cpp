/*
 * Paints one string in a single style over what the base class draws. The setters store a value
 * and call contentChanged(). No measuring happens there: drawInContext() works out the text flags
 * and any shortened text from the members each time it runs.
 */
#include "platform/ui/TextLayer.h"

#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QPainter>

namespace platform {

TextLayer::TextLayer(QObject* parent)
    : Layer(parent)
{
}

void TextLayer::setString(const QString& string)
{
    if (string == m_string)
        return;
    m_string = string;
    contentChanged();
}

// Unlike setString(), this does not compare first, so setting an equal font still reports a
// change.
void TextLayer::setFont(const QFont& font)
{
    m_font = font;
    contentChanged();
}

void TextLayer::setForegroundColor(const QColor& color)
{
    if (color == m_foregroundColor)
        return;
    m_foregroundColor = color;
    contentChanged();
}

void TextLayer::setAlignmentMode(Alignment alignment)
{
    m_alignment = alignment;
    contentChanged();
}

void TextLayer::setWrapped(bool wrapped)
{
    m_wrapped = wrapped;
    contentChanged();
}

void TextLayer::setTruncationMode(Truncation truncation)
{
    m_truncation = truncation;
    contentChanged();
}

void TextLayer::drawInContext(QPainter& painter)
{
    Layer::drawInContext(painter);
    if (m_string.isEmpty())
        return;
    const QRectF b = bounds();
    painter.save();
    // Text reads top-down: where the coordinates grow upwards, turn them over within the bounds.
    if (painter.worldTransform().determinant() < 0) {
        // Maps y to 2 * top + height - y: with top 10 and height 20, 10 and 30 trade places, so
        // the text stays within its bounds.
        painter.translate(0, 2 * b.y() + b.height());
        painter.scale(1, -1);
    }
    painter.setFont(m_font);
    painter.setPen(m_foregroundColor);
    int flags = Qt::AlignTop;
    switch (m_alignment) {
    case Alignment::Natural:
        // Follows the application's layout direction at the time of drawing, not the script of the
        // string.
        flags |= View::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        break;
    case Alignment::Left:
        flags |= Qt::AlignLeft;
        break;
    case Alignment::Right:
        flags |= Qt::AlignRight;
        break;
    case Alignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Alignment::Justified:
        flags |= Qt::AlignJustify;
        break;
    }
    QString text = m_string;
    if (m_wrapped) {
        flags |= Qt::TextWordWrap;
    } else if (m_truncation != Truncation::None) {
        const Qt::TextElideMode mode = m_truncation == Truncation::Start
            ? Qt::ElideLeft
            : (m_truncation == Truncation::Middle ? Qt::ElideMiddle : Qt::ElideRight);
        // Measured with the font the painter was given, so the shortened text matches the width it
        // is drawn in.
        text = QFontMetricsF(m_font).elidedText(text, mode, b.width());
    }
    painter.drawText(b, flags, text);
    painter.restore();
}

} // namespace platform
