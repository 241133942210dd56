#pragma once

#include <QString>
#include <map>
#include <memory>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
namespace number {
class LocalizedNumberFormatter;
}
U_NAMESPACE_END

namespace platform {

// Whole numbers in a locale's own digits (Arabic-Indic, Devanagari ...), without grouping. One
// ICU formatter is kept per minimum digit count, so switching the count per call costs nothing.
class NumberFormatter {
public:
    NumberFormatter(); // current locale
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    QString locale() const { return m_locale; }
    void setLocale(const QString& identifier);
    int minimumIntegerDigits() const { return m_minimumDigits; }
    void setMinimumIntegerDigits(int digits);

    QString stringFromNumber(qint64 value) const;

private:
    QString m_locale;
    int m_minimumDigits = 1;
    mutable std::map<int, std::unique_ptr<icu::number::LocalizedNumberFormatter>> m_formatters;
};

} // namespace platform
