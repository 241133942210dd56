/*
 * Keeps a text as neighbouring runs of attributes, and measures and paints it through QTextLayout.
 * An edit over a range cuts the runs at both ends of the range, changes those lying inside and
 * then joins equal neighbours, which keeps the runs ordered and without gaps. Measuring and
 * painting share layOut, so they agree on fonts and wrapping; painting adds the alignment and
 * truncation of unwrapped lines. Sizes are remembered between calls, but only on the application's
 * own thread.
 */
#include "app/interfacekit/text/QXAttributedString.h"

#include "app/interfacekit/fonts/QXFont.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QThread>
#include <cmath>

namespace {

// What decides a text's size: the text, each run's extent and font, and the wrapping.
struct MeasureRun {
    qsizetype length;
    QString family;
    int pixelSize;
    qreal pointSize;
    int weight;
    int style;
    bool operator==(const MeasureRun&) const = default;
};

// Colour and underline are left out because they do not change the size, so texts that differ only
// in these share one entry.
struct MeasureKey {
    QString text;
    qreal maxWidth;
    int lineBreak;
    std::vector<MeasureRun> runs;
    bool operator==(const MeasureKey&) const = default;
};

// Line break, point size and style are not hashed. Equal keys still hash alike, and operator==
// tells apart those that collide.
size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    size_t h = ::qHash(key.text, seed) ^ ::qHash(key.maxWidth);
    for (const MeasureRun& run : key.runs)
        h = h * 31 + ::qHash(run.family) + size_t(run.pixelSize) * 131 + size_t(run.weight) * 7
            + size_t(run.length);
    return h;
}

} // namespace

// Merging can only add or replace: an absent entry, or underline false, leaves the present one.
// The paragraph style is taken as a whole, not field by field.
void QXTextAttributes::merge(const QXTextAttributes& other)
{
    if (other.font)
        font = other.font;
    if (other.paragraphStyle)
        paragraphStyle = other.paragraphStyle;
    if (other.foregroundColor)
        foregroundColor = other.foregroundColor;
    if (other.underline)
        underline = true;
}

bool QXTextAttributes::operator==(const QXTextAttributes& other) const
{
    return font == other.font && paragraphStyle == other.paragraphStyle
        && foregroundColor == other.foregroundColor && underline == other.underline;
}

QXAttributedString::QXAttributedString(const QString& text, const QXTextAttributes& attributes)
    : m_text(text)
    , m_runs { Run { 0, text.size(), attributes } }
{
}

QXTextAttributes QXAttributedString::attributesAtIndex(qsizetype index) const
{
    for (const Run& run : m_runs) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    // Reached by an index outside the text and by the zero-length run of an empty string, which
    // holds no index. A default-constructed string has no runs at all and gives an empty set.
    return m_runs.isEmpty() ? QXTextAttributes() : m_runs.first().attributes;
}

// Makes `index` a run boundary. An index already on a boundary, or at the end of the text, changes
// nothing. A run of 10 from 0 split at 4 becomes 0 to 4 and 4 to 10.
void QXAttributedString::splitAt(qsizetype index)
{
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (index > run.start && index < run.start + run.length) {
            // The tail is worked out before the run is shortened, since it needs the old length.
            // The insertion may move the list's storage, so `run` must not be used after it.
            Run tail { index, run.start + run.length - index, run.attributes };
            run.length = index - run.start;
            m_runs.insert(i + 1, tail);
            return;
        }
    }
}

void QXAttributedString::coalesce()
{
    for (qsizetype i = 1; i < m_runs.size();) {
        if (m_runs[i].attributes == m_runs[i - 1].attributes) {
            // The index stays put after a join, so the next run is compared with the grown one:
            // equal runs of 2, 3 and 4 end as one of 9.
            m_runs[i - 1].length += m_runs[i].length;
            m_runs.removeAt(i);
        } else {
            ++i;
        }
    }
}

void QXAttributedString::addAttributes(const QXTextAttributes& attributes, qsizetype start, qsizetype length)
{
    // The length counts from the clamped start: in a text of 10, start 8 with length 5 covers 8 to
    // 10, and start -2 with length 5 covers 0 to 5. A negative length gives an empty range.
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, start, m_text.size());
    if (end == start)
        return;
    // With both ends cut first, each run lies wholly inside or wholly outside the range, so the
    // loop never styles text beyond it.
    splitAt(start);
    splitAt(end);
    for (Run& run : m_runs) {
        if (run.start >= start && run.start + run.length <= end)
            run.attributes.merge(attributes);
    }
    coalesce();
}

void QXAttributedString::setAttributes(const QXTextAttributes& attributes, qsizetype start, qsizetype length)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, start, m_text.size());
    if (end == start)
        return;
    // The same cutting as in addAttributes, but the runs inside lose their former entries, so this
    // is the way to remove a font or an underline from a range.
    splitAt(start);
    splitAt(end);
    for (Run& run : m_runs) {
        if (run.start >= start && run.start + run.length <= end)
            run.attributes = attributes;
    }
    coalesce();
}

// An empty optional removes the entry. Runs that differed only in font become equal here, hence
// the joining afterwards.
void QXAttributedString::setFont(const std::optional<QFont>& font)
{
    for (Run& run : m_runs)
        run.attributes.font = font;
    coalesce();
}

void QXAttributedString::setForegroundColor(const std::optional<QColor>& color)
{
    for (Run& run : m_runs)
        run.attributes.foregroundColor = color;
    coalesce();
}

bool QXAttributedString::operator==(const QXAttributedString& other) const
{
    if (m_text != other.m_text || m_runs.size() != other.m_runs.size())
        return false;
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        const Run &a = m_runs[i], &b = other.m_runs[i];
        if (a.start != b.start || a.length != b.length || !(a.attributes == b.attributes))
            return false;
    }
    return true;
}

// The first run rules the whole text: its paragraph style sets alignment and wrapping for all
// lines, and its font serves the runs that have none.
void QXAttributedString::layOut(QTextLayout& layout, qreal width) const
{
    const QXTextAttributes first = firstRunAttributes();
    const QFont baseFont = first.font.value_or(QFont());
    layout.setText(m_text);
    layout.setFont(baseFont);
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : m_runs) {
        // Only an empty string has such a run; the layout's base font then gives the empty line
        // its height.
        if (run.length == 0)
            continue;
        QTextCharFormat format;
        const QFont font = run.attributes.font.value_or(baseFont);
        format.setFont(font);
        if (run.attributes.foregroundColor)
            format.setForeground(*run.attributes.foregroundColor);
        format.setFontUnderline(run.attributes.underline);
        if (!QXFont::hasMonospacedDigits(font)) {
            formats.append({ static_cast<int>(run.start), static_cast<int>(run.length), format });
            continue;
        }
        // Digits of a monospaced-digit font come from the fixed-width font, the rest as given.
        QTextCharFormat digitFormat = format;
        digitFormat.setFont(QXFont::digitFontFor(font));
        qsizetype i = run.start;
        const qsizetype end = run.start + run.length;
        // Cuts the run into stretches of digits and non-digits: "12:45" gives three formats, of
        // lengths 2, 1 and 2, the middle one in the given font.
        while (i < end) {
            const bool digit = m_text.at(i).isDigit();
            qsizetype j = i + 1;
            while (j < end && m_text.at(j).isDigit() == digit)
                ++j;
            formats.append({ static_cast<int>(i), static_cast<int>(j - i), digit ? digitFormat : format });
            i = j;
        }
    }
    layout.setFormats(formats);

    QTextOption option;
    const QXParagraphStyle style
        = first.paragraphStyle.value_or(QXParagraphStyle { QXParagraphStyle::Alignment::Left });
    switch (style.alignment) {
    case QXParagraphStyle::Alignment::Left:
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case QXParagraphStyle::Alignment::Right:
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case QXParagraphStyle::Alignment::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case QXParagraphStyle::Alignment::Justified:
        option.setAlignment(Qt::AlignJustify);
        break;
    case QXParagraphStyle::Alignment::Natural:
        option.setAlignment(Qt::AlignLeading);
        break;
    }
    // The clipping and truncating modes stay unwrapped, leaving draw to deal with a line that is
    // too long.
    const bool wraps = width > 0
        && (style.lineBreak == QXParagraphStyle::LineBreak::WordWrap
            || style.lineBreak == QXParagraphStyle::LineBreak::CharWrap);
    option.setWrapMode(!wraps                                          ? QTextOption::NoWrap
            : style.lineBreak == QXParagraphStyle::LineBreak::CharWrap ? QTextOption::WrapAnywhere
                                                                       : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (wraps)
            line.setLineWidth(width);
        else
            line.setNumColumns(static_cast<int>(m_text.size()));
        // QTextLayout does not stack lines itself; without this each would sit at the top.
        // boundingSize and draw both rely on these positions.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QSizeF QXAttributedString::boundingSize(qreal maxWidth) const
{
    // Shaping dominates measuring, and owners measure the same texts again at every refresh
    // (a city name, a clock that did not change), so sizes are remembered by everything that
    // decides them: the text, each run's extent and font, and the wrapping.
    static QHash<MeasureKey, QSizeF> measured;
    // The table has no lock, so other threads neither read nor write it and measure afresh each
    // time.
    const bool cached
        = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    MeasureKey key { m_text, maxWidth, 0, {} };
    if (cached) {
        // Without a width nothing wraps, so the mode stays 0 and texts that differ only in it
        // share an entry.
        if (maxWidth > 0)
            key.lineBreak = int(firstRunAttributes().paragraphStyle.value_or(QXParagraphStyle()).lineBreak);
        key.runs.reserve(m_runs.size());
        for (const Run& run : m_runs) {
            const std::optional<QFont>& font = run.attributes.font;
            // A style of -1 marks a run without a font, which keeps it apart from a run with one.
            key.runs.push_back({ run.length, font ? font->family() : QString(), font ? font->pixelSize() : 0,
                font ? font->pointSizeF() : 0, font ? int(font->weight()) : 0,
                font ? int(font->styleHint()) | (font->italic() ? 0x100 : 0) : -1 });
        }
        const auto found = measured.constFind(key);
        if (found != measured.constEnd())
            return *found;
        // Bounds the memory by dropping the whole table; the sizes still in use return as they are
        // next measured.
        if (measured.size() >= 2048)
            measured.clear();
    }

    // One plain line in one font: the font's own measure is the same shaping at a third of the cost.
    const std::optional<QFont>& onlyFont = m_runs.size() == 1 ? m_runs.first().attributes.font : std::nullopt;
    // Monospaced digits need the font switching of layOut, and a line break makes more than one
    // line, so both take the full layout.
    if (maxWidth <= 0 && onlyFont && !QXFont::hasMonospacedDigits(*onlyFont)
        && !m_text.contains(QChar::LineSeparator) && !m_text.contains(QLatin1Char('\n'))) {
        const QFontMetricsF metrics(*onlyFont);
        const QSizeF size(metrics.horizontalAdvance(m_text), metrics.ascent() + metrics.descent());
        if (cached)
            measured.insert(key, size);
        return size;
    }
    QTextLayout layout;
    layOut(layout, maxWidth);
    qreal width = 0, height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        width = std::max(width, line.naturalTextWidth());
        height = line.y() + line.height();
    }
    const QSizeF size(width, height);
    if (cached)
        measured.insert(key, size);
    return size;
}

void QXAttributedString::draw(QPainter& painter, const QPointF& topLeft, qreal width) const
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout;
    const QXParagraphStyle style = firstRunAttributes().paragraphStyle.value_or(
        QXParagraphStyle { QXParagraphStyle::Alignment::Left });
    layOut(layout, width);
    // The painter's pen colours the runs that have no colour of their own, so they take the first
    // run's colour, or black.
    const QColor pen = firstRunAttributes().foregroundColor.value_or(QColor(Qt::black));
    painter.save();
    painter.setPen(pen);
    // Unwrapped lines are placed by hand: aligned within the width, truncated at the tail when
    // the style asks and the line is too long, clipped otherwise.
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const qreal natural = line.naturalTextWidth();
        // QTextLayout has already aligned wrapped lines within their line width, so a shift here
        // would move them twice.
        if (layout.textOption().wrapMode() != QTextOption::NoWrap) {
            line.draw(&painter, topLeft);
            continue;
        }
        qreal x = 0;
        // For a width of 200 and a line of 120, Right gives x = 80 and Center 40. With no width
        // there is nothing to align within, and x stays 0.
        if (width > 0 && natural < width) {
            const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
            switch (style.alignment) {
            case QXParagraphStyle::Alignment::Right:
                x = width - natural;
                break;
            case QXParagraphStyle::Alignment::Center:
            case QXParagraphStyle::Alignment::Justified:
                x = (width - natural) / 2;
                break;
            case QXParagraphStyle::Alignment::Natural:
                // Natural follows the application's layout direction here, not the direction of
                // the text.
                x = rtl ? width - natural : 0;
                break;
            case QXParagraphStyle::Alignment::Left:
                break;
            }
        }
        // The shortened text is a new string with a single run, so the whole line takes the first
        // run's attributes. It is laid out without a width because it has already been cut to fit.
        if (width > 0 && natural > width && style.lineBreak == QXParagraphStyle::LineBreak::TruncateTail
            && layout.lineCount() == 1) {
            const QFont font = firstRunAttributes().font.value_or(QFont());
            const QString elided = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width);
            QXAttributedString shorter(elided, firstRunAttributes());
            QTextLayout elidedLayout;
            shorter.layOut(elidedLayout, 0);
            elidedLayout.lineAt(0).draw(&painter, topLeft + QPointF(0, line.y()));
            continue;
        }
        line.draw(&painter, topLeft + QPointF(x, 0));
    }
    painter.restore();
}
