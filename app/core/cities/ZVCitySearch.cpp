#include "app/core/cities/ZVCitySearch.h"

#include <QVariantMap>

namespace {

// Letters whose stroke or dot is part of the letter in Unicode, so decomposition leaves them
// alone, but which a user searching without diacritics types as the plain letter.
QChar plainLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x0141:
        return u'L'; // Ł
    case 0x0142:
        return u'l'; // ł
    case 0x00D8:
        return u'O'; // Ø
    case 0x00F8:
        return u'o'; // ø
    case 0x0110:
        return u'D'; // Đ
    case 0x0111:
        return u'd'; // đ
    case 0x0126:
        return u'H'; // Ħ
    case 0x0127:
        return u'h'; // ħ
    case 0x0166:
        return u'T'; // Ŧ
    case 0x0167:
        return u't'; // ŧ
    case 0x0131:
        return u'i'; // ı
    default:
        return c;
    }
}

bool isPlainAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Folding works character by character (a mark is dropped wherever it stands, and decomposing,
// replacing and case folding each look at one character), so the folded forms of the accented
// Latin, Greek and Cyrillic letters are made once and a text made only of them is folded by
// look-up. Other texts take the full path.
constexpr char16_t kTableStart = 0x80;
constexpr char16_t kTableEnd = 0x530;

struct FoldTable {
    QString folded[kTableEnd - kTableStart];
    FoldTable()
    {
        for (char16_t c = kTableStart; c < kTableEnd; ++c)
            folded[c - kTableStart] = ZVCitySearch::foldedTextByRules(QString(QChar(c)));
    }
};

} // namespace

QString ZVCitySearch::foldedText(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLower();
    static const FoldTable table;
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < kTableStart)
            folded.append(unit >= u'A' && unit <= u'Z' ? QChar(unit + (u'a' - u'A')) : c);
        else if (unit < kTableEnd)
            folded.append(table.folded[unit - kTableStart]);
        else
            return foldedTextByRules(text);
    }
    return folded;
}

QString ZVCitySearch::foldedTextByRules(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        folded.append(plainLetter(c));
    }
    return folded.toCaseFolded();
}

bool ZVCitySearch::containsIgnoringCaseAndDiacritics(const QString& text, const QString& part)
{
    return foldedText(text).contains(foldedText(part));
}

ZVCitySearch::ZVCitySearch(const QVariantList& rows, const QString& key)
    : m_rows(rows)
{
    m_folded.reserve(rows.size());
    for (const QVariant& row : rows)
        m_folded.append(foldedText(row.toMap().value(key).toString()));
}

QList<qsizetype> ZVCitySearch::indexesMatching(const QString& text) const
{
    const QString part = foldedText(text);
    const std::vector<qsizetype> found = positionsMatching<qsizetype>(
        size_t(m_folded.size()), [this](size_t i) { return QStringView(m_folded.at(qsizetype(i))); }, part);
    return QList<qsizetype>(found.begin(), found.end());
}

QVariantList ZVCitySearch::rowsMatching(const QString& text) const
{
    if (text.isEmpty())
        return m_rows;
    QVariantList rows;
    for (qsizetype i : indexesMatching(text))
        rows.append(m_rows.at(i));
    return rows;
}
