#include "platform/ui/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr double epsilon = 1.0e-8;
bool nearZero(double value)
{
    return std::fabs(value) < epsilon;
}
} // namespace

// ---- Row --------------------------------------------------------------------------------------

double ConstraintSolver::Row::coefficientFor(Symbol s) const
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s,
        [](const std::pair<Symbol, double>& cell, Symbol key) { return cell.first < key; });
    return (it != cells.end() && it->first == s) ? it->second : 0.0;
}

void ConstraintSolver::Row::insert(Symbol s, double coefficient)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s,
        [](const std::pair<Symbol, double>& cell, Symbol key) { return cell.first < key; });
    if (it != cells.end() && it->first == s) {
        it->second += coefficient;
        if (nearZero(it->second))
            cells.erase(it);
    } else if (!nearZero(coefficient)) {
        cells.insert(it, { s, coefficient });
    }
}

void ConstraintSolver::Row::insert(const Row& other, double coefficient)
{
    constant += other.constant * coefficient;
    // Both cell lists are sorted, so a merge keeps this linear in their lengths.
    std::vector<std::pair<Symbol, double>> merged;
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.begin();
    auto b = other.cells.begin();
    while (a != cells.end() || b != other.cells.end()) {
        if (b == other.cells.end() || (a != cells.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells.end() || b->first < a->first) {
            const double c = b->second * coefficient;
            if (!nearZero(c))
                merged.push_back({ b->first, c });
            ++b;
        } else {
            const double c = a->second + b->second * coefficient;
            if (!nearZero(c))
                merged.push_back({ a->first, c });
            ++a;
            ++b;
        }
    }
    cells.swap(merged);
}

void ConstraintSolver::Row::remove(Symbol s)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s,
        [](const std::pair<Symbol, double>& cell, Symbol key) { return cell.first < key; });
    if (it != cells.end() && it->first == s)
        cells.erase(it);
}

void ConstraintSolver::Row::reverseSign()
{
    constant = -constant;
    for (auto& cell : cells)
        cell.second = -cell.second;
}

void ConstraintSolver::Row::solveFor(Symbol s)
{
    const double factor = -1.0 / coefficientFor(s);
    remove(s);
    constant *= factor;
    for (auto& cell : cells)
        cell.second *= factor;
}

void ConstraintSolver::Row::solveFor(Symbol lhs, Symbol rhs)
{
    insert(lhs, -1.0);
    solveFor(rhs);
}

void ConstraintSolver::Row::substitute(Symbol s, const Row& row)
{
    const double coefficient = coefficientFor(s);
    if (coefficient == 0.0)
        return;
    remove(s);
    insert(row, coefficient);
}

// ---- Solver -----------------------------------------------------------------------------------

ConstraintSolver::ConstraintSolver()
{
    m_types.push_back(SymbolType::Invalid);
}

ConstraintSolver::Symbol ConstraintSolver::newSymbol(SymbolType type)
{
    m_types.push_back(type);
    return static_cast<Symbol>(m_types.size() - 1);
}

ConstraintSolver::Variable ConstraintSolver::addVariable()
{
    m_variableSymbols.push_back(newSymbol(SymbolType::External));
    return static_cast<Variable>(m_variableSymbols.size() - 1);
}

double ConstraintSolver::weightFor(double priority)
{
    // Each hundred priority steps weigh ten times more, so a higher priority wins over a lower one
    // unless the lower one is broken by far more, while the weights stay within what doubles
    // carry through the tableau without losing the small ones.
    return std::pow(10.0, std::clamp(priority, 1.0, 999.0) / 100.0);
}

ConstraintSolver::ConstraintId ConstraintSolver::addConstraint(
    const std::vector<Term>& terms, double constant, Relation relation, double priority)
{
    Definition def { terms, constant, relation, priority, Tag {}, m_nextOrder++ };
    const ConstraintId id = m_nextId++;
    if (!insertDefinition(id, def))
        return 0;
    return id;
}

bool ConstraintSolver::insertDefinition(ConstraintId id, Definition& def)
{
    Tag tag;
    Row row = createRow(def, tag);
    Symbol subject = chooseSubject(row, tag);
    if (subject == 0 && allDummies(row)) {
        if (!nearZero(row.constant))
            return false; // a required equality that contradicts the others; nothing was touched
        subject = tag.marker;
    }
    if (subject == 0) {
        if (!addWithArtificialVariable(row)) {
            // The attempt left traces in the tableau: start again from the constraints that hold.
            rebuild();
            return false;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        m_rows[subject] = std::move(row);
    }
    def.tag = tag;
    m_constraints[id] = def;
    optimize(m_objective);
    return true;
}

void ConstraintSolver::rebuild()
{
    std::vector<std::pair<ConstraintId, Definition>> defs(m_constraints.begin(), m_constraints.end());
    std::sort(defs.begin(), defs.end(),
        [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    m_rows.clear();
    m_constraints.clear();
    m_objective = Row();
    m_infeasibleRows.clear();
    for (auto& [id, def] : defs)
        insertDefinition(id, def);
}

void ConstraintSolver::reset()
{
    m_rows.clear();
    m_constraints.clear();
    m_objective = Row();
    m_infeasibleRows.clear();
}

ConstraintSolver::Row ConstraintSolver::createRow(const Definition& def, Tag& tag)
{
    Row row;
    row.constant = def.constant;
    for (const Term& term : def.terms) {
        if (nearZero(term.coefficient) || term.variable >= m_variableSymbols.size())
            continue;
        const Symbol symbol = m_variableSymbols[term.variable];
        auto it = m_rows.find(symbol);
        if (it != m_rows.end())
            row.insert(it->second, term.coefficient);
        else
            row.insert(symbol, term.coefficient);
    }
    const bool required = def.priority >= requiredPriority;
    const double weight = weightFor(def.priority);
    if (def.relation == Relation::Equal) {
        if (required) {
            tag.marker = newSymbol(SymbolType::Dummy);
            tag.markerCoefficient = 1.0;
            row.insert(tag.marker, 1.0);
        } else {
            tag.marker = newSymbol(SymbolType::Error);
            tag.other = newSymbol(SymbolType::Error);
            tag.markerCoefficient = -1.0;
            tag.otherCoefficient = 1.0;
            row.insert(tag.marker, -1.0);
            row.insert(tag.other, 1.0);
            m_objective.insert(tag.marker, weight);
            m_objective.insert(tag.other, weight);
        }
    } else {
        // expression <= 0 becomes expression + slack = 0, expression >= 0 becomes expression - slack = 0.
        const double coefficient = def.relation == Relation::LessOrEqual ? 1.0 : -1.0;
        tag.marker = newSymbol(SymbolType::Slack);
        tag.markerCoefficient = coefficient;
        row.insert(tag.marker, coefficient);
        if (!required) {
            tag.other = newSymbol(SymbolType::Error);
            tag.otherCoefficient = -coefficient;
            row.insert(tag.other, -coefficient);
            m_objective.insert(tag.other, weight);
        }
    }
    if (row.constant < 0.0)
        row.reverseSign();
    return row;
}

ConstraintSolver::Symbol ConstraintSolver::chooseSubject(const Row& row, const Tag& tag) const
{
    for (const auto& cell : row.cells) {
        if (typeOf(cell.first) == SymbolType::External)
            return cell.first;
    }
    for (Symbol s : { tag.marker, tag.other }) {
        if (s != 0 && (typeOf(s) == SymbolType::Slack || typeOf(s) == SymbolType::Error)
            && row.coefficientFor(s) < 0.0)
            return s;
    }
    return 0;
}

bool ConstraintSolver::allDummies(const Row& row) const
{
    return std::all_of(row.cells.begin(), row.cells.end(),
        [this](const auto& cell) { return typeOf(cell.first) == SymbolType::Dummy; });
}

bool ConstraintSolver::addWithArtificialVariable(const Row& row)
{
    const Symbol art = newSymbol(SymbolType::Slack);
    m_rows[art] = row;
    Row artificial = row;
    m_artificial = &artificial;
    optimize(artificial);
    m_artificial = nullptr;
    const bool success = nearZero(artificial.constant);

    auto it = m_rows.find(art);
    if (it != m_rows.end()) {
        Row basic = std::move(it->second);
        m_rows.erase(it);
        if (basic.cells.empty())
            return success;
        const Symbol entering = anyPivotableSymbol(basic);
        if (entering == 0)
            return false;
        basic.solveFor(art, entering);
        substitute(entering, basic);
        m_rows[entering] = std::move(basic);
    }
    for (auto& [symbol, r] : m_rows)
        r.remove(art);
    m_objective.remove(art);
    return success;
}

void ConstraintSolver::substitute(Symbol s, const Row& row)
{
    for (auto& [symbol, r] : m_rows) {
        r.substitute(s, row);
        if (typeOf(symbol) != SymbolType::External && r.constant < 0.0)
            m_infeasibleRows.push_back(symbol);
    }
    m_objective.substitute(s, row);
    if (m_artificial)
        m_artificial->substitute(s, row);
}

void ConstraintSolver::optimize(Row& objective)
{
    // A generous bound: a healthy tableau needs a handful of pivots per change.
    for (int guard = 0; guard < 100000; ++guard) {
        const Symbol entering = enteringSymbol(objective);
        if (entering == 0)
            return;
        const Symbol leaving = leavingRow(entering);
        if (leaving == 0)
            return; // unbounded objective: cannot happen with non-negative errors
        Row row = std::move(m_rows[leaving]);
        m_rows.erase(leaving);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        m_rows[entering] = std::move(row);
    }
}

void ConstraintSolver::dualOptimize()
{
    while (!m_infeasibleRows.empty()) {
        const Symbol leaving = m_infeasibleRows.back();
        m_infeasibleRows.pop_back();
        auto it = m_rows.find(leaving);
        if (it == m_rows.end() || nearZero(it->second.constant) || it->second.constant >= 0.0)
            continue;
        const Symbol entering = dualEnteringSymbol(it->second);
        if (entering == 0)
            continue;
        Row row = std::move(it->second);
        m_rows.erase(it);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        m_rows[entering] = std::move(row);
    }
}

ConstraintSolver::Symbol ConstraintSolver::enteringSymbol(const Row& objective) const
{
    for (const auto& cell : objective.cells) {
        if (typeOf(cell.first) != SymbolType::Dummy && cell.second < 0.0)
            return cell.first;
    }
    return 0;
}

ConstraintSolver::Symbol ConstraintSolver::dualEnteringSymbol(const Row& row) const
{
    Symbol entering = 0;
    double ratio = std::numeric_limits<double>::max();
    for (const auto& cell : row.cells) {
        if (cell.second > 0.0 && typeOf(cell.first) != SymbolType::Dummy) {
            const double r = m_objective.coefficientFor(cell.first) / cell.second;
            if (r < ratio) {
                ratio = r;
                entering = cell.first;
            }
        }
    }
    return entering;
}

ConstraintSolver::Symbol ConstraintSolver::anyPivotableSymbol(const Row& row) const
{
    for (const auto& cell : row.cells) {
        const SymbolType t = typeOf(cell.first);
        if (t == SymbolType::Slack || t == SymbolType::Error)
            return cell.first;
    }
    return 0;
}

ConstraintSolver::Symbol ConstraintSolver::leavingRow(Symbol entering) const
{
    double ratio = std::numeric_limits<double>::max();
    Symbol found = 0;
    for (const auto& [symbol, row] : m_rows) {
        if (typeOf(symbol) == SymbolType::External)
            continue;
        const double c = row.coefficientFor(entering);
        if (c < 0.0) {
            const double r = -row.constant / c;
            if (r < ratio || (r == ratio && symbol < found)) {
                ratio = r;
                found = symbol;
            }
        }
    }
    return found;
}

ConstraintSolver::Symbol ConstraintSolver::markerLeavingRow(Symbol marker) const
{
    double r1 = std::numeric_limits<double>::max();
    double r2 = r1;
    Symbol first = 0, second = 0, third = 0;
    for (const auto& [symbol, row] : m_rows) {
        const double c = row.coefficientFor(marker);
        if (c == 0.0)
            continue;
        if (typeOf(symbol) == SymbolType::External) {
            third = symbol;
        } else if (c < 0.0) {
            const double r = -row.constant / c;
            if (r < r1) {
                r1 = r;
                first = symbol;
            }
        } else {
            const double r = row.constant / c;
            if (r < r2) {
                r2 = r;
                second = symbol;
            }
        }
    }
    return first ? first : (second ? second : third);
}

void ConstraintSolver::removeMarkerEffects(Symbol marker, double weight)
{
    auto it = m_rows.find(marker);
    if (it != m_rows.end())
        m_objective.insert(it->second, -weight);
    else
        m_objective.insert(marker, -weight);
}

void ConstraintSolver::removeConstraint(ConstraintId id)
{
    auto found = m_constraints.find(id);
    if (found == m_constraints.end())
        return;
    const Definition def = found->second;
    m_constraints.erase(found);
    const Tag& tag = def.tag;
    const double weight = weightFor(def.priority);
    if (tag.marker && typeOf(tag.marker) == SymbolType::Error)
        removeMarkerEffects(tag.marker, weight);
    if (tag.other && typeOf(tag.other) == SymbolType::Error)
        removeMarkerEffects(tag.other, weight);

    auto it = m_rows.find(tag.marker);
    if (it != m_rows.end()) {
        m_rows.erase(it);
    } else {
        const Symbol leaving = markerLeavingRow(tag.marker);
        if (leaving == 0) {
            rebuild();
            return;
        }
        Row row = std::move(m_rows[leaving]);
        m_rows.erase(leaving);
        row.solveFor(leaving, tag.marker);
        substitute(tag.marker, row);
    }
    optimize(m_objective);
}

void ConstraintSolver::setConstant(ConstraintId id, double constant)
{
    auto found = m_constraints.find(id);
    if (found == m_constraints.end())
        return;
    Definition& def = found->second;
    const double delta = constant - def.constant;
    def.constant = constant;
    if (delta == 0.0)
        return;
    const Tag& tag = def.tag;
    // The marker's column is the column of the constraint's constant scaled by its coefficient, so
    // a new constant is the old tableau with the marker (or its partner) shifted by delta / coefficient.
    auto markerRow = m_rows.find(tag.marker);
    if (markerRow != m_rows.end()) {
        markerRow->second.add(-delta / tag.markerCoefficient);
        if (markerRow->second.constant < 0.0)
            m_infeasibleRows.push_back(tag.marker);
    } else if (auto otherRow = tag.other ? m_rows.find(tag.other) : m_rows.end(); otherRow != m_rows.end()) {
        otherRow->second.add(-delta / tag.otherCoefficient);
        if (otherRow->second.constant < 0.0)
            m_infeasibleRows.push_back(tag.other);
    } else {
        const double shift = delta / tag.markerCoefficient;
        for (auto& [symbol, row] : m_rows) {
            const double c = row.coefficientFor(tag.marker);
            if (c == 0.0)
                continue;
            row.add(c * shift);
            if (row.constant < 0.0 && typeOf(symbol) != SymbolType::External)
                m_infeasibleRows.push_back(symbol);
        }
    }
    dualOptimize();
}

double ConstraintSolver::value(Variable variable) const
{
    if (variable >= m_variableSymbols.size())
        return 0.0;
    auto it = m_rows.find(m_variableSymbols[variable]);
    return it != m_rows.end() ? it->second.constant : 0.0;
}

} // namespace platform
