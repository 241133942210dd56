/*
 * Makes view nodes for short texts whose size is known from the moment they are built. Each node
 * looks up its font in a process-wide cache, takes the text's width from that font's own table,
 * and later draws with the same font.
 */
#include "widgets/calendar/GridText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

namespace calendarwidget {

using platform::WKFont;

namespace {

// Texts are measured in points, one point being one pixel at 72 dots per inch, as the kit does.
constexpr int dotsPerMeterAt72Dpi = 2835;

const QPaintDevice* measuringDevice()
{
    // 2835 dots per metre × 0.0254 is about 72 dots per inch, so a 12-point font measures as 12
    // pixels whatever the screen's resolution.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

QFont::Weight qtWeight(platform::FontWeight weight)
{
    switch (weight) {
    case platform::FontWeight::Light:
        return QFont::Light;
    case platform::FontWeight::Regular:
        return QFont::Normal;
    case platform::FontWeight::Medium:
        return QFont::Medium;
    case platform::FontWeight::Semibold:
        return QFont::DemiBold;
    case platform::FontWeight::Bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

struct MeasuredFont {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<QString, double> widths;

    double width(const QString& text)
    {
        auto found = widths.constFind(text);
        if (found != widths.constEnd())
            return *found;
        // Rounded up so that the place is not narrower than the text: 13.2 becomes 14.
        const double measured = std::ceil(metrics->horizontalAdvance(text));
        return *widths.insert(text, measured);
    }
};

MeasuredFont& measured(WKFont font)
{
    // Kept for the life of the process and never destroyed: fonts must not outlive the
    // application's font database, which is gone by the time static objects are destroyed.
    static auto* fonts = new QHash<QPair<qint64, int>, std::shared_ptr<MeasuredFont>>;
    // Sizes are keyed in thousandths of a point, 10.8 as 10800, so tiny floating-point differences
    // do not create a second entry.
    const QPair<qint64, int> key { qint64(std::llround(font.size * 1000)), int(font.weight) };
    auto& slot = (*fonts)[key];
    if (!slot) {
        // Held by pointer because nodes keep a reference to the font, which must stay put when the
        // hash grows and moves its slots.
        slot = std::make_shared<MeasuredFont>();
        // Qt accepts only point sizes above zero.
        slot->font.setPointSizeF(std::max(0.1, font.size));
        slot->font.setWeight(qtWeight(font.weight));
        slot->metrics = std::make_unique<QFontMetricsF>(slot->font, measuringDevice());
    }
    return *slot;
}

class GridTextNode final : public platform::WKNode {
public:
    GridTextNode(QString text, WKFont font)
        : m_text(std::move(text))
        , m_font(measured(font))
        , m_size(m_font.width(m_text), m_font.metrics->height())
    {
    }
    QSizeF sizeThatFits(QSizeF, const platform::ViewEnvironment&) const override { return m_size; }
    void draw(
        QPainter& painter, const QRectF& rect, const platform::ViewEnvironment& environment) const override
    {
        if (m_text.isEmpty())
            return;
        painter.save();
        painter.setFont(m_font.font);
        painter.setPen(environment.foreground.resolve(environment.colorScheme));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextDontClip, m_text);
        painter.restore();
    }

private:
    // The order of these members matters: m_size is computed from m_text and m_font, so both must
    // be initialised before it.
    QString m_text;
    MeasuredFont& m_font;
    QSizeF m_size;
};

} // namespace

platform::WKView GridText::make(const QString& text, WKFont font)
{
    return platform::WKView(std::make_shared<GridTextNode>(text, font));
}

} // namespace calendarwidget
