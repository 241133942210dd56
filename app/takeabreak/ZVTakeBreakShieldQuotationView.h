#pragma once

#include <QWidget>

// The quote of a quotes shield: the text in the locale's quotation marks, wrapped and centred as
// a block, with its author on a line below. A quote without author is still shown; only the author
// line is left out.
class ZVTakeBreakShieldQuotationView : public QWidget {
    Q_OBJECT
public:
    explicit ZVTakeBreakShieldQuotationView(QWidget* parent = nullptr);

    QString quotationTextString() const { return m_text; }
    void setQuotationTextString(const QString& text);
    QString quotationAuthorString() const { return m_author; }
    void setQuotationAuthorString(const QString& author);
    // The quote as drawn, delimiters included; empty when there is no quote.
    QString displayedQuote() const;
    // The font a text of the shield is drawn in: the light weight of the given font when its face
    // has every character of the text; else the regular weight, which falls back to a face that
    // has them (a family's light face may lack the scripts its other faces have, and nothing
    // falls back from it).
    static QFont fontDrawing(QFont light, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    QString m_text;
    QString m_author;
};
