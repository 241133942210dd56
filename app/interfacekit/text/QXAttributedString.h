#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;
class QTextLayout;

// How the lines of a paragraph sit and break.
struct QXParagraphStyle {
    enum class Alignment { Left, Right, Center, Justified, Natural };
    enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
    Alignment alignment = Alignment::Natural;
    LineBreak lineBreak = LineBreak::WordWrap;
    bool operator==(const QXParagraphStyle&) const = default;
};

// An attribute set: the entries a text role fills in (font, paragraph style, foreground colour,
// underline). A missing entry means the drawing default.
struct QXTextAttributes {
    std::optional<QFont> font;
    std::optional<QXParagraphStyle> paragraphStyle;
    std::optional<QColor> foregroundColor;
    bool underline = false;

    // Entries present in `other` replace those here.
    void merge(const QXTextAttributes& other);
    bool operator==(const QXTextAttributes& other) const;
};

// A text with runs of attributes, drawn and measured through QTextLayout. Runs cover the text
// without gaps; an empty string keeps the attributes it was made with, so it can still be
// measured as one empty line of its role.
class QXAttributedString {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QXTextAttributes attributes;
    };

    QXAttributedString() = default;
    explicit QXAttributedString(const QString& text, const QXTextAttributes& attributes = {});

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QList<Run>& runs() const { return m_runs; }
    // The attributes at an index; those of the first run for an empty string.
    QXTextAttributes attributesAtIndex(qsizetype index) const;
    QXTextAttributes firstRunAttributes() const { return attributesAtIndex(0); }

    // Merges the attributes into the range (clamped to the text).
    void addAttributes(const QXTextAttributes& attributes, qsizetype start, qsizetype length);
    // Replaces the attributes over the range.
    void setAttributes(const QXTextAttributes& attributes, qsizetype start, qsizetype length);
    // Changes one entry over the whole text (an empty string too).
    void setFont(const std::optional<QFont>& font);
    void setForegroundColor(const std::optional<QColor>& color);

    bool operator==(const QXAttributedString& other) const;

    // Size of the text laid out on lines of at most maxWidth (unlimited when <= 0).
    QSizeF boundingSize(qreal maxWidth = 0) const;
    // Draws into a y-down painter: the first line's top at topLeft.y(), lines aligned within
    // `width` from topLeft.x() by the first run's paragraph style (none: left).
    void draw(QPainter& painter, const QPointF& topLeft, qreal width = 0) const;

private:
    void splitAt(qsizetype index);
    void coalesce();
    void layOut(QTextLayout& layout, qreal width) const;

    QString m_text;
    QList<Run> m_runs; // one run of length 0 for an empty string
};
