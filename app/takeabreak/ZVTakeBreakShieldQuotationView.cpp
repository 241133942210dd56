/*
 * Draws a quote and its author in white, sized from the widget's height. The setters store the
 * text, refresh the accessible name and ask for a repaint; the layout is measured afresh at each
 * paint. The quote is placed first, and the author's position and width derive from its box.
 */
#include "app/takeabreak/ZVTakeBreakShieldQuotationView.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

ZVTakeBreakShieldQuotationView::ZVTakeBreakShieldQuotationView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ZVTakeBreakShieldQuotationView::setQuotationTextString(const QString& text)
{
    m_text = text;
    updateAccessibleName();
    update();
}

void ZVTakeBreakShieldQuotationView::setQuotationAuthorString(const QString& author)
{
    m_author = author;
    updateAccessibleName();
    update();
}

QString ZVTakeBreakShieldQuotationView::displayedQuote() const
{
    // An empty text gives an empty string rather than a bare pair of quotation marks.
    return m_text.isEmpty() ? QString() : QLocale().quoteString(m_text);
}

QFont ZVTakeBreakShieldQuotationView::fontDrawing(QFont light, const QString& text)
{
    light.setWeight(QFont::Light);
    const QFontMetricsF metrics(light);
    // The text is walked by code point, so a character stored as a surrogate pair is looked up
    // whole. Spaces and format characters have no visible shape, so their absence from the face
    // does not change the weight.
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Format)
            continue;
        if (!metrics.inFontUcs4(character)) {
            light.setWeight(QFont::Normal);
            break;
        }
    }
    return light;
}

void ZVTakeBreakShieldQuotationView::updateAccessibleName()
{
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the quote
    // itself is left alone.
    setAccessibleName(m_author.isEmpty() ? m_text : QStringLiteral("%1 | %2").arg(m_text, m_author));
}

void ZVTakeBreakShieldQuotationView::paintEvent(QPaintEvent*)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor color(Qt::white);
    color.setAlphaF(0.97f);
    painter.setPen(color);
    const QString quote = displayedQuote();
    QFont quoteFont = font();
    // At a height of 200 the quote is 40 pixels and the author 29. The minimum of 1 is there
    // because a pixel size must be positive.
    quoteFont.setPixelSize(std::max(1, int(std::ceil(h / 5))));
    QFont authorFont = font();
    authorFont.setPixelSize(std::max(1, int(std::ceil(h / 7))));
    quoteFont = fontDrawing(quoteFont, quote);
    authorFont = fontDrawing(authorFont, m_author);
    const Qt::Alignment leading = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    double margin = 0.12 * w;
    QRectF quoteBox;
    if (!quote.isEmpty()) {
        // The large height lets the text wrap freely, so this gives the size it really needs.
        const QRectF measured = QFontMetricsF(quoteFont).boundingRect(
            QRectF(0, 0, w - 2 * margin, 10000), int(leading) | Qt::TextWordWrap, quote);
        // A block narrower than the column is centred by widening the margin: at width 1000 the
        // column is 760, and a text 400 wide moves the margin from 120 to 300.
        if (measured.width() < w - 2 * margin)
            margin = (w - measured.width()) / 2;
        // The cap at three quarters of the height leaves room for the author below a long quote.
        quoteBox = QRectF(margin, 0, measured.width(), std::min(measured.height(), 0.75 * h));
        painter.setFont(quoteFont);
        painter.drawText(quoteBox, int(leading) | Qt::TextWordWrap, quote);
    }
    if (!m_author.isEmpty()) {
        // Without a quote the box is null, so the author starts at the top and uses the full
        // column.
        const double top = quoteBox.isNull() ? 0 : quoteBox.bottom() + std::ceil(h / 14);
        const double authorWidth = quoteBox.isNull() ? w - 2 * margin : quoteBox.width();
        painter.setFont(authorFont);
        painter.drawText(
            QRectF(margin, top, authorWidth, h - top), int(leading) | Qt::TextWordWrap, m_author);
    }
}
