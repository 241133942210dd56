#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// An incremental simplex solver for linear equalities and inequalities with priorities, after the
// Cassowary algorithm: required constraints always hold; optional ones are met as far as their
// priorities allow. Priorities are strict: the objective keeps one row per priority level and
// compares them level by level, so a higher priority wins over any number of lower ones, and the
// errors within one level add up. Constraints are added and removed one at a time and their
// constants edited in place, each step re-optimising from the current tableau rather than solving
// from scratch. A change that would break the required constraints is refused and undone, leaving
// the previous solution exactly as it was.
class ConstraintSolver {
public:
    using Variable = std::uint32_t;
    using ConstraintId = std::uint32_t;
    enum class Relation { LessOrEqual, Equal, GreaterOrEqual };
    // Priorities run from 1 to 1000; 1000 is required.
    static constexpr double requiredPriority = 1000.0;

    struct Term {
        Variable variable;
        double coefficient;
    };

    ConstraintSolver();

    Variable addVariable();
    // Adds sum(terms) + constant (relation) 0 at the priority. Answers 0 when a required constraint
    // cannot be satisfied together with the others; the solver is then left as it was.
    ConstraintId addConstraint(
        const std::vector<Term>& terms, double constant, Relation relation, double priority);
    void removeConstraint(ConstraintId id);
    bool hasConstraint(ConstraintId id) const { return m_constraints.count(id) != 0; }
    // Replaces the constant of the expression and re-optimises from the current solution. Answers
    // false, keeping the old constant and solution, when the required constraints would conflict.
    bool setConstant(ConstraintId id, double constant);
    double constantOf(ConstraintId id) const;
    double value(Variable variable) const;
    int constraintCount() const { return static_cast<int>(m_constraints.size()); }
    // The id the next constraint added will get if it is accepted; ids are never reused.
    ConstraintId nextId() const { return m_nextId; }
    // The distinct optional priorities in use, highest first.
    const std::vector<double>& priorityLevels() const { return m_levels; }
    void reset();

private:
    using Symbol = std::uint32_t; // 0 is "no symbol"
    enum class SymbolType : std::uint8_t { Invalid, External, Slack, Error, Dummy };

    struct Row {
        double constant = 0.0;
        std::vector<std::pair<Symbol, double>> cells; // sorted by symbol
        // One bit per symbol modulo 64, set for every symbol that may have a cell: most rows
        // answer "not here" for most symbols without a search.
        std::uint64_t present = 0;
        static std::uint64_t bitFor(Symbol s) { return std::uint64_t(1) << (s & 63u); }

        double coefficientFor(Symbol s) const;
        void add(double value);
        void insert(Symbol s, double coefficient);
        void insert(const Row& other, double coefficient);
        // insert(other, coefficient), telling onChange(symbol, true) of each symbol the row gains
        // and onChange(symbol, false) of each it loses by cancellation.
        template <typename OnChange> void merge(const Row& other, double coefficient, OnChange&& onChange);
        void remove(Symbol s);
        void reverseSign();
        void solveFor(Symbol s);
        void solveFor(Symbol lhs, Symbol rhs);
        void substitute(Symbol s, const Row& row);
    };
    struct Tag {
        Symbol marker = 0;
        Symbol other = 0;
        double markerCoefficient = 0.0;
        double otherCoefficient = 0.0;
    };
    struct Definition {
        std::vector<Term> terms;
        double constant;
        Relation relation;
        double priority;
        Tag tag;
        std::uint64_t order;
    };

    Symbol newSymbol(SymbolType type);
    SymbolType typeOf(Symbol s) const { return m_types[s]; }
    static double levelPriority(double priority);
    Row& objectiveFor(double priority);
    Row createRow(const Definition& def, Tag& tag);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    bool allDummies(const Row& row) const;
    bool addWithArtificialVariable(const Row& row);
    void substitute(Symbol s, const Row& row);
    // Optimises the lexicographic objective given as rows from the highest level down.
    void optimize(Row* levels, std::size_t count);
    bool dualOptimize();
    void pivot(Symbol leaving, Symbol entering);
    Symbol enteringSymbol(const Row* levels, std::size_t count);
    // The objective rows' entering candidates, kept up to date from the symbols whose objective
    // coefficients changed, rather than found by a scan of every objective cell at each step.
    Symbol objectiveEnteringSymbol();
    bool entersObjective(Symbol s) const;
    void objectiveChanged(Symbol s);
    void objectiveChanged(const Row& row);
    Symbol dualEnteringSymbol(const Row& row) const;
    Symbol anyPivotableSymbol(const Row& row) const;
    Symbol leavingRow(Symbol entering) const;
    Symbol markerLeavingRow(Symbol marker) const;
    void removeMarkerEffects(Symbol marker, double priority);
    bool insertDefinition(ConstraintId id, Definition& def);
    void rebuild();
    // The basic rows are kept through these so that the column index stays true.
    void setRow(Symbol basic, Row row);
    void eraseRow(std::unordered_map<Symbol, Row>::iterator it);
    Row takeRow(std::unordered_map<Symbol, Row>::iterator it);
    void linkRow(Symbol basic, const Row& row);
    void unlinkRow(Symbol basic, const Row& row);
    void linkCell(Symbol column, Symbol basic);
    void unlinkCell(Symbol column, Symbol basic);
    // Undo log for changes that may have to be refused: the first state of every row touched.
    void beginJournal();
    void touch(Symbol s);
    void touchObjectives();
    void commitJournal();
    void rollbackJournal();

    std::vector<SymbolType> m_types;
    std::vector<Symbol> m_variableSymbols; // variable -> external symbol
    std::unordered_map<Symbol, Row> m_rows;
    // Per symbol, the basic rows that have a cell for it, each once. A window's tableau holds
    // thousands of rows of which a pivot touches a handful: substitutions and ratio tests walk
    // the column instead of every row, which keeps building and tearing down a large view tree
    // from going quadratic. Visiting rows in column order rather than hash order also makes the
    // choices that depend on it (the order infeasible rows are repaired in) follow the sequence
    // of changes alone.
    std::vector<std::vector<Symbol>> m_columns;
    std::unordered_map<ConstraintId, Definition> m_constraints;
    std::vector<double> m_levels; // optional priorities, descending
    std::vector<Row> m_objectives; // one objective row per level, parallel to m_levels
    // Whether the objective rows are unchanged since an optimisation found nothing to enter. Which
    // symbol may enter depends on those rows alone, so most changes (a required constraint whose
    // subject no objective mentions) need no scan of the objectives, which grow with the tree.
    bool m_objectivesOptimal = false;
    Row* m_artificial = nullptr;
    struct Journal {
        bool active = false;
        std::unordered_map<Symbol, std::optional<Row>> rows;
        std::optional<std::vector<Row>> objectives;
    } m_journal;
    std::vector<std::uint32_t> m_seen; // per symbol, the pass that last looked at it
    // Symbols that may enter for the objective rows: a flag per symbol, and a min-heap of them
    // whose entries are dropped lazily once their flag is cleared. The objectives of a window
    // hold an error pair for every optional constraint, and most steps change a handful.
    std::vector<std::uint8_t> m_entersObjective;
    std::vector<Symbol> m_enteringHeap;
    std::vector<Symbol> m_objectiveChanged;
    bool m_objectiveRescan = true;
    std::uint32_t m_pass = 0;
    std::vector<Symbol> m_infeasibleRows;
    ConstraintId m_nextId = 1;
    std::uint64_t m_nextOrder = 1;
};

} // namespace platform
