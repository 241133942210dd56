#include "tools/snapshot/SnapshotAudit.h"

#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <array>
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

// What a text in the area is painted on: the colour most of the area's other pixels have, near
// colours (a control's gradient) counted together. Pixels left transparent stand on the window
// colour, as every view of the program does. An area nearly all of the text's own colour is text
// on its own colour.
QColor groundIn(const QImage& picture, const QRectF& logical, const QColor& text)
{
    const QColor window = QXColor::backgroundColorColoredNoTransparency();
    const double scale = picture.devicePixelRatio();
    const QRect area = QRectF(logical.topLeft() * scale, logical.size() * scale).toAlignedRect() & picture.rect();
    if (area.isEmpty())
        return window;
    const QRgb ink = text.rgb();
    QHash<QRgb, int> counts;
    QHash<QRgb, std::array<qint64, 4>> sums;
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = over(QColor::fromRgba(picture.pixel(x, y)), window).rgb();
            if (distance(p, ink) < 24) {
                ++inked;
                continue;
            }
            const QRgb bin = qRgb(qRed(p) & 0xf0, qGreen(p) & 0xf0, qBlue(p) & 0xf0);
            ++counts[bin];
            auto& sum = sums[bin];
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            ++sum[3];
        }
    if (inked * 4 > area.width() * area.height() * 3)
        return QColor::fromRgb(ink);
    QRgb best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            bestCount = it.value();
            best = it.key();
        }
    if (bestCount == 0)
        return window;
    const auto& sum = sums[best];
    return QColor(int(sum[0] / sum[3]), int(sum[1] / sum[3]), int(sum[2] / sum[3]));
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

bool layerShown(const platform::Layer* layer)
{
    for (; layer; layer = layer->superlayer())
        if (layer->isHidden() || layer->opacity() <= 0)
            return false;
    return true;
}

// Text layers of a view: each on the nearest layer below it that fills its background, else on
// what the view's area mostly shows.
void measureLayers(platform::View& view, const QRectF& area, const QImage& picture)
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
        if (const std::optional<Text> text = textOf(*widget))
            judge(*text, groundIn(picture, area, over(text->colour, QXColor::backgroundColorColoredNoTransparency())),
                QString::fromLatin1(widget->metaObject()->className()));
        else if (auto* view = qobject_cast<platform::View*>(widget))
            measureLayers(*view, area, picture);
    }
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
