#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Case- and diacritic-insensitive "contains" over the texts of the add-city rows. Each row's
// text is folded once, so a filter pass over the whole list is a plain substring scan.
class ZVCitySearch {
public:
    // Rows as made by ZVCitiesObject::sourceForTableView; `key` names the text searched.
    explicit ZVCitySearch(const QVariantList& rows, const QString& key = QStringLiteral("translated_key"));

    // The rows whose text contains `text`, ignoring case and diacritics, in their order; every
    // row for an empty text.
    QVariantList rowsMatching(const QString& text) const;
    // Their positions in the rows given at construction.
    QList<qsizetype> indexesMatching(const QString& text) const;

    // The text with marks removed and case folded ("Łódź" and "lodz" fold alike).
    static QString foldedText(const QString& text);
    // The same by the rules themselves (decompose, drop marks, plain letters, fold case), without
    // the look-up table that foldedText uses for accented letters.
    static QString foldedTextByRules(const QString& text);
    static bool containsIgnoringCaseAndDiacritics(const QString& text, const QString& part);

private:
    QVariantList m_rows;
    QList<QString> m_folded;
};
