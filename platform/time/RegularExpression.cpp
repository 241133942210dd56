/*
 * Compiles a pattern with ICU once and finds its first match in a text. firstMatch() makes a fresh
 * matcher per call and leaves the object unchanged, which lets threads share it. The time limit,
 * the stack limit and the optional shared budget each end a search by failing its status, and the
 * caller then gets the same empty result as for no match.
 */
#include "platform/time/RegularExpression.h"

#include "platform/time/IcuString.h"

#include <unicode/regex.h>

namespace platform {

RegularExpression::RegularExpression(
    QString pattern, std::unique_ptr<icu::RegexPattern> compiled, Limits limits)
    : m_pattern(std::move(pattern))
    , m_compiled(std::move(compiled))
    , m_limits(limits)
{
}

RegularExpression::~RegularExpression() = default;

std::unique_ptr<RegularExpression> RegularExpression::compile(const QString& pattern)
{
    return compile(pattern, Limits {});
}

std::unique_ptr<RegularExpression> RegularExpression::compile(const QString& pattern, Limits limits)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icuconv::toIcu(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return nullptr;
    return std::unique_ptr<RegularExpression>(new RegularExpression(pattern, std::move(compiled), limits));
}

namespace {

// Called by the matcher once per unit of time it spends.
UBool U_CALLCONV spendBudget(const void* context, int32_t)
{
    // ICU stops the match when this answers false. A budget of 3 lets two calls pass and ends the
    // search at the third, when none is left.
    return static_cast<RegularExpression::Budget*>(const_cast<void*>(context))->spend();
}

} // namespace

std::optional<RegularExpression::Match> RegularExpression::firstMatch(const QString& text) const
{
    return firstMatch(text, nullptr);
}

std::optional<RegularExpression::Match> RegularExpression::firstMatch(const QString& text, Budget* budget) const
{
    // A short match may finish before ICU ever calls back, so a spent budget has to be checked
    // here.
    if (budget && budget->isSpent())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Read in place: the text outlives the matcher.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    // The matcher refers to the input without copying it, so the input is declared first and
    // destroyed last.
    std::unique_ptr<icu::RegexMatcher> matcher(m_compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return std::nullopt;
    if (m_limits.timeLimit > 0)
        matcher->setTimeLimit(m_limits.timeLimit, status);
    if (m_limits.stackLimit > 0)
        matcher->setStackLimit(m_limits.stackLimit, status);
    if (budget)
        matcher->setMatchCallback(spendBudget, budget, status);
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    Match match;
    match.start = matcher->start(status);
    const int32_t groups = matcher->groupCount();
    for (int32_t group = 0; group <= groups; ++group) {
        // A group that took no part starts at -1; storing a null string for it keeps list
        // positions equal to group numbers.
        const int32_t start = matcher->start(group, status);
        if (U_FAILURE(status))
            return std::nullopt;
        match.groups.append(start < 0 ? QString() : icuconv::fromIcu(matcher->group(group, status)));
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return match;
}

} // namespace platform
