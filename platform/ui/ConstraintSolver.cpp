#include "platform/ui/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// A sum is taken as zero when it is this small relative to the numbers that made it: what is left
// after a cancellation is rounding, whatever the magnitude of the layout's coordinates.
constexpr double relativeEpsilon = 1.0e-10;
// Below this nothing the layout works with is meaningful (coordinates are points, multipliers near 1).
constexpr double absoluteFloor = 1.0e-13;

double cleaned(double sum, double a, double b)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return (std::fabs(sum) <= relativeEpsilon * scale || std::fabs(sum) < absoluteFloor) ? 0.0 : sum;
}

// Two ratios closer than rounding are the same ratio: the choice then falls to the next level, or to
// the lower symbol, as the rule for ties says, instead of to whichever rounding came out smaller.
bool sameRatio(double a, double b)
{
    return std::fabs(a - b) <= relativeEpsilon * std::max(std::fabs(a), std::fabs(b)) + absoluteFloor;
}

// Level-by-level comparison of two vectors of per-level ratios.
bool lexicographicallyLess(const std::vector<double>& a, const std::vector<double>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameRatio(a[i], b[i]))
            return a[i] < b[i];
    }
    return false;
}

bool cellBefore(const std::pair<std::uint32_t, double>& cell, std::uint32_t key)
{
    return cell.first < key;
}
} // namespace

// ---- Row --------------------------------------------------------------------------------------

double ConstraintSolver::Row::coefficientFor(Symbol s) const
{
    if (!(present & bitFor(s)))
        return 0.0;
    auto it = std::lower_bound(cells.begin(), cells.end(), s, cellBefore);
    return (it != cells.end() && it->first == s) ? it->second : 0.0;
}

void ConstraintSolver::Row::add(double value)
{
    constant = cleaned(constant + value, constant, value);
}

void ConstraintSolver::Row::insert(Symbol s, double coefficient)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s, cellBefore);
    if (it != cells.end() && it->first == s) {
        it->second = cleaned(it->second + coefficient, it->second, coefficient);
        if (it->second == 0.0)
            cells.erase(it);
    } else if (std::fabs(coefficient) >= absoluteFloor) {
        cells.insert(it, { s, coefficient });
        present |= bitFor(s);
    }
}

template <typename OnChange>
void ConstraintSolver::Row::merge(const Row& other, double coefficient, OnChange&& onChange)
{
    const double addend = other.constant * coefficient;
    constant = cleaned(constant + addend, constant, addend);
    // Both cell lists are sorted, so a merge keeps this linear in their lengths. The merge goes
    // into a buffer kept between calls, which then takes this row's old storage in the swap: a
    // substitution runs for every row holding a symbol and would otherwise allocate each time.
    thread_local std::vector<std::pair<Symbol, double>> merged;
    merged.clear();
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.begin();
    auto b = other.cells.begin();
    while (a != cells.end() || b != other.cells.end()) {
        if (b == other.cells.end() || (a != cells.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells.end() || b->first < a->first) {
            const double c = b->second * coefficient;
            if (std::fabs(c) >= absoluteFloor) {
                merged.push_back({ b->first, c });
                onChange(b->first, true);
            }
            ++b;
        } else {
            const double scaled = b->second * coefficient;
            const double c = cleaned(a->second + scaled, a->second, scaled);
            if (c != 0.0)
                merged.push_back({ a->first, c });
            else
                onChange(a->first, false);
            ++a;
            ++b;
        }
    }
    cells.swap(merged);
    present = 0;
    for (const auto& cell : cells)
        present |= bitFor(cell.first);
}

void ConstraintSolver::Row::insert(const Row& other, double coefficient)
{
    merge(other, coefficient, [](Symbol, bool) {});
}

void ConstraintSolver::Row::remove(Symbol s)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), s, cellBefore);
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
    m_columns.emplace_back();
}

ConstraintSolver::Symbol ConstraintSolver::newSymbol(SymbolType type)
{
    m_types.push_back(type);
    m_columns.emplace_back();
    return static_cast<Symbol>(m_types.size() - 1);
}

ConstraintSolver::Variable ConstraintSolver::addVariable()
{
    m_variableSymbols.push_back(newSymbol(SymbolType::External));
    return static_cast<Variable>(m_variableSymbols.size() - 1);
}

double ConstraintSolver::levelPriority(double priority)
{
    return std::clamp(priority, 1.0, requiredPriority);
}

ConstraintSolver::Row& ConstraintSolver::objectiveFor(double priority)
{
    m_objectivesOptimal = false; // the caller changes the row it gets
    const double p = levelPriority(priority);
    auto it = std::lower_bound(m_levels.begin(), m_levels.end(), p, std::greater<double>());
    const auto index = static_cast<std::size_t>(it - m_levels.begin());
    if (it == m_levels.end() || *it != p) {
        m_levels.insert(it, p);
        m_objectives.insert(m_objectives.begin() + static_cast<std::ptrdiff_t>(index), Row());
    }
    return m_objectives[index];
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
    // Only a required constraint can fail, and only on the artificial-variable path below (a
    // contradiction among dummies is found before anything changes): the journal that lets it be
    // taken back without a trace is kept from there on only, sparing every other insertion a copy
    // of each row it touches.
    const bool required = def.priority >= requiredPriority;
    Tag tag;
    Row row = createRow(def, tag);
    Symbol subject = chooseSubject(row, tag);
    if (subject == 0 && allDummies(row)) {
        if (row.constant != 0.0) {
            rollbackJournal();
            return false; // a required equality that contradicts the others
        }
        subject = tag.marker;
    }
    if (subject == 0) {
        if (required)
            beginJournal();
        if (!addWithArtificialVariable(row)) {
            rollbackJournal();
            return false;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        touch(subject);
        setRow(subject, std::move(row));
    }
    def.tag = tag;
    m_constraints[id] = std::move(def);
    optimize(m_objectives.data(), m_objectives.size());
    commitJournal();
    return true;
}

void ConstraintSolver::rebuild()
{
    std::vector<std::pair<ConstraintId, Definition>> defs(m_constraints.begin(), m_constraints.end());
    std::sort(defs.begin(), defs.end(),
        [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    reset();
    for (auto& [id, def] : defs)
        insertDefinition(id, def);
}

void ConstraintSolver::reset()
{
    m_rows.clear();
    for (auto& column : m_columns)
        column.clear();
    m_constraints.clear();
    m_levels.clear();
    m_objectives.clear();
    m_objectivesOptimal = false;
    m_objectiveRescan = true;
    m_infeasibleRows.clear();
    m_journal = Journal();
}

ConstraintSolver::Row ConstraintSolver::createRow(const Definition& def, Tag& tag)
{
    Row row;
    row.constant = def.constant;
    for (const Term& term : def.terms) {
        if (term.coefficient == 0.0 || term.variable >= m_variableSymbols.size())
            continue;
        const Symbol symbol = m_variableSymbols[term.variable];
        auto it = m_rows.find(symbol);
        if (it != m_rows.end())
            row.insert(it->second, term.coefficient);
        else
            row.insert(symbol, term.coefficient);
    }
    const bool required = def.priority >= requiredPriority;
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
            Row& objective = objectiveFor(def.priority);
            objective.insert(tag.marker, 1.0);
            objective.insert(tag.other, 1.0);
            objectiveChanged(tag.marker);
            objectiveChanged(tag.other);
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
            objectiveFor(def.priority).insert(tag.other, 1.0);
            objectiveChanged(tag.other);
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
    touch(art);
    setRow(art, row);
    Row artificial = row;
    m_artificial = &artificial;
    optimize(&artificial, 1);
    m_artificial = nullptr;
    // The artificial objective is the sum of the row's own numbers: judge it against them.
    double scale = std::fabs(row.constant);
    for (const auto& cell : row.cells)
        scale = std::max(scale, std::fabs(cell.second));
    const bool success = std::fabs(artificial.constant) <= 1.0e-9 * std::max(1.0, scale);
    if (!success)
        return false;

    auto it = m_rows.find(art);
    if (it != m_rows.end()) {
        touch(art);
        Row basic = takeRow(it);
        if (!basic.cells.empty()) {
            const Symbol entering = anyPivotableSymbol(basic);
            if (entering == 0)
                return false;
            basic.solveFor(art, entering);
            substitute(entering, basic);
            touch(entering);
            setRow(entering, std::move(basic));
        }
    }
    const std::vector<Symbol> holders = std::exchange(m_columns[art], {});
    for (Symbol symbol : holders) {
        touch(symbol);
        m_rows.find(symbol)->second.remove(art);
    }
    touchObjectives();
    m_objectivesOptimal = false;
    for (Row& objective : m_objectives)
        objective.remove(art);
    objectiveChanged(art);
    return true;
}

void ConstraintSolver::substitute(Symbol s, const Row& row)
{
    // Every row holding s loses it; each may gain or lose (by cancellation) the symbols of row.
    const std::vector<Symbol> holders = std::exchange(m_columns[s], {});
    for (Symbol symbol : holders) {
        touch(symbol);
        Row& r = m_rows.find(symbol)->second;
        const double coefficient = r.coefficientFor(s);
        r.remove(s);
        r.merge(row, coefficient, [this, symbol](Symbol changed, bool gained) {
            if (gained)
                linkCell(changed, symbol);
            else
                unlinkCell(changed, symbol);
        });
        if (typeOf(symbol) != SymbolType::External && r.constant < 0.0)
            m_infeasibleRows.push_back(symbol);
    }
    touchObjectives();
    for (Row& objective : m_objectives) {
        if (objective.coefficientFor(s) != 0.0) {
            objective.substitute(s, row);
            m_objectivesOptimal = false;
            objectiveChanged(s);
            objectiveChanged(row);
        }
    }
    if (m_artificial)
        m_artificial->substitute(s, row);
}

void ConstraintSolver::pivot(Symbol leaving, Symbol entering)
{
    touch(leaving);
    touch(entering);
    auto it = m_rows.find(leaving);
    Row row = takeRow(it);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    setRow(entering, std::move(row));
}

void ConstraintSolver::optimize(Row* levels, std::size_t count)
{
    // A generous bound: a healthy tableau needs a handful of pivots per change, and Bland's rule
    // (lowest symbol enters, lowest row leaves on ties) keeps degenerate pivots from cycling.
    const bool objectives = levels == m_objectives.data();
    if (objectives && m_objectivesOptimal)
        return;
    for (int guard = 0; guard < 100000; ++guard) {
        const Symbol entering = enteringSymbol(levels, count);
        if (entering == 0) {
            if (objectives)
                m_objectivesOptimal = true;
            return;
        }
        const Symbol leaving = leavingRow(entering);
        if (leaving != 0) {
            pivot(leaving, entering);
            continue;
        }
        // Nothing bounds the entering symbol, so every level's objective would fall without end;
        // each level is a sum of non-negative errors, so its negative coefficients on this symbol
        // are rounding residue. Clearing them is the exact answer; the search goes on.
        if (levels != m_artificial) {
            touchObjectives();
            m_objectivesOptimal = false;
            if (objectives)
                objectiveChanged(entering);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (levels[i].coefficientFor(entering) < 0.0)
                levels[i].remove(entering);
        }
    }
}

bool ConstraintSolver::dualOptimize()
{
    while (!m_infeasibleRows.empty()) {
        const Symbol leaving = m_infeasibleRows.back();
        m_infeasibleRows.pop_back();
        auto it = m_rows.find(leaving);
        if (it == m_rows.end() || it->second.constant >= 0.0)
            continue;
        const Symbol entering = dualEnteringSymbol(it->second);
        if (entering == 0) {
            // A row that must stay non-negative and can only fall: the required constraints conflict.
            m_infeasibleRows.clear();
            return false;
        }
        pivot(leaving, entering);
    }
    return true;
}

ConstraintSolver::Symbol ConstraintSolver::enteringSymbol(const Row* levels, std::size_t count)
{
    // A symbol may enter when its first non-zero coefficient, from the highest level down, is
    // negative. Of those, the lowest symbol enters.
    if (levels == m_objectives.data() && count == m_objectives.size())
        return objectiveEnteringSymbol();
    if (m_seen.size() < m_types.size())
        m_seen.resize(m_types.size(), 0);
    if (++m_pass == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_pass = 1;
    }
    Symbol best = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& cell : levels[i].cells) {
            if (m_seen[cell.first] == m_pass)
                continue;
            m_seen[cell.first] = m_pass;
            if (cell.second < 0.0 && typeOf(cell.first) != SymbolType::Dummy
                && (best == 0 || cell.first < best))
                best = cell.first;
        }
    }
    return best;
}

bool ConstraintSolver::entersObjective(Symbol s) const
{
    // The same rule as the scan in enteringSymbol: the first level that holds a cell decides.
    if (typeOf(s) == SymbolType::Dummy)
        return false;
    for (const Row& level : m_objectives) {
        if (!(level.present & Row::bitFor(s)))
            continue;
        auto it = std::lower_bound(level.cells.begin(), level.cells.end(), s, cellBefore);
        if (it != level.cells.end() && it->first == s)
            return it->second < 0.0;
    }
    return false;
}

void ConstraintSolver::objectiveChanged(Symbol s)
{
    if (m_objectiveRescan)
        return;
    m_objectiveChanged.push_back(s);
    // Edits of constants re-pivot without optimising: a long run of them is caught up by one
    // rescan rather than kept as an ever longer list.
    if (m_objectiveChanged.size() > 65536) {
        m_objectiveChanged.clear();
        m_objectiveRescan = true;
    }
}

void ConstraintSolver::objectiveChanged(const Row& row)
{
    for (const auto& cell : row.cells)
        objectiveChanged(cell.first);
}

ConstraintSolver::Symbol ConstraintSolver::objectiveEnteringSymbol()
{
    if (m_entersObjective.size() < m_types.size())
        m_entersObjective.resize(m_types.size(), 0);
    if (m_objectiveRescan) {
        m_objectiveRescan = false;
        std::fill(m_entersObjective.begin(), m_entersObjective.end(), 0);
        m_enteringHeap.clear();
        m_objectiveChanged.clear();
        for (const Row& level : m_objectives)
            for (const auto& cell : level.cells)
                m_objectiveChanged.push_back(cell.first);
    }
    for (Symbol s : m_objectiveChanged) {
        const bool enters = entersObjective(s);
        if (enters && !m_entersObjective[s]) {
            m_enteringHeap.push_back(s);
            std::push_heap(m_enteringHeap.begin(), m_enteringHeap.end(), std::greater<Symbol>());
        }
        m_entersObjective[s] = enters;
    }
    m_objectiveChanged.clear();
    while (!m_enteringHeap.empty() && !m_entersObjective[m_enteringHeap.front()]) {
        std::pop_heap(m_enteringHeap.begin(), m_enteringHeap.end(), std::greater<Symbol>());
        m_enteringHeap.pop_back();
    }
    return m_enteringHeap.empty() ? 0 : m_enteringHeap.front();
}

ConstraintSolver::Symbol ConstraintSolver::dualEnteringSymbol(const Row& row) const
{
    // The entering symbol keeps the objective optimal: the smallest ratio of its objective
    // coefficients to its coefficient in the row, compared level by level.
    Symbol entering = 0;
    std::vector<double> best;
    std::vector<double> ratio(m_objectives.size());
    for (const auto& cell : row.cells) {
        if (cell.second <= 0.0 || typeOf(cell.first) == SymbolType::Dummy)
            continue;
        for (std::size_t i = 0; i < m_objectives.size(); ++i)
            ratio[i] = m_objectives[i].coefficientFor(cell.first) / cell.second;
        if (entering == 0 || lexicographicallyLess(ratio, best)) {
            best = ratio;
            entering = cell.first;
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
    for (Symbol symbol : m_columns[entering]) {
        if (typeOf(symbol) == SymbolType::External)
            continue;
        const Row& row = m_rows.find(symbol)->second;
        const double c = row.coefficientFor(entering);
        if (c < 0.0) {
            const double r = -row.constant / c;
            if (found == 0 || (sameRatio(r, ratio) ? symbol < found : r < ratio)) {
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
    for (Symbol symbol : m_columns[marker]) {
        const Row& row = m_rows.find(symbol)->second;
        const double c = row.coefficientFor(marker);
        if (c == 0.0)
            continue;
        if (typeOf(symbol) == SymbolType::External) {
            if (third == 0 || symbol < third)
                third = symbol;
        } else if (c < 0.0) {
            const double r = -row.constant / c;
            if (r < r1 || (r == r1 && symbol < first)) {
                r1 = r;
                first = symbol;
            }
        } else {
            const double r = row.constant / c;
            if (r < r2 || (r == r2 && symbol < second)) {
                r2 = r;
                second = symbol;
            }
        }
    }
    return first ? first : (second ? second : third);
}

void ConstraintSolver::removeMarkerEffects(Symbol marker, double priority)
{
    Row& objective = objectiveFor(priority);
    auto it = m_rows.find(marker);
    if (it != m_rows.end()) {
        objective.insert(it->second, -1.0);
        objectiveChanged(it->second);
    } else {
        objective.insert(marker, -1.0);
    }
    objectiveChanged(marker);
}

void ConstraintSolver::removeConstraint(ConstraintId id)
{
    auto found = m_constraints.find(id);
    if (found == m_constraints.end())
        return;
    const Definition def = std::move(found->second);
    m_constraints.erase(found);
    const Tag& tag = def.tag;
    if (tag.marker && typeOf(tag.marker) == SymbolType::Error)
        removeMarkerEffects(tag.marker, def.priority);
    if (tag.other && typeOf(tag.other) == SymbolType::Error)
        removeMarkerEffects(tag.other, def.priority);

    auto it = m_rows.find(tag.marker);
    if (it != m_rows.end()) {
        eraseRow(it);
    } else {
        const Symbol leaving = markerLeavingRow(tag.marker);
        if (leaving == 0) {
            rebuild();
            return;
        }
        Row row = takeRow(m_rows.find(leaving));
        row.solveFor(leaving, tag.marker);
        substitute(tag.marker, row);
    }
    // The error symbols may remain in other rows as parametric symbols; they no longer weigh
    // anything, which is what the objective rows now say.
    optimize(m_objectives.data(), m_objectives.size());
}

double ConstraintSolver::constantOf(ConstraintId id) const
{
    auto found = m_constraints.find(id);
    return found != m_constraints.end() ? found->second.constant : 0.0;
}

bool ConstraintSolver::setConstant(ConstraintId id, double constant)
{
    auto found = m_constraints.find(id);
    if (found == m_constraints.end())
        return false;
    Definition& def = found->second;
    const double delta = constant - def.constant;
    if (delta == 0.0)
        return true;
    // Only a required constant can conflict, but the journal is cheap (it copies the rows the
    // edit touches), and an edit that fails half-way must never leave a half-pivoted tableau.
    beginJournal();
    const Tag& tag = def.tag;
    // The marker's column is the column of the constraint's constant scaled by its coefficient, so
    // a new constant is the old tableau with the marker (or its partner) shifted by delta / coefficient.
    auto markerRow = m_rows.find(tag.marker);
    if (markerRow != m_rows.end()) {
        touch(tag.marker);
        markerRow->second.add(-delta / tag.markerCoefficient);
        if (markerRow->second.constant < 0.0)
            m_infeasibleRows.push_back(tag.marker);
    } else if (auto otherRow = tag.other ? m_rows.find(tag.other) : m_rows.end(); otherRow != m_rows.end()) {
        touch(tag.other);
        otherRow->second.add(-delta / tag.otherCoefficient);
        if (otherRow->second.constant < 0.0)
            m_infeasibleRows.push_back(tag.other);
    } else {
        const double shift = delta / tag.markerCoefficient;
        for (Symbol symbol : m_columns[tag.marker]) {
            Row& row = m_rows.find(symbol)->second;
            const double c = row.coefficientFor(tag.marker);
            if (c == 0.0)
                continue;
            touch(symbol);
            row.add(c * shift);
            if (row.constant < 0.0 && typeOf(symbol) != SymbolType::External)
                m_infeasibleRows.push_back(symbol);
        }
    }
    if (!dualOptimize()) {
        rollbackJournal();
        return false;
    }
    def.constant = constant;
    commitJournal();
    return true;
}

double ConstraintSolver::value(Variable variable) const
{
    if (variable >= m_variableSymbols.size())
        return 0.0;
    auto it = m_rows.find(m_variableSymbols[variable]);
    return it != m_rows.end() ? it->second.constant : 0.0;
}

// ---- Rows and columns ---------------------------------------------------------------------------

void ConstraintSolver::setRow(Symbol basic, Row row)
{
    auto it = m_rows.find(basic);
    if (it != m_rows.end()) {
        unlinkRow(basic, it->second);
        it->second = std::move(row);
        linkRow(basic, it->second);
    } else {
        linkRow(basic, row);
        m_rows.emplace(basic, std::move(row));
    }
}

void ConstraintSolver::eraseRow(std::unordered_map<Symbol, Row>::iterator it)
{
    unlinkRow(it->first, it->second);
    m_rows.erase(it);
}

ConstraintSolver::Row ConstraintSolver::takeRow(std::unordered_map<Symbol, Row>::iterator it)
{
    unlinkRow(it->first, it->second);
    Row row = std::move(it->second);
    m_rows.erase(it);
    return row;
}

void ConstraintSolver::linkRow(Symbol basic, const Row& row)
{
    for (const auto& cell : row.cells)
        linkCell(cell.first, basic);
}

void ConstraintSolver::unlinkRow(Symbol basic, const Row& row)
{
    for (const auto& cell : row.cells)
        unlinkCell(cell.first, basic);
}

// Callers link a row to a column only when the row gains the symbol, so a column never holds a
// row twice, and its order does not matter: every choice made over a column breaks ties by symbol.
void ConstraintSolver::linkCell(Symbol column, Symbol basic)
{
    m_columns[column].push_back(basic);
}

void ConstraintSolver::unlinkCell(Symbol column, Symbol basic)
{
    auto& rows = m_columns[column];
    auto it = std::find(rows.begin(), rows.end(), basic);
    if (it != rows.end()) {
        *it = rows.back();
        rows.pop_back();
    }
}

// ---- Journal ----------------------------------------------------------------------------------

void ConstraintSolver::beginJournal()
{
    m_journal.active = true;
    m_journal.rows.clear();
    m_journal.objectives.reset();
}

void ConstraintSolver::touch(Symbol s)
{
    if (!m_journal.active || m_journal.rows.count(s))
        return;
    auto it = m_rows.find(s);
    m_journal.rows.emplace(s, it != m_rows.end() ? std::optional<Row>(it->second) : std::nullopt);
}

void ConstraintSolver::touchObjectives()
{
    if (m_journal.active && !m_journal.objectives)
        m_journal.objectives = m_objectives;
}

void ConstraintSolver::commitJournal()
{
    m_journal.active = false;
    m_journal.rows.clear();
    m_journal.objectives.reset();
}

void ConstraintSolver::rollbackJournal()
{
    if (!m_journal.active)
        return;
    for (auto& [symbol, row] : m_journal.rows) {
        if (row)
            setRow(symbol, std::move(*row));
        else if (auto it = m_rows.find(symbol); it != m_rows.end())
            eraseRow(it);
    }
    if (m_journal.objectives) {
        m_objectives = std::move(*m_journal.objectives);
        m_objectivesOptimal = false;
        m_objectiveRescan = true;
    }
    m_infeasibleRows.clear();
    commitJournal();
}

} // namespace platform
