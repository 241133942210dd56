#pragma once

#include <QString>
#include <QStringList>

// Titles by the program's own rules: every word capitalised, short connecting words and the
// markers of time in their listed form, a few product words in their own mixed case.
namespace TitleCase {

const QStringList& lowerCaseWords();
const QStringList& specialCaseWords();

QString titlizedString(const QString& text);
// The text capitalised word by word, then every whole-word, case-insensitive match of a listed
// word put back as listed.
QString replaceToLowercaseAllOccurrencesOfWords(const QString& text, const QStringList& words);
QString sentenceCapitalizedString(const QString& text);
QString replaceToLowercaseSpecialOccurrences(const QString& text);

} // namespace TitleCase
