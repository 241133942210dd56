#include "app/interfacekit/text/TitleCase.h"

#include "platform/time/IcuString.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/regex.h>

using platform::icuconv::fromIcu;
using platform::icuconv::toIcu;

namespace {

// Every listed word, matched as a whole word whatever its case, becomes the word as listed. The
// words go into the pattern as they are; the lists hold letters only.
QString restoreWords(const QString& text, const QStringList& words)
{
    icu::UnicodeString result = toIcu(text);
    for (const QString& word : words) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString pattern = toIcu(QStringLiteral("\\b(%1)\\b").arg(word));
        std::unique_ptr<icu::RegexMatcher> matcher(
            new icu::RegexMatcher(pattern, result, UREGEX_CASE_INSENSITIVE, status));
        if (U_FAILURE(status))
            continue;
        icu::UnicodeString replaced = matcher->replaceAll(toIcu(word), status);
        if (U_SUCCESS(status))
            result = replaced;
    }
    return fromIcu(result);
}

// Each word's first letter in upper case and its other letters in lower case; words are runs of
// letters and digits, so "10am" stays "10am" and "o'clock" becomes "O'clock".
QString capitalized(const QString& text)
{
    QString result = text.toLower();
    bool atWordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        const bool inWord = c.isLetterOrNumber() || c == QLatin1Char('\'');
        if (inWord && atWordStart)
            result[i] = c.toUpper();
        atWordStart = !inWord;
    }
    return result;
}

} // namespace

const QStringList& TitleCase::lowerCaseWords()
{
    static const QStringList words = { QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("and"),
        QStringLiteral("at"), QStringLiteral("but"), QStringLiteral("by"), QStringLiteral("else"),
        QStringLiteral("for"), QStringLiteral("from"), QStringLiteral("if"), QStringLiteral("in"),
        QStringLiteral("into"), QStringLiteral("is"), QStringLiteral("nor"), QStringLiteral("of"),
        QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("or"), QStringLiteral("out"),
        QStringLiteral("the"), QStringLiteral("to"), QStringLiteral("via"), QStringLiteral("vs"),
        QStringLiteral("with"), QStringLiteral("AM"), QStringLiteral("PM"), QStringLiteral("min") };
    return words;
}

const QStringList& TitleCase::specialCaseWords()
{
    static const QStringList words = { QStringLiteral("iCloud"), QStringLiteral("pellum"),
        QStringLiteral("iPhone"), QStringLiteral("iPad") };
    return words;
}

QString TitleCase::replaceToLowercaseAllOccurrencesOfWords(const QString& text, const QStringList& words)
{
    return restoreWords(capitalized(text), words);
}

QString TitleCase::sentenceCapitalizedString(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString TitleCase::replaceToLowercaseSpecialOccurrences(const QString& text)
{
    return restoreWords(text, specialCaseWords());
}

QString TitleCase::titlizedString(const QString& text)
{
    return replaceToLowercaseSpecialOccurrences(
        sentenceCapitalizedString(replaceToLowercaseAllOccurrencesOfWords(text, lowerCaseWords())));
}
