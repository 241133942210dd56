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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    QString m_text;
    QString m_author;
};
