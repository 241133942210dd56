#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <vector>

// Case- and diacritic-insensitive "contains" over the texts of the add-city rows. Each row's
// text is folded once, so a filter pass over the whole list is a plain substring scan. Rows whose
// text starts with what was typed come first, so that the city the user is spelling out is the
// one selected ("Tokyo" before "Nishi-Tokyo-shi"); each group keeps the rows' own order.
class ZVCitySearch {
public:
    // Rows as made by ZVCitiesObject::sourceForTableView; `key` names the text searched.
    explicit ZVCitySearch(const QVariantList& rows, const QString& key = QStringLiteral("translated_key"));

    // The rows whose text contains `text`, ignoring case and diacritics, in their order; every
    // row for an empty text.
    QVariantList rowsMatching(const QString& text) const;
    // Their positions in the rows given at construction.
    QList<qsizetype> indexesMatching(const QString& text) const;

    // The positions, among `count` folded texts (`foldedAt(i)` gives one as a QStringView), of
    // those that contain the folded `part`: the ones starting with it first, then the others,
    // each group in ascending position.
    template <typename Index, typename FoldedAt>
    static std::vector<Index> positionsMatching(size_t count, FoldedAt foldedAt, QStringView part)
    {
        std::vector<Index> found;
        std::vector<Index> inside;
        for (size_t i = 0; i < count; ++i) {
            const qsizetype at = QStringView(foldedAt(i)).indexOf(part);
            if (at == 0)
                found.push_back(Index(i));
            else if (at > 0)
                inside.push_back(Index(i));
        }
        found.insert(found.end(), inside.begin(), inside.end());
        return found;
    }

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
