#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace platform {

// An ICU regular expression, compiled with no options (case-sensitive, "." stops at line ends).
// A pattern is compiled once and may then be matched from any thread. A pattern the user wrote
// runs under limits so that a catastrophic one cannot hang the caller.
class RegularExpression {
public:
    struct Limits {
        int timeLimit = 0; // ICU match steps (about a millisecond each); 0: none
        int stackLimit = 0; // bytes of backtracking stack; 0: ICU's default
    };
    // What a user's pattern may spend on one text.
    static constexpr Limits kUserPatternLimits { 50, 256 * 1024 };

    // What several matches may spend together, in the units of Limits::timeLimit: the matches of
    // one request share it, so many texts and patterns cannot add up to a long wait. Used by one
    // thread at a time.
    class Budget {
    public:
        explicit Budget(int units)
            : m_left(units)
        {
        }
        bool isSpent() const { return m_left <= 0; }
        int left() const { return m_left; }
        // Takes one unit; answers whether any is left.
        bool spend() { return --m_left > 0; }

    private:
        int m_left;
    };

    struct Match {
        qsizetype start = 0; // in UTF-16 code units
        QStringList groups; // 0 is the whole match; a group that did not take part is null
        QString captured(int group = 0) const { return group < groups.size() ? groups.at(group) : QString(); }
    };

    // Nothing when the pattern does not compile.
    static std::unique_ptr<RegularExpression> compile(const QString& pattern);
    static std::unique_ptr<RegularExpression> compile(const QString& pattern, Limits limits);
    ~RegularExpression();

    const QString& pattern() const { return m_pattern; }
    // The leftmost match; nothing when there is none or the limits ended the search.
    std::optional<Match> firstMatch(const QString& text) const;
    // The same, also ended when the budget is spent; nothing at all is tried once it is.
    std::optional<Match> firstMatch(const QString& text, Budget* budget) const;

private:
    RegularExpression(QString pattern, std::unique_ptr<icu::RegexPattern> compiled, Limits limits);

    QString m_pattern;
    std::unique_ptr<icu::RegexPattern> m_compiled;
    Limits m_limits;
};

} // namespace platform
