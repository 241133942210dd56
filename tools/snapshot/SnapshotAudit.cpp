#include "tools/snapshot/SnapshotAudit.h"

#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

QString g_picture;
bool g_largestText = false;
bool g_failing = false;
QStringList g_findings;
QStringList g_notes;

// Readability as the accessibility guidelines (WCAG 2.1, level AA) set it: 4.5:1 for text,
// 3:1 for large text (24 px and more) and for the texts dimmed on purpose.
constexpr double textRatio = 4.5;
constexpr double relaxedRatio = 3.0;
constexpr int largeTextPixels = 24;
// Texts dimmed on purpose: the label ladder's senary rung (alpha 0.5) and fainter ones (days of
// other months, secondary day numbers, hints) and placeholder texts.
constexpr double dimmedAlpha = 0.5;
// What a control that is not text must reach against what lies around it (WCAG 2.1, 1.4.11).
constexpr double controlRatio = 3.0;
// Two texts drawn into each other by at least this much, in points both ways, at the largest size.
constexpr double overlapPoints = 2.0;

// Where each text of the picture being measured is drawn, in the root's points, and by whom.
struct TextBox {
    QRectF box;
    QString text;
    const QObject* owner;
};
QList<TextBox> g_boxes;

struct Text {
    QString string;
    QColor colour;
    QFont font;
    bool dimmedOnPurpose = false;
    bool cut = false; // drawn shorter than it is, where its control could grow
};

QColor over(const QColor& colour, const QColor& ground)
{
    const double a = colour.alphaF();
    return QColor::fromRgbF(colour.redF() * a + ground.redF() * (1 - a),
        colour.greenF() * a + ground.greenF() * (1 - a), colour.blueF() * a + ground.blueF() * (1 - a));
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The picture's pixels under an area given in points.
QRect pixelsOf(const QImage& picture, const QRectF& logical)
{
    const double scale = picture.devicePixelRatio();
    return QRectF(logical.topLeft() * scale, logical.size() * scale).toAlignedRect();
}

// A pixel as it is seen: pixels left transparent stand on the window colour, as every view of the
// program does.
QRgb seenAt(const QImage& picture, int x, int y)
{
    return over(QColor::fromRgba(picture.pixel(x, y)), QXColor::backgroundColorColoredNoTransparency()).rgb();
}

// Pixels counted by colour, near colours (a control's gradient) together; the answer is the mean
// colour of the largest group.
class ColourTally {
public:
    void add(QRgb p)
    {
        const QRgb bin = qRgb(qRed(p) & 0xf0, qGreen(p) & 0xf0, qBlue(p) & 0xf0);
        ++m_counts[bin];
        auto& sum = m_sums[bin];
        sum[0] += qRed(p);
        sum[1] += qGreen(p);
        sum[2] += qBlue(p);
        ++sum[3];
    }
    std::optional<QColor> mostCommon() const
    {
        QRgb best = 0;
        int bestCount = 0;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            if (it.value() > bestCount) {
                bestCount = it.value();
                best = it.key();
            }
        if (bestCount == 0)
            return std::nullopt;
        const auto& sum = m_sums[best];
        return QColor(int(sum[0] / sum[3]), int(sum[1] / sum[3]), int(sum[2] / sum[3]));
    }

private:
    QHash<QRgb, int> m_counts;
    QHash<QRgb, std::array<qint64, 4>> m_sums;
};

// What a text in the area is painted on: the colour most of the area's other pixels have. An area
// nearly all of the text's own colour is text on its own colour.
QColor groundIn(const QImage& picture, const QRectF& logical, const QColor& text)
{
    const QColor window = QXColor::backgroundColorColoredNoTransparency();
    const QRect area = pixelsOf(picture, logical) & picture.rect();
    if (area.isEmpty())
        return window;
    const QRgb ink = text.rgb();
    ColourTally tally;
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = seenAt(picture, x, y);
            if (distance(p, ink) < 24)
                ++inked;
            else
                tally.add(p);
        }
    if (inked * 4 > area.width() * area.height() * 3)
        return QColor::fromRgb(ink);
    return tally.mostCommon().value_or(window);
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).simplified();
}

double advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The text a widget shows, its colour role and whether it is cut; nothing for other widgets.
std::optional<Text> textOf(QWidget& widget)
{
    const QPalette& palette = widget.palette();
    const QColor colour = palette.color(QPalette::Active, widget.foregroundRole());
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            return std::nullopt;
        const QString shown = plain(label->text());
        return Text { shown, colour, label->font(), false,
            !label->wordWrap() && advance(label->font(), shown) > label->contentsRect().width() + 1 };
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        return Text { plain(button->text()), colour, button->font(), false,
            button->sizeHint().width() > button->width() + 1 };
    }
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        if (combo->currentText().isEmpty())
            return std::nullopt;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return Text { combo->currentText(), colour, combo->font(), false,
            advance(combo->font(), combo->currentText()) > field.width() + 1 };
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        if (!edit->text().isEmpty())
            return Text { edit->text(), palette.color(QPalette::Active, QPalette::Text), edit->font() };
        if (!edit->placeholderText().isEmpty())
            return Text { edit->placeholderText(), palette.color(QPalette::Active, QPalette::PlaceholderText),
                edit->font(), true };
        return std::nullopt;
    }
    if (auto* label = qobject_cast<QXLabel*>(&widget)) {
        if (label->stringValue().isEmpty())
            return std::nullopt;
        const auto& attributed = label->attributedStringValue();
        const QXTextAttributes attributes
            = attributed ? attributed->firstRunAttributes() : QXTextAttributes {};
        return Text { label->stringValue(), attributes.foregroundColor.value_or(QXColor::qxLabelColor()),
            attributes.font.value_or(label->font()), false, label->sizeHint().width() > label->width() + 1 };
    }
    if (auto* item = qobject_cast<RBPrefToolBarButton*>(&widget)) {
        if (item->title().isEmpty())
            return std::nullopt;
        return Text { item->title(), colour, item->titleFont(), false,
            advance(item->titleFont(), item->title()) > item->width() };
    }
    if (auto* item = qobject_cast<QXToolBarButton*>(&widget)) {
        if (item->title().isEmpty())
            return std::nullopt;
        // Every tab reads as normal text, the ones not chosen (the quaternary rung) too.
        const QColor tint = QXToolBarButtonCell::tintFor(item->state() == QXButton::On, item->isHighlighted(),
            item->palette().color(QPalette::Window));
        return Text { item->title(), tint, item->titleFont(), false,
            advance(item->titleFont(), item->title()) > item->width() };
    }
    // A colour swatch draws its colour; its title only names it to accessibility.
    if (qobject_cast<KVColorThemeButton*>(&widget))
        return std::nullopt;
    if (auto* button = qobject_cast<QXButton*>(&widget)) {
        if (button->title().isEmpty())
            return std::nullopt;
        return Text { button->title(), button->shownTitleColor(), button->titleFont(), false,
            advance(button->titleFont(), button->title()) > button->width() + 1 };
    }
    return std::nullopt;
}

void judge(const Text& text, const QColor& ground, const QString& where)
{
    const bool large = QFontInfo(text.font).pixelSize() >= largeTextPixels;
    const bool dimmed = text.dimmedOnPurpose || text.colour.alphaF() <= dimmedAlpha;
    const double needed = large || dimmed ? relaxedRatio : textRatio;
    const double ratio = QXColorContrast::contrastRatio(over(text.colour, ground), ground);
    QStringList& faults = g_failing ? g_findings : g_notes;
    if (ratio + 1e-6 < needed)
        faults << QStringLiteral("%1: \"%2\" (%3) reads %4:1 on %5, below %6:1")
                          .arg(g_picture, text.string.left(40), where)
                          .arg(ratio, 0, 'f', 2)
                          .arg(ground.name())
                          .arg(needed);
    if (g_largestText && text.cut)
        faults << QStringLiteral("%1: \"%2\" (%3) is cut short at the largest text size")
                          .arg(g_picture, text.string.left(40), where);
}

// The colour most of a ring of pixels just outside the area shows: what a control stands on.
QColor ringGround(const QImage& picture, const QRectF& logical, double width)
{
    const QRect inner = pixelsOf(picture, logical);
    const int ring = int(width * picture.devicePixelRatio());
    const QRect outer = inner.adjusted(-ring, -ring, ring, ring) & picture.rect();
    ColourTally tally;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!inner.contains(x, y))
                tally.add(seenAt(picture, x, y));
    return tally.mostCommon().value_or(QXColor::backgroundColorColoredNoTransparency());
}

// How far the control's drawing stands out from what is around it, as drawn: along the middle half
// of each side, the strongest pixel across a band of two points over the edge (its frame, or its
// fill where it has no frame), the median of those; the weakest side counts. A frame smeared over
// two pixels at half strength reads as the weaker colour it shows, not as the colour it was given.
double standsOut(const QImage& picture, const QRectF& logical, const QColor& ground)
{
    const QRect area = pixelsOf(picture, logical) & picture.rect();
    const auto contrastAt = [&](int x, int y) {
        if (!picture.rect().contains(x, y))
            return 1.0;
        return QXColorContrast::contrastRatio(QColor(seenAt(picture, x, y)), ground);
    };
    if (area.width() < 4 || area.height() < 4) {
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, contrastAt(x, y));
        return best;
    }
    const int band = std::max(2, int(std::ceil(2 * picture.devicePixelRatio())));
    // One side: the edge's pixel line, and the span along it.
    const auto side = [&](bool vertical, int edge, int from, int to) {
        QList<double> samples;
        const int length = to - from + 1;
        for (int t = from + length / 4; t <= to - length / 4; ++t) {
            double best = 1;
            for (int d = -band; d <= band; ++d)
                best = std::max(best, vertical ? contrastAt(edge + d, t) : contrastAt(t, edge + d));
            samples << best;
        }
        std::sort(samples.begin(), samples.end());
        return samples.isEmpty() ? 1.0 : samples.at(samples.size() / 2);
    };
    return std::min({ side(true, area.left(), area.top(), area.bottom()),
        side(true, area.right(), area.top(), area.bottom()), side(false, area.top(), area.left(), area.right()),
        side(false, area.bottom(), area.left(), area.right()) });
}

// The part of a widget that is a control but not text: a check box's or radio button's box, a
// text field. Nothing for other widgets.
std::optional<QRectF> controlPart(QWidget& widget)
{
    if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return QRectF(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box));
    }
    if (auto* radio = qobject_cast<QRadioButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        return QRectF(radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio));
    }
    if (auto* button = qobject_cast<QXButton*>(&widget); button && button->buttonType() == QXButton::ButtonType::Switch)
        return button->checkBoxFrame();
    if (qobject_cast<QXTextField*>(&widget))
        return QRectF(widget.rect());
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // A field's own frame; one inside a composite control is that control's to draw.
        for (QWidget* up = edit->parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<QXTextField*>(up) || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up))
                return std::nullopt;
        return QRectF(edit->rect());
    }
    return std::nullopt;
}

void judgeControl(const QRectF& part, const QImage& picture, const QString& where)
{
    const QColor ground = ringGround(picture, part, 3);
    const double ratio = standsOut(picture, part, ground);
    QStringList& faults = g_failing ? g_findings : g_notes;
    if (ratio + 1e-6 < controlRatio)
        faults << QStringLiteral("%1: a %2 stands out %3:1 from %4, below %5:1")
                          .arg(g_picture, where)
                          .arg(ratio, 0, 'f', 2)
                          .arg(ground.name())
                          .arg(controlRatio);
}

// Where a text of the given font and alignment lies in a box it is drawn into from the top (text
// layers) or centred (widgets).
QRectF textIn(const QRectF& box, const QFont& font, const QString& text, Qt::Alignment alignment, bool fromTop)
{
    const QFontMetricsF metrics(font);
    const double wide = std::min(box.width(), metrics.horizontalAdvance(text));
    const double high = std::min(box.height(), metrics.height());
    double x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.center().x() - wide / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - wide;
    double y = fromTop ? box.top() : box.center().y() - high / 2;
    if (!fromTop && (alignment & Qt::AlignTop))
        y = box.top();
    else if (!fromTop && (alignment & Qt::AlignBottom))
        y = box.bottom() - high;
    return QRectF(x, y, wide, high);
}

// A layer's frame in the coordinates of the view whose root layer it lies under, downward.
std::optional<QRectF> inView(const platform::Layer* layer, const platform::Layer* root)
{
    QRectF r = layer->frame();
    for (const platform::Layer* up = layer->superlayer(); up; up = up->superlayer()) {
        r.translate(-up->bounds().topLeft());
        if (up->isGeometryFlipped())
            r = QRectF(r.x(), up->bounds().height() - r.bottom(), r.width(), r.height());
        if (up == root)
            return r;
        r.translate(up->frame().topLeft());
    }
    return std::nullopt;
}

// The part of the root a widget can show: its rect as far as every parent up to the root lets
// it (a card scrolled out of its strip shows nothing).
QRectF visibleIn(const QWidget* widget, const QWidget* root)
{
    QRectF shown(QRectF(widget->rect()).translated(widget->mapTo(root, QPoint())));
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        shown &= QRectF(up->rect()).translated(up->mapTo(root, QPoint()));
    return shown & QRectF(root->rect());
}

void keepBox(const QRectF& box, const QString& text, const QWidget* owner, const QWidget* root)
{
    // Inside a scrolled or clipped view the widgets' places are not where their content is drawn;
    // the map's pin cards stand where their cities are, over each other where the cities are near.
    for (const QWidget* up = owner->parentWidget(); up && up != root; up = up->parentWidget())
        if (qobject_cast<const platform::ClipView*>(up) || qobject_cast<const platform::ScrollView*>(up)
            || qobject_cast<const QAbstractScrollArea*>(up) || up->inherits("QXMapPins"))
            return;
    const QRectF shown = box & visibleIn(owner, root);
    if (g_largestText && shown.width() > 0 && shown.height() > 0)
        g_boxes.append({ shown, text, owner });
}

bool isAncestor(const QObject* up, const QObject* down)
{
    for (const QObject* o = down; o; o = o->parent())
        if (o == up)
            return true;
    return false;
}

// At the largest text size no two texts may be drawn into each other.
void judgeOverlaps()
{
    QStringList& faults = g_failing ? g_findings : g_notes;
    for (qsizetype i = 0; i < g_boxes.size(); ++i)
        for (qsizetype j = i + 1; j < g_boxes.size(); ++j) {
            const TextBox& a = g_boxes[i];
            const TextBox& b = g_boxes[j];
            if (a.owner == b.owner || isAncestor(a.owner, b.owner) || isAncestor(b.owner, a.owner))
                continue;
            const QRectF both = a.box & b.box;
            if (both.width() >= overlapPoints && both.height() >= overlapPoints)
                faults << QStringLiteral("%1: \"%2\" and \"%3\" are drawn into each other at the largest text size")
                              .arg(g_picture, a.text.left(30), b.text.left(30));
        }
    g_boxes.clear();
}

bool layerShown(const platform::Layer* layer)
{
    for (; layer; layer = layer->superlayer())
        if (layer->isHidden() || layer->opacity() <= 0)
            return false;
    return true;
}

// Text layers of a view: each on the nearest layer below it that fills its background, else on
// what the view's area mostly shows.
void measureLayers(
    platform::View& view, const QWidget& rootWidget, const QRectF& area, const QPointF& origin, const QImage& picture)
{
    platform::Layer* root = view.layer();
    if (!root)
        return;
    std::optional<QColor> viewGround;
    QList<platform::Layer*> pending { root };
    while (!pending.isEmpty()) {
        platform::Layer* layer = pending.takeLast();
        for (platform::Layer* sublayer : layer->sublayers())
            pending << sublayer;
        auto* text = qobject_cast<platform::TextLayer*>(layer);
        if (!text || text->string().trimmed().isEmpty() || !layerShown(text))
            continue;
        std::optional<QColor> ground;
        for (const platform::Layer* below = text->superlayer(); below && !ground; below = below->superlayer())
            if (below->backgroundColor().isValid() && below->backgroundColor().alpha() == 255)
                ground = below->backgroundColor();
        if (!ground) {
            if (!viewGround)
                viewGround = groundIn(picture, area, text->foregroundColor());
            ground = viewGround;
        }
        judge(Text { text->string(), text->foregroundColor(), text->font() }, *ground,
            QString::fromLatin1(view.metaObject()->className()));
        if (const std::optional<QRectF> frame = inView(text, root)) {
            Qt::Alignment alignment = Qt::AlignLeft;
            switch (text->alignmentMode()) {
            case platform::TextLayer::Alignment::Center:
                alignment = Qt::AlignHCenter;
                break;
            case platform::TextLayer::Alignment::Right:
                alignment = Qt::AlignRight;
                break;
            case platform::TextLayer::Alignment::Natural:
                alignment = platform::View::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
                break;
            default:
                break;
            }
            if (!text->isWrapped())
                keepBox(textIn(frame->translated(origin), text->font(), text->string(), alignment, true)
                            & QRectF(area),
                    text->string(), &view, &rootWidget);
        }
    }
}


} // namespace

namespace SnapshotAudit {

void begin(const QString& picture, bool largestText, bool failing)
{
    g_picture = picture;
    g_largestText = largestText;
    g_failing = failing;
}

void measure(QWidget& root, const QImage& picture)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : std::as_const(widgets)) {
        // Inactive controls are exempt from the contrast rule, as the guidelines say.
        if ((widget != &root && !widget->isVisibleTo(&root)) || !widget->isEnabled())
            continue;
        const QRectF area = QRectF(QRect(widget->mapTo(&root, QPoint()), widget->size()))
            & QRectF(QPointF(), QSizeF(root.size()));
        if (area.isEmpty())
            continue;
        const QPointF origin = widget->mapTo(&root, QPoint());
        if (const std::optional<QRectF> part = controlPart(*widget))
            judgeControl(part->translated(origin), picture,
                QString::fromLatin1(widget->metaObject()->className()));
        if (const std::optional<Text> text = textOf(*widget)) {
            judge(*text, groundIn(picture, area, over(text->colour, QXColor::backgroundColorColoredNoTransparency())),
                QString::fromLatin1(widget->metaObject()->className()));
            if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
                keepBox(textIn(QRectF(label->contentsRect()).translated(origin), label->font(), text->string,
                            label->alignment(), false),
                    text->string, label, &root);
        } else if (auto* label = qobject_cast<QXTextLabel*>(widget)) {
            // A text label draws its text itself, from the top of its bounds.
            if (const auto& shown = label->string(); shown && !shown->isEmpty()) {
                const QXTextAttributes attributes = shown->firstRunAttributes();
                Qt::Alignment alignment = label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
                if (attributes.paragraphStyle) {
                    using A = QXParagraphStyle::Alignment;
                    const A a = attributes.paragraphStyle->alignment;
                    alignment = a == A::Center ? Qt::AlignHCenter
                        : a == A::Right        ? Qt::AlignRight
                        : a == A::Left         ? Qt::AlignLeft
                                               : alignment;
                }
                keepBox(textIn(QRectF(label->rect()).translated(origin), attributes.font.value_or(label->font()),
                            shown->string(), alignment, true),
                    shown->string(), label, &root);
            }
        } else if (auto* view = qobject_cast<platform::View*>(widget)) {
            measureLayers(*view, root, area, origin, picture);
        }
    }
    judgeOverlaps();
}

const QStringList& findings()
{
    return g_findings;
}

const QStringList& notes()
{
    return g_notes;
}

} // namespace SnapshotAudit

