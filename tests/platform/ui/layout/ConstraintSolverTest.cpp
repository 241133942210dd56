#include "platform/ui/ConstraintSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>

using platform::ConstraintSolver;
using Rel = ConstraintSolver::Relation;
using Term = ConstraintSolver::Term;

namespace {

// One constraint as the tests keep it: sum(terms) + constant (relation) 0 at a priority.
struct Spec {
    std::vector<Term> terms;
    double constant;
    Rel relation;
    double priority;
};

bool required(const Spec& s)
{
    return s.priority >= ConstraintSolver::requiredPriority;
}

double expression(const Spec& s, const std::vector<double>& values)
{
    double sum = s.constant;
    for (const Term& t : s.terms)
        sum += t.coefficient * values[t.variable];
    return sum;
}

// How far the values are from meeting the constraint (0 when met).
double errorOf(const Spec& s, const std::vector<double>& values)
{
    const double e = expression(s, values);
    switch (s.relation) {
    case Rel::Equal:
        return std::fabs(e);
    case Rel::LessOrEqual:
        return std::max(0.0, e);
    case Rel::GreaterOrEqual:
        return std::max(0.0, -e);
    }
    return 0.0;
}

double scaleOf(const Spec& s, const std::vector<double>& values)
{
    double scale = std::max(1.0, std::fabs(s.constant));
    for (const Term& t : s.terms)
        scale = std::max(scale, std::fabs(t.coefficient * values[t.variable]));
    return scale;
}

std::vector<double> valuesOf(const ConstraintSolver& solver, int variables)
{
    std::vector<double> values;
    for (int v = 0; v < variables; ++v)
        values.push_back(solver.value(static_cast<ConstraintSolver::Variable>(v)));
    return values;
}

std::vector<double> freshSolve(const std::vector<Spec>& specs, int variables, bool* allAccepted = nullptr)
{
    ConstraintSolver solver;
    for (int v = 0; v < variables; ++v)
        solver.addVariable();
    bool accepted = true;
    for (const Spec& s : specs)
        accepted = solver.addConstraint(s.terms, s.constant, s.relation, s.priority) != 0 && accepted;
    if (allAccepted)
        *allAccepted = accepted;
    return valuesOf(solver, variables);
}

// Sum of the errors of the optional constraints at each priority, highest first.
std::map<double, double, std::greater<>> levelErrors(
    const std::vector<Spec>& specs, const std::vector<double>& values)
{
    std::map<double, double, std::greater<>> errors;
    for (const Spec& s : specs) {
        if (!required(s))
            errors[s.priority] += errorOf(s, values);
    }
    return errors;
}

// The minimal error of every level given the levels above it, found one level at a time: each
// optional constraint gets explicit error variables, the levels already settled are held to their
// minimum by required constraints, and one single optional constraint minimises the level at hand.
// Nothing here compares priorities, so it checks the level-by-level comparison independently.
std::map<double, double, std::greater<>> sequentialMinimum(const std::vector<Spec>& specs, int variables)
{
    std::map<double, double, std::greater<>> minimum;
    std::set<double, std::greater<>> levels;
    for (const Spec& s : specs) {
        if (!required(s))
            levels.insert(s.priority);
    }
    for (double level : levels) {
        ConstraintSolver solver;
        for (int v = 0; v < variables; ++v)
            solver.addVariable();
        for (const Spec& s : specs) {
            if (required(s))
                solver.addConstraint(s.terms, s.constant, s.relation, s.priority);
        }
        std::map<double, std::vector<Term>, std::greater<>> errorSums;
        for (const Spec& s : specs) {
            if (required(s) || s.priority < level)
                continue;
            const auto plus = solver.addVariable();
            solver.addConstraint({ { plus, 1 } }, 0, Rel::GreaterOrEqual, 1000);
            std::vector<Term> terms = s.terms;
            terms.push_back({ plus, -1 });
            errorSums[s.priority].push_back({ plus, 1 });
            if (s.relation == Rel::Equal) {
                const auto minus = solver.addVariable();
                solver.addConstraint({ { minus, 1 } }, 0, Rel::GreaterOrEqual, 1000);
                terms.push_back({ minus, 1 });
                errorSums[s.priority].push_back({ minus, 1 });
                solver.addConstraint(terms, s.constant, Rel::Equal, 1000);
            } else if (s.relation == Rel::LessOrEqual) {
                solver.addConstraint(terms, s.constant, Rel::LessOrEqual, 1000);
            } else {
                terms.back().coefficient = 1;
                solver.addConstraint(terms, s.constant, Rel::GreaterOrEqual, 1000);
            }
        }
        for (const auto& [p, m] : minimum) {
            // Held to the minimum found, with room for rounding.
            solver.addConstraint(errorSums[p], -m - 1e-9 * std::max(1.0, m), Rel::LessOrEqual, 1000);
        }
        solver.addConstraint(errorSums[level], 0, Rel::LessOrEqual, 1);
        double sum = 0;
        for (const Term& t : errorSums[level])
            sum += solver.value(t.variable);
        minimum[level] = sum;
    }
    return minimum;
}

void expectValuesNear(const std::vector<double>& a, const std::vector<double>& b, const std::string& context)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6 * std::max(1.0, std::fabs(b[i]))) << context << " variable " << i;
}

// ---- Named cases -------------------------------------------------------------------------------

struct NamedCase {
    const char* name;
    int variables;
    std::vector<Spec> specs;
    // Expected values; NaN where the solution leaves the variable free.
    std::vector<double> expected;
};

class NamedSystems : public ::testing::TestWithParam<NamedCase> { };

TEST_P(NamedSystems, MeetHigherPrioritiesFirst)
{
    const NamedCase& c = GetParam();
    bool accepted = false;
    const std::vector<double> values = freshSolve(c.specs, c.variables, &accepted);
    EXPECT_TRUE(accepted);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        if (!std::isnan(c.expected[i])) {
            EXPECT_NEAR(values[i], c.expected[i], 1e-6) << "variable " << i;
        }
    }
    const auto errors = levelErrors(c.specs, values);
    const auto minimum = sequentialMinimum(c.specs, c.variables);
    for (const auto& [level, error] : minimum)
        EXPECT_NEAR(errors.at(level), error, 1e-6) << "level " << level;
    for (const Spec& s : c.specs) {
        if (required(s)) {
            EXPECT_NEAR(errorOf(s, values), 0, 1e-6);
        }
    }
}

const double freeValue = std::nan("");

INSTANTIATE_TEST_SUITE_P(Priorities, NamedSystems,
    ::testing::Values(
        // Three broken 960s do not outweigh one 999.
        NamedCase { "ThreeAgainstOne", 1,
            { { { { 0, 1 } }, 0, Rel::Equal, 999 }, { { { 0, 1 } }, -10, Rel::Equal, 960 },
                { { { 0, 1 } }, -10, Rel::Equal, 960 }, { { { 0, 1 } }, -10, Rel::Equal, 960 } },
            { 0 } },
        NamedCase { "TwoAgainstOneStepHigher", 1,
            { { { { 0, 1 } }, -10, Rel::Equal, 750 }, { { { 0, 1 } }, -10, Rel::Equal, 750 },
                { { { 0, 1 } }, 0, Rel::Equal, 751 } },
            { 0 } },
        // Variables 0..7 as v0..v7. The tableau of this system once carried a rounding residue that
        // stopped the optimisation with a 999 broken in favour of a 500.
        NamedCase { "ResidueMustNotStopTheSearch", 8,
            { { { { 7, 1 }, { 4, -0.5 } }, -921, Rel::Equal, 1000 },
                { { { 7, 1 } }, -201, Rel::LessOrEqual, 250 },
                { { { 2, 1 }, { 5, -0.5 } }, -536, Rel::Equal, 500 },
                { { { 7, 1 } }, -301, Rel::LessOrEqual, 999 }, { { { 4, 1 } }, -430, Rel::LessOrEqual, 999 },
                { { { 5, 1 } }, -396, Rel::LessOrEqual, 500 }, { { { 2, 1 } }, -980, Rel::Equal, 999 } },
            { freeValue, freeValue, 980, freeValue, freeValue, 396, freeValue, freeValue } },
        // Within one level the errors add up: two constraints outweigh one.
        NamedCase { "SameLevelAddsUp", 1,
            { { { { 0, 1 } }, -10, Rel::Equal, 500 }, { { { 0, 1 } }, -10, Rel::Equal, 500 },
                { { { 0, 1 } }, 0, Rel::Equal, 500 } },
            { 10 } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Conflicts -----------------------------------------------------------------------------------

TEST(ConstraintSolverConflicts, RefusedChangesKeepThePreviousSolution)
{
    ConstraintSolver solver;
    const auto x = solver.addVariable();
    const auto y = solver.addVariable();
    ASSERT_NE(solver.addConstraint({ { x, 1 }, { y, -1 } }, 0, Rel::LessOrEqual, 1000), 0u); // x <= y
    const auto yCap = solver.addConstraint({ { y, 1 } }, -50, Rel::LessOrEqual, 1000); // y <= 50
    const auto xFloor = solver.addConstraint({ { x, 1 } }, -20, Rel::GreaterOrEqual, 1000); // x >= 20
    solver.addConstraint({ { x, 1 } }, -30, Rel::Equal, 500);
    solver.addConstraint({ { y, 1 } }, -45, Rel::Equal, 250);
    ASSERT_NE(yCap, 0u);
    ASSERT_NE(xFloor, 0u);
    const std::vector<double> before = valuesOf(solver, 2);
    EXPECT_DOUBLE_EQ(before[0], 30);
    EXPECT_DOUBLE_EQ(before[1], 45);

    // x >= 60 cannot hold beside x <= y <= 50.
    EXPECT_FALSE(solver.setConstant(xFloor, -60));
    EXPECT_EQ(valuesOf(solver, 2), before);
    EXPECT_DOUBLE_EQ(solver.constantOf(xFloor), -20);
    EXPECT_EQ(solver.addConstraint({ { x, 1 } }, -70, Rel::GreaterOrEqual, 1000), 0u);
    EXPECT_EQ(valuesOf(solver, 2), before);
    EXPECT_EQ(solver.addConstraint({ { y, 1 } }, -10, Rel::Equal, 1000), 0u);
    EXPECT_EQ(valuesOf(solver, 2), before);

    // The solver still works after the refusals.
    EXPECT_TRUE(solver.setConstant(xFloor, -40));
    EXPECT_DOUBLE_EQ(solver.value(x), 40);
    EXPECT_DOUBLE_EQ(solver.value(y), 45);
}

// ---- Random systems ------------------------------------------------------------------------------

// Deterministic on every standard library: only the engine's raw output is used.
struct Random {
    std::mt19937 engine { 20240611u };
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    template <typename T> T pick(const std::vector<T>& from)
    {
        return from[static_cast<size_t>(below(static_cast<int>(from.size())))];
    }
};

Spec randomSpec(Random& random, int variables)
{
    Spec s;
    const int termCount = 1 + random.below(3);
    for (int i = 0; i < termCount; ++i)
        s.terms.push_back({ static_cast<ConstraintSolver::Variable>(random.below(variables)),
            random.pick<double>({ 1, -1, 0.5, -0.5, 2, 3 }) });
    s.constant = random.below(401) - 200;
    s.relation = random.pick<Rel>({ Rel::Equal, Rel::LessOrEqual, Rel::GreaterOrEqual });
    s.priority = random.pick<double>({ 1000, 1000, 999, 960, 751, 750, 500, 250 });
    return s;
}

TEST(ConstraintSolverProperties, EditsMatchAFreshSolveAndEveryLevelIsMinimal)
{
    Random random;
    int refusals = 0;
    int checks = 0;
    for (int system = 0; system < 2000; ++system) {
        const int variables = 2 + random.below(4);
        ConstraintSolver solver;
        std::vector<Spec> specs;
        std::vector<ConstraintSolver::ConstraintId> ids;
        for (int v = 0; v < variables; ++v)
            solver.addVariable();
        // A weak wish of its own for each variable, at a level of its own below all others, makes
        // the solution unique, so that incremental and fresh solutions can be compared value by value.
        for (int v = 0; v < variables; ++v) {
            Spec stay { { { static_cast<ConstraintSolver::Variable>(v), 1 } }, double(random.below(101) - 50),
                Rel::Equal, 1.0 + 0.01 * v };
            ids.push_back(solver.addConstraint(stay.terms, stay.constant, stay.relation, stay.priority));
            specs.push_back(stay);
        }
        const int edits = 4 + random.below(12);
        for (int step = 0; step < edits; ++step) {
            const std::string context = "system " + std::to_string(system) + " step " + std::to_string(step);
            const std::vector<double> before = valuesOf(solver, variables);
            const int kind = random.below(10);
            std::vector<Spec> candidate = specs; // the system if the change is accepted
            bool accepted = true;
            if (kind < 6 || specs.size() <= static_cast<size_t>(variables)) {
                const Spec s = randomSpec(random, variables);
                const auto id = solver.addConstraint(s.terms, s.constant, s.relation, s.priority);
                candidate.push_back(s);
                accepted = id != 0;
                if (accepted) {
                    specs.push_back(s);
                    ids.push_back(id);
                }
            } else if (kind < 8) {
                const size_t index = static_cast<size_t>(
                    variables + random.below(static_cast<int>(specs.size()) - variables));
                solver.removeConstraint(ids[index]);
                specs.erase(specs.begin() + static_cast<std::ptrdiff_t>(index));
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
                candidate = specs;
            } else {
                const size_t index = static_cast<size_t>(random.below(static_cast<int>(specs.size())));
                const double constant = random.below(401) - 200;
                candidate[index].constant = constant;
                // Re-added last, so that a fresh solver meets the conflict at this constraint.
                std::rotate(candidate.begin() + static_cast<std::ptrdiff_t>(index),
                    candidate.begin() + static_cast<std::ptrdiff_t>(index) + 1, candidate.end());
                accepted = solver.setConstant(ids[index], constant);
                if (accepted)
                    specs[index].constant = constant;
            }
            const std::vector<double> values = valuesOf(solver, variables);
            if (!accepted) {
                // (c) A refusal is only right when the change really breaks the required constraints,
                // and it leaves the solution exactly as it was.
                ++refusals;
                bool freshAccepted = true;
                freshSolve(candidate, variables, &freshAccepted);
                EXPECT_FALSE(freshAccepted) << context << ": refused a change that can hold";
                EXPECT_EQ(values, before) << context;
            }
            // (c) Required constraints hold.
            for (const Spec& s : specs) {
                if (required(s)) {
                    ASSERT_LE(errorOf(s, values), 1e-6 * scaleOf(s, values)) << context;
                }
            }
            // (a) The incremental solution is the fresh one.
            expectValuesNear(values, freshSolve(specs, variables), context);
            // (b) Every level's error is minimal given the levels above it.
            const auto errors = levelErrors(specs, values);
            for (const auto& [level, minimum] : sequentialMinimum(specs, variables)) {
                EXPECT_NEAR(errors.at(level), minimum, 1e-5 * std::max(1.0, minimum))
                    << context << " level " << level;
            }
            ++checks;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    // The generator must exercise refusals as well as accepted changes.
    EXPECT_GT(refusals, 100);
    EXPECT_GT(checks, 10000);
}

} // namespace
