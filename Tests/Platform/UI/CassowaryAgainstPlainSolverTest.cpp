// The solver as it was first written: each row an ordered map of its symbols, each column an ordered set, every
// lookup a search of a tree. The solver of the layout engine must find the very same solutions, pivot for pivot
// (a layout is seen, and a tie between equal preferences settles as the pivots went), so it is checked against
// this one, kept here as it stood.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/UI/Layout/CassowarySolver.h"

namespace plain_cassowary {

using namespace ui::cassowary;

// Keeps the system as a simplex tableau behind a private Impl. It offers the same calls as Solver
// and returns Solver's own Result, so the Side template below can drive either one with the same
// code. Adding, removing and suggesting re-solve at once, but the variables get their new values
// only when updateVariables is called.
class PlainSolver {
public:
    using Result = Solver::Result;
    PlainSolver();
    // Declared here and defined after Impl, because the unique_ptr can only destroy a complete
    // type.
    ~PlainSolver();
    PlainSolver(const PlainSolver&) = delete;
    PlainSolver& operator=(const PlainSolver&) = delete;
    Result addConstraint(const Constraint& constraint);
    Result removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    void removeVariable(const Variable& variable);
    Result addEditVariable(const Variable& variable, double strength);
    Result removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    Result suggestValue(const Variable& variable, double value);
    void updateVariables();
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace tableau {

// Sums that should cancel leave rounding remains: 0.1 + 0.2 - 0.3 gives about 5.6e-17. Taken as
// zero, such a cell is dropped instead of becoming something to pivot on.
bool nearZero(double value) { return std::abs(value) < 1e-8; }

// One unknown of the tableau. Order and equality go by id alone, and ids rise as symbols are made,
// so each walk over a map or set of symbols runs from oldest to newest. That order settles ties
// between pivots.
struct Symbol {
    // An external stands for a caller's variable and may take any sign. A slack turns an
    // inequality into an equation, an error measures by how much an optional constraint is missed,
    // and both must stay at zero or above. A dummy marks a required equation and is passed over
    // when an entering symbol is chosen.
    enum class Type { invalid, external, slack, error, dummy };
    std::uint64_t id = 0;
    Type type = Type::invalid;
    bool operator<(const Symbol& o) const { return id < o.id; }
    bool operator==(const Symbol& o) const { return id == o.id; }
    bool valid() const { return type != Type::invalid; }
};

// A linear expression. While it is being built it reads 0 = constant + the sum of its cells; once
// attached under a basic symbol it reads basic = constant + that sum. All symbols in cells count
// as zero in the current solution, so the constant is the basic symbol's value.
struct Row {
    std::map<Symbol, double> cells;
    double constant = 0;

    explicit Row(double c = 0) : constant(c) {}
    // Returns the new constant so that the caller can test its sign at once.
    double add(double value) { return constant += value; }
    // Adds to a coefficient already there, and drops the cell when the two cancel.
    void insert(const Symbol& s, double coefficient) {
        double& v = cells[s];
        v += coefficient;
        if (nearZero(v)) cells.erase(s);
    }
    // The other row must not be this one, as the loop would then change the map it walks.
    void insert(const Row& other, double coefficient) {
        constant += other.constant * coefficient;
        for (auto& [s, c] : other.cells) insert(s, c * coefficient);
    }
    void remove(const Symbol& s) { cells.erase(s); }
    // Only valid for a row that reads 0 = ..., where turning every sign leaves the equation as it
    // was.
    void reverseSign() {
        constant = -constant;
        for (auto& [s, c] : cells) c = -c;
    }
    // Turns 0 = constant + cells into s = .... For 0 = -20 + 2w - s, solving for w multiplies by
    // -1/2 and gives w = 10 + 0.5s. The symbol must be in the row: an absent one would be created
    // as 0 and divided by.
    void solveFor(const Symbol& s) {
        double coefficient = -1.0 / cells[s];
        cells.erase(s);
        constant *= coefficient;
        for (auto& [k, c] : cells) c *= coefficient;
    }
    // Swaps the basic symbol. From a = 6 - 2b, putting a in with -1 gives 0 = 6 - 2b - a, and
    // solving for b gives b = 3 - 0.5a.
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    double coefficientFor(const Symbol& s) const {
        auto it = cells.find(s);
        return it == cells.end() ? 0.0 : it->second;
    }
    // Replaces s by the expression it equals. The cell goes first, and the given row must not name
    // s itself, or the symbol would come straight back.
    void substitute(const Symbol& s, const Row& row) {
        auto it = cells.find(s);
        if (it == cells.end()) return;
        double coefficient = it->second;
        cells.erase(it);
        insert(row, coefficient);
    }
};

// The symbols by which a constraint is found again in the tableau. The marker is always set by
// createRow; other stays invalid for required constraints, which have no error to measure.
struct Tag {
    Symbol marker;
    Symbol other;
};

struct EditInfo {
    Tag tag;
    Constraint constraint;
    // The value last suggested. It starts at 0, matching the equation variable = 0 that the edit
    // is added as, so that suggestions can be applied as differences.
    double constant;
};

}  // namespace tableau
using namespace tableau;

// The tableau and its pivots. Two rules hold between calls: a basic symbol has a row of its own
// and is not named in the cells of others, and columns mirrors the cells of rows exactly. Rows
// therefore enter and leave through attach and detach, and cells of attached rows change through
// insertCell. The objective and the artificial row stand outside the index and are updated
// separately.
struct PlainSolver::Impl {
    std::map<Constraint, Tag> constraints;
    std::map<Symbol, std::unique_ptr<Row>> rows;
    std::map<Variable, Symbol> variables;
    std::map<Variable, EditInfo> edits;
    // For every symbol, the rows (by their basic symbol) it appears in: what a pivot on it touches. Kept so
    // that a change to one part of a large system does not walk the rows of every other part.
    std::map<Symbol, std::set<Symbol>> columns;
    // Basic symbols whose constant fell below zero. Entries may be repeated or out of date by the
    // time they are read, so dualOptimize looks at the row again before acting on one.
    std::vector<Symbol> infeasibleRows;
    // The sum of error symbols weighted by strength, written in symbols that are not basic. Making
    // it small is what lets strong preferences win over weak ones.
    std::unique_ptr<Row> objective = std::make_unique<Row>();
    // Set only while addWithArtificialVariable runs, so that substitute keeps it up to date along
    // with the rest.
    std::unique_ptr<Row> artificial;
    // Starts at 1, which leaves id 0 to the default, invalid symbol.
    std::uint64_t nextId = 1;

    using RowIterator = std::map<Symbol, std::unique_ptr<Row>>::iterator;

    void unindex(const Symbol& symbol, const Symbol& basic) {
        auto it = columns.find(symbol);
        if (it == columns.end()) return;
        it->second.erase(basic);
        // Empty sets are dropped, so a symbol found in columns is named by at least one row.
        if (it->second.empty()) columns.erase(it);
    }

    void attach(const Symbol& basic, std::unique_ptr<Row> row) {
        // The index is filled while the row is still held here, before it is moved away. The basic
        // symbol must not have a row already, or the old row's entries would stay in the index.
        for (auto& [s, c] : row->cells) columns[s].insert(basic);
        rows[basic] = std::move(row);
    }

    std::unique_ptr<Row> detach(RowIterator it) {
        auto row = std::move(it->second);
        // Reads the key through the iterator, so the erase has to come last. The caller then owns
        // the row and may change it freely without minding the index.
        for (auto& [s, c] : row->cells) unindex(s, it->first);
        rows.erase(it);
        return row;
    }

    // Adds `coefficient`·`symbol` to the row of `basic`, keeping the index.
    void insertCell(const Symbol& basic, Row& row, const Symbol& symbol, double coefficient) {
        // The flag tells a new cell from an old one. An old cell that cancels out leaves the
        // index; a new one that is near zero was never in it, so there is nothing to undo; an old
        // one that stays is indexed already.
        auto [it, added] = row.cells.try_emplace(symbol, 0.0);
        it->second += coefficient;
        if (nearZero(it->second)) {
            row.cells.erase(it);
            if (!added) unindex(symbol, basic);
        } else if (added) {
            columns[symbol].insert(basic);
        }
    }

    Symbol makeSymbol(Symbol::Type type) { return {nextId++, type}; }

    // Makes the symbol at the variable's first use. After removeVariable the same variable gets a
    // new symbol, unrelated to the old one.
    Symbol symbolFor(const Variable& v) {
        auto it = variables.find(v);
        if (it != variables.end()) return it->second;
        Symbol s = makeSymbol(Symbol::Type::external);
        variables.emplace(v, s);
        return s;
    }

    // Writes the constraint as an equation in the tableau's terms, fills in the tag and adds any
    // errors to the objective. Variables that are basic are replaced by their rows, so the result
    // names only symbols that are not basic. The row itself is not attached yet; addConstraint
    // decides how it goes in.
    std::unique_ptr<Row> createRow(const Constraint& c, Tag& tag) {
        const Expression& e = c.expression();
        auto row = std::make_unique<Row>(e.constant);
        for (auto& term : e.terms) {
            // Skipped before a symbol is made, so 0·v0 - 1 = 0 becomes a row with no variable at
            // all.
            if (nearZero(term.coefficient)) continue;
            Symbol s = symbolFor(term.variable);
            auto it = rows.find(s);
            if (it != rows.end()) row->insert(*it->second, term.coefficient);
            else row->insert(s, term.coefficient);
        }
        switch (c.relation()) {
        case Relation::lessOrEqual:
        case Relation::greaterOrEqual: {
            // The slack is at least zero: e ≤ 0 becomes e + slack = 0, and e ≥ 0 becomes e - slack
            // = 0. For w - 20 ≥ 0 the slack is how far w lies above 20.
            double coefficient = c.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
            Symbol slack = makeSymbol(Symbol::Type::slack);
            tag.marker = slack;
            row->insert(slack, coefficient);
            if (!c.isRequired()) {
                Symbol error = makeSymbol(Symbol::Type::error);
                tag.other = error;
                // The sign is opposite to the slack's, so the error takes up whatever the slack
                // cannot, at a cost of strength per unit.
                row->insert(error, -coefficient);
                objective->insert(error, c.strength());
            }
            break;
        }
        case Relation::equal:
            if (!c.isRequired()) {
                // The equation becomes e - plus + minus = 0. For w - 60 = 0 with w at 75, plus is
                // 15 and costs 15 times the strength; with w at 50, minus is 10.
                Symbol plus = makeSymbol(Symbol::Type::error), minus = makeSymbol(Symbol::Type::error);
                tag.marker = plus;
                tag.other = minus;
                row->insert(plus, -1.0);
                row->insert(minus, 1.0);
                objective->insert(plus, c.strength());
                objective->insert(minus, c.strength());
            } else {
                // Adds no freedom to the equation. It is there so that the constraint can be found
                // again when it is removed.
                Symbol dummy = makeSymbol(Symbol::Type::dummy);
                tag.marker = dummy;
                row->insert(dummy, 1.0);
            }
            break;
        }
        // The constant must not be negative, because chooseSubject looks for a negative
        // coefficient: solving for such a symbol multiplies by a positive number and so keeps its
        // value at zero or above.
        if (row->constant < 0) row->reverseSign();
        return row;
    }

    // Picks the symbol the new row can be solved for at once. Any external will do, as it may take
    // either sign; a slack or error only with a negative coefficient. An optional constraint
    // always finds one, since its two symbols enter with opposite signs. An invalid result sends
    // the caller on to the other ways.
    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (auto& [s, c] : row.cells)
            if (s.type == Symbol::Type::external) return s;
        auto pivotable = [](const Symbol& s) { return s.type == Symbol::Type::slack || s.type == Symbol::Type::error; };
        if (pivotable(tag.marker) && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (pivotable(tag.other) && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    // Also true for a row without any cells.
    static bool allDummies(const Row& row) {
        for (auto& [s, c] : row.cells)
            if (s.type != Symbol::Type::dummy) return false;
        return true;
    }

    // Replaces the symbol by the row in every place that names it. The row must be detached, or
    // not yet attached, when this is called; attaching it afterwards is up to the caller.
    void substitute(const Symbol& symbol, const Row& row) {
        auto column = columns.find(symbol);
        if (column != columns.end()) {
            // Taken out of the index before the loop, because insertCell changes columns while the
            // rows are rewritten, and the symbol is about to vanish from all of them.
            const std::set<Symbol> touched = std::move(column->second);
            columns.erase(column);
            for (auto& basic : touched) {
                Row& r = *rows.at(basic);
                auto cell = r.cells.find(symbol);
                const double coefficient = cell->second;
                r.cells.erase(cell);
                r.constant += row.constant * coefficient;
                for (auto& [s, c] : row.cells) insertCell(basic, r, s, c * coefficient);
                // An external may be negative; a slack, error or dummy may not, so its row is
                // noted for dualOptimize.
                if (basic.type != Symbol::Type::external && r.constant < 0) infeasibleRows.push_back(basic);
            }
        }
        objective->substitute(symbol, row);
        if (artificial) artificial->substitute(symbol, row);
    }

    // A negative coefficient means that raising the symbol from zero lowers the objective. The
    // oldest such symbol is taken, not the steepest, and an invalid result means that nothing is
    // left to gain.
    static Symbol enteringSymbol(const Row& objective) {
        for (auto& [s, c] : objective.cells)
            if (s.type != Symbol::Type::dummy && c < 0) return s;
        return {};
    }

    // Finds the row that limits how far the entering symbol can rise. With a = 10 - 2e and b = 6 -
    // 3e the limits are 5 and 2, so b leaves; choosing a would push b below zero. Externals set no
    // limit. The strict comparison keeps the oldest of equal rows, which matters for matching
    // pivots.
    RowIterator leavingRow(const Symbol& entering) {
        double ratio = std::numeric_limits<double>::max();
        auto found = rows.end();
        auto column = columns.find(entering);
        if (column == columns.end()) return found;
        for (auto& basic : column->second) {
            if (basic.type == Symbol::Type::external) continue;
            auto it = rows.find(basic);
            double c = it->second->coefficientFor(entering);
            if (c < 0) {
                double r = -it->second->constant / c;
                if (r < ratio) ratio = r, found = it;
            }
        }
        return found;
    }

    // Pivots until the target has no negative coefficient. The target has to be the objective or
    // the artificial row of this Impl: substitute rewrites it in each round, and the loop reads it
    // through the reference. The guard ends a run that would otherwise circle forever.
    bool optimize(const Row& target) {
        for (int guard = 0; guard < 100000; ++guard) {
            Symbol entering = enteringSymbol(target);
            if (!entering.valid()) return true;
            auto it = leavingRow(entering);
            if (it == rows.end()) return false;  // unbounded objective
            Symbol leaving = it->first;
            // Detached before substitute so that the pivot row is not rewritten with itself, and
            // attached again under its new basic symbol.
            auto row = detach(it);
            row->solveFor(leaving, entering);
            substitute(entering, *row);
            attach(entering, std::move(row));
        }
        return false;
    }

    static Symbol anyPivotable(const Row& row) {
        for (auto& [s, c] : row.cells)
            if (s.type == Symbol::Type::slack || s.type == Symbol::Type::error) return s;
        return {};
    }

    // For a required row with no subject. The row is entered as the value of a new symbol, and
    // that symbol is then made as small as possible: if it reaches zero, the constraint can hold
    // together with the others, and otherwise it cannot.
    bool addWithArtificialVariable(const Row& row) {
        Symbol art = makeSymbol(Symbol::Type::slack);
        // Two copies, since the row in the tableau is pivoted like the others while the second
        // serves as the objective to minimize.
        attach(art, std::make_unique<Row>(row));
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant);
        artificial.reset();
        // The new symbol can still be basic with a value of zero. It is then pivoted out in
        // exchange for a slack or error; a row without cells can simply be dropped.
        auto it = rows.find(art);
        if (it != rows.end()) {
            auto r = detach(it);
            if (r->cells.empty()) return success;
            Symbol entering = anyPivotable(*r);
            if (!entering.valid()) return false;
            r->solveFor(art, entering);
            substitute(entering, *r);
            attach(entering, std::move(r));
        }
        // No longer basic, the symbol is zero from here on, so its cells can be struck out without
        // changing any value.
        if (auto column = columns.find(art); column != columns.end()) {
            for (auto& basic : column->second) rows.at(basic)->remove(art);
            columns.erase(column);
        }
        objective->remove(art);
        return success;
    }

    // Takes an error's weight back out of the objective. If the error is basic, the objective
    // holds its row's terms in its place, so the same multiple of that row is subtracted.
    void removeMarkerEffects(const Symbol& marker, double strength) {
        auto it = rows.find(marker);
        if (it != rows.end()) objective->insert(*it->second, -strength);
        else objective->insert(marker, -strength);
    }

    void removeConstraintEffects(const Constraint& c, const Tag& tag) {
        if (tag.marker.type == Symbol::Type::error) removeMarkerEffects(tag.marker, c.strength());
        if (tag.other.type == Symbol::Type::error) removeMarkerEffects(tag.other, c.strength());
    }

    // Chooses the row to give up so that the marker becomes basic and its constraint can be
    // dropped. A restricted row with a negative coefficient and the smallest ratio comes first,
    // then a restricted one with a positive coefficient, and an external's row only when neither
    // exists.
    RowIterator markerLeavingRow(const Symbol& marker) {
        double r1 = std::numeric_limits<double>::max(), r2 = r1;
        auto first = rows.end(), second = rows.end(), third = rows.end();
        auto column = columns.find(marker);
        if (column == columns.end()) return rows.end();
        for (auto& basic : column->second) {
            auto it = rows.find(basic);
            double c = it->second->coefficientFor(marker);
            if (c == 0) continue;
            if (it->first.type == Symbol::Type::external) {
                third = it;
            } else if (c < 0) {
                double r = -it->second->constant / c;
                if (r < r1) r1 = r, first = it;
            } else {
                double r = it->second->constant / c;
                if (r < r2) r2 = r, second = it;
            }
        }
        if (first != rows.end()) return first;
        if (second != rows.end()) return second;
        return third;
    }

    // Chooses what may replace a basic symbol that went negative. Only a positive coefficient can
    // lift the row. The smallest ratio keeps the objective's coefficients from turning negative:
    // weights 10 and 4 over coefficients 2 and 0.5 give 5 and 8, so the first enters.
    Symbol dualEnteringSymbol(const Row& row) const {
        Symbol entering;
        double ratio = std::numeric_limits<double>::max();
        for (auto& [s, c] : row.cells) {
            if (c > 0 && s.type != Symbol::Type::dummy) {
                double r = objective->coefficientFor(s) / c;
                if (r < ratio) ratio = r, entering = s;
            }
        }
        return entering;
    }

    // Restores rows that went below zero while the objective stays optimal. A pivot may push
    // others below zero; substitute adds those to the same list, and the loop goes on until it is
    // empty.
    void dualOptimize() {
        while (!infeasibleRows.empty()) {
            Symbol leaving = infeasibleRows.back();
            infeasibleRows.pop_back();
            auto it = rows.find(leaving);
            // The row may have left the basis or recovered since it was noted; a constant within
            // rounding of zero is left alone.
            if (it == rows.end() || nearZero(it->second->constant) || it->second->constant >= 0) continue;
            Symbol entering = dualEnteringSymbol(*it->second);
            if (!entering.valid()) continue;
            auto row = detach(it);
            row->solveFor(leaving, entering);
            substitute(entering, *row);
            attach(entering, std::move(row));
        }
    }
};

inline PlainSolver::PlainSolver() : impl_(std::make_unique<Impl>()) {}
inline PlainSolver::~PlainSolver() = default;

// Tries the cheapest way in first: solve for a subject, else accept or refuse a row of dummies,
// else use an artificial variable. The constraint is recorded only after its row is in, so a
// refused one can be offered again and is not called a duplicate.
inline PlainSolver::Result PlainSolver::addConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    if (d.constraints.count(constraint)) return Result::duplicate;
    // Written as a negation so that a strength that is not a number is refused as well.
    if (!(constraint.strength() > 0)) return Result::badStrength;
    Tag tag;
    auto row = d.createRow(constraint, tag);
    Symbol subject = Impl::chooseSubject(*row, tag);
    if (!subject.valid() && Impl::allDummies(*row)) {
        // The row says constant = 0 among required equations alone. With v0 = 10 present, v0 = 20
        // leaves 10 here and is refused; a second way of saying v0 = 10 leaves 0 and is kept, with
        // its dummy as the basic symbol.
        if (!nearZero(row->constant)) return Result::unsatisfiable;
        subject = tag.marker;
    }
    if (!subject.valid()) {
        if (!d.addWithArtificialVariable(*row)) {
            // Leave the tableau as it was: the marker symbols of the refused row are unused.
            return Result::unsatisfiable;
        }
    } else {
        row->solveFor(subject);
        d.substitute(subject, *row);
        d.attach(subject, std::move(row));
    }
    d.constraints.emplace(constraint, tag);
    d.optimize(*d.objective);
    return Result::ok;
}

inline PlainSolver::Result PlainSolver::removeConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    auto found = d.constraints.find(constraint);
    if (found == d.constraints.end()) return Result::unknown;
    Tag tag = found->second;
    d.constraints.erase(found);
    // Must come before the marker's row is touched: while an error is basic, its share of the
    // objective is worked out from that row.
    d.removeConstraintEffects(constraint, tag);
    auto it = d.rows.find(tag.marker);
    if (it != d.rows.end()) {
        // A basic marker appears in no other row, so dropping its row drops the constraint.
        d.detach(it);
    } else {
        it = d.markerLeavingRow(tag.marker);
        if (it == d.rows.end()) return Result::unknown;
        Symbol leaving = it->first;
        auto row = d.detach(it);
        // Otherwise the marker is made basic first. Its row is then put into all the others and
        // let go instead of being attached.
        row->solveFor(leaving, tag.marker);
        d.substitute(tag.marker, *row);
    }
    d.optimize(*d.objective);
    return Result::ok;
}

inline bool PlainSolver::hasConstraint(const Constraint& constraint) const {
    return impl_->constraints.count(constraint) > 0;
}

// Forgets only the link from variable to symbol. Constraints on it stay in the tableau, but
// updateVariables no longer writes to it, so it keeps its last value.
inline void PlainSolver::removeVariable(const Variable& variable) { impl_->variables.erase(variable); }

inline PlainSolver::Result PlainSolver::addEditVariable(const Variable& variable, double strength) {
    auto& d = *impl_;
    if (d.edits.count(variable)) return Result::duplicate;
    // An edit has to be able to yield to required constraints, and only an optional equation has
    // the two error symbols that suggestValue works with.
    if (strength >= strength::required || !(strength > 0)) return Result::badStrength;
    Constraint c(Expression(variable), Relation::equal, strength);
    auto result = addConstraint(c);
    if (result != Result::ok) return result;
    d.edits.emplace(variable, EditInfo{d.constraints.at(c), c, 0});
    return Result::ok;
}

inline PlainSolver::Result PlainSolver::removeEditVariable(const Variable& variable) {
    auto& d = *impl_;
    auto it = d.edits.find(variable);
    if (it == d.edits.end()) return Result::unknown;
    // Copied out because erasing the entry destroys the original.
    auto c = it->second.constraint;
    d.edits.erase(it);
    return removeConstraint(c);
}

inline bool PlainSolver::hasEditVariable(const Variable& variable) const { return impl_->edits.count(variable) > 0; }

// Moves the constant of the edit's equation, v - value - plus + minus = 0, without removing and
// adding it. Only constants change, so the objective stays optimal and dualOptimize is enough to
// settle the rows.
inline PlainSolver::Result PlainSolver::suggestValue(const Variable& variable, double value) {
    auto& d = *impl_;
    auto found = d.edits.find(variable);
    if (found == d.edits.end()) return Result::unknown;
    EditInfo& info = found->second;
    double delta = value - info.constant;
    info.constant = value;
    auto it = d.rows.find(info.tag.marker);
    if (it != d.rows.end()) {
        // With plus basic the row reads plus = v - value + minus, so a higher value lowers it; for
        // minus, below, the sign is the other way round.
        if (it->second->add(-delta) < 0) d.infeasibleRows.push_back(it->first);
        d.dualOptimize();
        return Result::ok;
    }
    it = d.rows.find(info.tag.other);
    if (it != d.rows.end()) {
        if (it->second->add(delta) < 0) d.infeasibleRows.push_back(it->first);
        d.dualOptimize();
        return Result::ok;
    }
    // Neither error is basic, so the change goes to each row that names plus. With v = 320 + plus
    // - minus, a suggestion of 150 adds -170 and v becomes 150.
    if (auto column = d.columns.find(info.tag.marker); column != d.columns.end())
        for (auto& basic : column->second) {
            auto& r = d.rows.at(basic);
            double c = r->coefficientFor(info.tag.marker);
            if (c != 0 && r->add(delta * c) < 0 && basic.type != Symbol::Type::external)
                d.infeasibleRows.push_back(basic);
        }
    d.dualOptimize();
    return Result::ok;
}

// A variable without a row is zero, as every symbol outside the basis is. The key is const, so the
// value is set through a copy, which refers to the same variable as the caller's.
inline void PlainSolver::updateVariables() {
    for (auto& [variable, symbol] : impl_->variables) {
        auto it = impl_->rows.find(symbol);
        Variable v = variable;
        v.setValue(it == impl_->rows.end() ? 0.0 : it->second->constant);
    }
}

inline void PlainSolver::reset() { impl_ = std::make_unique<Impl>(); }

}  // namespace plain_cassowary

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace plain_cassowary_test {

using ui::cassowary::Constraint;
using ui::cassowary::Expression;
using ui::cassowary::Relation;
using ui::cassowary::Solver;
using ui::cassowary::Variable;
namespace strength = ui::cassowary::strength;

// A constraint system told as data, so that each solver builds it over variables of its own.
struct Equation {
    std::vector<std::pair<int, double>> terms;  // variable, coefficient
    // Stands on the same side as the terms, so v ≥ 20 is written as v - 20 ≥ 0 with a constant of
    // -20.
    double constant = 0;
    Relation relation = Relation::equal;
    double strength = strength::required;
};

// One call on a solver, held as data so that both solvers get exactly the same sequence.
struct Step {
    enum class Kind { add, remove, edit, unedit, suggest, forget } kind;
    int index = 0;     // the constraint (add, remove) or the variable (the others)
    double value = 0;  // the edit's strength, or the suggested value
};

// The constraints are all listed up front, and steps name them by position, so one can be removed
// and added again as the same object.
struct System {
    std::string name;
    int variables = 0;
    std::vector<Equation> constraints;
    std::vector<Step> steps;
};

// One solver with variables and constraints of its own. They must not be shared, since
// updateVariables writes into the variables and one solver would overwrite the other's answers.
template <typename S>
struct Side {
    S solver;
    std::vector<Variable> variables;
    std::vector<Constraint> constraints;

    explicit Side(const System& system) {
        // The variables come first, as the constraints below are built over them.
        for (int v = 0; v < system.variables; ++v) variables.emplace_back("v" + std::to_string(v));
        for (auto& equation : system.constraints) {
            Expression e(equation.constant);
            for (auto& [v, c] : equation.terms) e.add(variables[static_cast<std::size_t>(v)], c);
            constraints.emplace_back(e, equation.relation, equation.strength);
        }
    }

    Solver::Result apply(const Step& step) {
        auto& variable = variables[static_cast<std::size_t>(step.index)];
        switch (step.kind) {
        case Step::Kind::add: return solver.addConstraint(constraints[static_cast<std::size_t>(step.index)]);
        case Step::Kind::remove: return solver.removeConstraint(constraints[static_cast<std::size_t>(step.index)]);
        case Step::Kind::edit: return solver.addEditVariable(variable, step.value);
        case Step::Kind::unedit: return solver.removeEditVariable(variable);
        case Step::Kind::suggest: return solver.suggestValue(variable, step.value);
        case Step::Kind::forget: solver.removeVariable(variable); return Solver::Result::ok;
        }
        return Solver::Result::unknown;
    }
};

// Runs the steps on both solvers; after each, every answer and every value must be the same, to the bit.
void expectSameSolutions(const System& system) {
    SCOPED_TRACE(system.name);
    Side<Solver> ours(system);
    Side<plain_cassowary::PlainSolver> plain(system);
    for (std::size_t s = 0; s < system.steps.size(); ++s) {
        const auto& step = system.steps[s];
        const auto a = ours.apply(step), b = plain.apply(step);
        // A failed assertion leaves only this function; the calling test goes on with its next
        // system.
        ASSERT_EQ(static_cast<int>(a), static_cast<int>(b)) << "step " << s;
        ours.solver.updateVariables();
        plain.solver.updateVariables();
        // Exact equality, not nearness: the same pivots in the same order give the same rounding,
        // so even a last-bit difference shows that the solvers parted ways.
        for (std::size_t v = 0; v < ours.variables.size(); ++v)
            ASSERT_EQ(ours.variables[v].value(), plain.variables[v].value()) << "step " << s << ", v" << v;
        if (step.kind == Step::Kind::add || step.kind == Step::Kind::remove) {
            auto& c = ours.constraints[static_cast<std::size_t>(step.index)];
            ASSERT_EQ(ours.solver.hasConstraint(c),
                      plain.solver.hasConstraint(plain.constraints[static_cast<std::size_t>(step.index)]));
        }
    }
}

Step add(int c) { return {Step::Kind::add, c}; }
Step remove(int c) { return {Step::Kind::remove, c}; }
Step edit(int v, double strength) { return {Step::Kind::edit, v, strength}; }
Step unedit(int v) { return {Step::Kind::unedit, v}; }
Step suggest(int v, double value) { return {Step::Kind::suggest, v, value}; }
Step forget(int v) { return {Step::Kind::forget, v}; }

// Adds in index order, which also fixes the order in which symbols are made.
std::vector<Step> addAll(std::size_t count) {
    std::vector<Step> steps;
    for (std::size_t c = 0; c < count; ++c) steps.push_back(add(static_cast<int>(c)));
    return steps;
}

// Three boxes in a row inside a container as the layout builds it: x, width pairs (v0..v5), the container's width
// v6 set by an edit; widths required at least 20, preferred 60 (weakly) and the middle one 100 (strongly).
System boxesInARow() {
    System s{"boxes in a row", 7, {}, {}};
    auto& c = s.constraints;
    c.push_back({{{0, 1}}, 0, Relation::equal});  // x0 = 0
    for (int i = 0; i < 3; ++i) {
        c.push_back({{{2 * i + 1, 1}}, -20, Relation::greaterOrEqual});  // w ≥ 20
        c.push_back({{{2 * i + 1, 1}}, -60, Relation::equal, 250});      // w = 60, weakly
    }
    for (int i = 0; i < 2; ++i)  // x(i+1) = x(i) + w(i) + 8
        c.push_back({{{2 * i + 2, 1}, {2 * i, -1}, {2 * i + 1, -1}}, -8, Relation::equal});
    c.push_back({{{4, 1}, {5, 1}, {6, -1}}, 0, Relation::lessOrEqual});  // the last ends inside
    c.push_back({{{3, 1}}, -100, Relation::equal, 750});                 // the middle one wants 100
    s.steps = addAll(c.size());
    // At 320 all wishes hold and the row ends at 236. At 150 the outer boxes shrink to 20 and the
    // middle one to 94. At 40 the required widths and gaps need 3·20 + 2·8 = 76, so the edit loses
    // and v6 stays at 76. Constraint 9 is the one that keeps the last box inside. The final
    // suggestion comes after unedit and finds no edit.
    for (auto step : {edit(6, 1000), suggest(6, 320), suggest(6, 150), suggest(6, 40), suggest(6, 500), remove(9),
                      suggest(6, 200), add(9), unedit(6), suggest(6, 10)})
        s.steps.push_back(step);
    return s;
}

// Preferences that cannot all hold: the strongest wins, equal strengths settle as the pivots went, and removing
// the winner hands the value to the next.
System conflictingPreferences() {
    System s{"conflicting preferences", 2, {}, {}};
    auto& c = s.constraints;
    c.push_back({{{0, 1}}, -10, Relation::equal, 10});
    c.push_back({{{0, 1}}, -50, Relation::equal, 1000});
    c.push_back({{{0, 1}}, -30, Relation::equal, 1000});
    c.push_back({{{1, 1}, {0, -2}}, 0, Relation::equal});
    c.push_back({{{1, 1}}, -40, Relation::lessOrEqual, 1000});
    // With all five in, v0 settles at 20: going higher costs 2000 per unit for v1 above 40, a
    // little more than the two strong wishes gain.
    s.steps = addAll(c.size());
    // Without 1 and 4, v0 goes to 30. Bringing 1 back leaves it there, because the weak pull
    // towards 10 tips the balance between 30 and 50. Without 2 it moves to 50, and without 1 as
    // well to 10.
    for (auto step : {remove(1), remove(4), add(1), remove(2), remove(1), add(4), add(2), remove(3), add(3)})
        s.steps.push_back(step);
    return s;
}

// Required constraints the others forbid are refused and leave the rest as it was; optional ones that cannot
// hold are kept and lose.
System unsatisfiable() {
    System s{"unsatisfiable", 2, {}, {}};
    auto& c = s.constraints;
    c.push_back({{{0, 1}}, -10, Relation::equal});
    c.push_back({{{0, 1}}, -20, Relation::equal});
    c.push_back({{{0, 1}}, -5, Relation::lessOrEqual});
    c.push_back({{{0, 1}}, -20, Relation::greaterOrEqual, 1});
    c.push_back({{{1, 1}, {0, -1}}, 0, Relation::greaterOrEqual});
    c.push_back({{{1, 1}}, -4, Relation::lessOrEqual});  // then refused: v1 ≥ v0 = 10
    c.push_back({{{0, 0}}, -1, Relation::equal});        // no variable left: 1 = 0
    s.steps = addAll(c.size());
    for (auto step : {remove(0), add(1), add(2), remove(1), add(2), add(5), remove(4), add(5), add(0), add(0)})
        s.steps.push_back(step);
    return s;
}

// Duplicates, unknown constraints and edits, strengths out of range, a forgotten variable named again.
System misuse() {
    System s{"misuse", 3, {}, {}};
    auto& c = s.constraints;
    c.push_back({{{0, 1}, {0, 1}, {1, -1}}, 0, Relation::equal});  // terms on one variable merged: 2·v0 = v1
    c.push_back({{{1, 1}}, -8, Relation::equal, 0});               // no strength
    c.push_back({{{1, 1}}, -8, Relation::equal, 500});
    c.push_back({{{2, 1}}, -3, Relation::equal, 2});
    // The repeated add is a duplicate, and the add without strength is refused, so its remove
    // finds nothing. Edits at required or zero strength are refused, and a second edit of v1 is a
    // duplicate. Suggesting 12 at strength 100 does not move v1 from the 8 it is held to at 500.
    // After forget, adding constraint 3 gives v2 a new symbol.
    s.steps = {add(0),     add(0),        add(1),     remove(1),     add(2),         edit(1, strength::required),
               edit(1, 0), edit(1, 100),  edit(1, 5), suggest(2, 7), suggest(1, 12), unedit(1),
               unedit(1),  suggest(1, 3), remove(3),  add(3),        remove(3),      forget(2),
               add(3),     remove(0),     remove(2),  forget(0),     forget(1),      add(0)};
    return s;
}

// Text sizes as the layout gives them, hugging and compression resistance at equal priorities: two labels that
// cannot both have their width in the space, and a tie between them.
System hugging() {
    System s{"hugging labels", 5, {}, {}};
    auto& c = s.constraints;
    for (int i = 0; i < 2; ++i) {
        c.push_back({{{2 * i + 1, 1}}, -100, Relation::lessOrEqual, 251 * 1.0});
        c.push_back({{{2 * i + 1, 1}}, -100, Relation::greaterOrEqual, 750});
    }
    c.push_back({{{0, 1}}, -8, Relation::equal});
    c.push_back({{{2, 1}, {0, -1}, {1, -1}}, -8, Relation::equal});
    c.push_back({{{2, 1}, {3, 1}, {4, -1}}, 8, Relation::equal});  // trailing edge 8 inside the container
    // By now v4 is written in slacks, errors and dummies, and a dummy marker cannot be the
    // subject, so this goes in through the artificial variable. The labels are left 150 - 3·8 =
    // 126 for a wished 200; each split of the missing 74 costs the same at 750, and the pivots
    // decide.
    c.push_back({{{4, 1}}, -150, Relation::equal});
    s.steps = addAll(c.size());
    for (auto step : {remove(7), add(7), remove(1), add(1), remove(3), remove(0), add(3), add(0)})
        s.steps.push_back(step);
    return s;
}

// Systems at random: a few variables, many constraints of every kind coming and going, edits moved.
System randomSystem(unsigned seed) {
    // The generator is seeded, so a failing system can be run again; its seed is part of the name
    // shown in the trace.
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    System s{"random " + std::to_string(seed), 8, {}, {}};
    const double strengths[] = {strength::required, strength::required, 1000, 750, 251, 250, 10, 1};
    const double coefficients[] = {1, -1, 0.5, 2, -2};
    for (int k = 0; k < 60; ++k) {
        Equation equation;
        // The count, from one to three, is drawn once before the loop. A variable may be drawn
        // twice, which tests the merging of terms.
        for (int t = 0, n = 1 + pick(3); t < n; ++t)
            equation.terms.push_back({pick(s.variables), coefficients[pick(5)]});
        // From -100 to 100 in steps of 2.5.
        equation.constant = (pick(81) - 40) * 2.5;
        equation.relation = static_cast<Relation>(pick(3));
        // Two of the eight entries are required, so about a quarter of the constraints cannot
        // yield and some are bound to be refused.
        equation.strength = strengths[pick(8)];
        s.constraints.push_back(equation);
    }
    for (int k = 0; k < 400; ++k) {
        // Of twenty draws ten add, five remove, one edits, one ends an edit and three suggest.
        // Indexes are drawn blindly, so duplicates and unknown constraints occur as well. Edit
        // strengths start at the third entry, past the required ones.
        const int r = pick(20);
        if (r < 10) s.steps.push_back(add(pick(60)));
        else if (r < 15) s.steps.push_back(remove(pick(60)));
        else if (r < 16) s.steps.push_back(edit(pick(s.variables), strengths[2 + pick(6)]));
        else if (r < 17) s.steps.push_back(unedit(pick(s.variables)));
        else s.steps.push_back(suggest(pick(s.variables), (pick(201) - 100) * 1.5));
    }
    return s;
}

// A long chain as a screen's column of views makes: each box placed after the one before it, so that the first
// one's constraints reach into every row and a symbol is named by most of the tableau (the long columns a pivot
// walks and that rows keep leaving and joining). Its first box is moved by constants replaced and by an edit,
// and boxes' preferences come and go at random.
System longChain(unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr int boxes = 40;
    // Box i has its position at 2i and its height at 2i + 1, and the container's top comes after
    // them at 80, which makes 81 variables.
    System s{"long chain " + std::to_string(seed), 2 * boxes + 1, {}, {}};
    auto& c = s.constraints;
    const int top = boxes * 2;                                 // the container's top, moved by an edit
    c.push_back({{{0, 1}, {top, -1}}, -20, Relation::equal});  // y0 = top + 20
    c.push_back({{{0, 1}, {top, -1}}, -21, Relation::equal});  // the same, one lower: replaces it
    for (int i = 0; i < boxes; ++i) {
        c.push_back({{{2 * i + 1, 1}}, -10.0 - pick(30), Relation::greaterOrEqual, 750});  // h ≥ its text
        c.push_back({{{2 * i + 1, 1}}, -10.0 - pick(30), Relation::lessOrEqual, 250});     // hugging
        if (i + 1 < boxes)                                                                 // y(i+1) = y(i) + h(i) + 6
            c.push_back({{{2 * i + 2, 1}, {2 * i, -1}, {2 * i + 1, -1}}, -6, Relation::equal});
    }
    // Even at the smallest text height of 10 the column needs 20 + 40·10 + 39·6 = 654, more than
    // the 600 allowed, so some heights always have to give way.
    c.push_back({{{2 * boxes - 2, 1}, {2 * boxes - 1, 1}, {top, -1}}, -600, Relation::lessOrEqual});  // fits
    const int count = static_cast<int>(c.size());
    s.steps.push_back(add(0));
    // Starts at 2, leaving out constraint 1: it is required and contradicts constraint 0, so only
    // one of the pair may be in at a time.
    for (int k = 2; k < count; ++k) s.steps.push_back(add(k));
    s.steps.push_back(edit(top, 1000));
    for (int k = 0, first = 0; k < 120; ++k) {
        const int r = pick(10);
        if (r < 3) {  // the first box's constant replaced, as a layout does
            // Removed before the other goes in, for the same reason; first then flips between 0
            // and 1.
            s.steps.push_back(remove(first));
            first = 1 - first;
            s.steps.push_back(add(first));
        } else if (r < 6) {
            s.steps.push_back(suggest(top, pick(80) * 1.5));
        } else {
            // Drawn from 2 upwards so that the alternating pair is left alone. Taking a constraint
            // out and putting it back leaves the same system but a different history of pivots.
            const int one = 2 + pick(count - 2);
            s.steps.push_back(remove(one));
            s.steps.push_back(add(one));
        }
    }
    return s;
}

// The hand-written systems come first, as a failure in one of them is small enough to follow by
// hand.
TEST(CassowarySolverAgainstPlain, FindsTheSameSolutionsStepByStep) {
    for (const auto& system : {boxesInARow(), conflictingPreferences(), unsatisfiable(), misuse(), hugging()})
        expectSameSolutions(system);
}

// Forty seeds of 400 steps each, compared after every step.
TEST(CassowarySolverAgainstPlain, FindsTheSameSolutionsForRandomSystems) {
    for (unsigned seed = 1; seed <= 40; ++seed) expectSameSolutions(randomSystem(seed));
}

TEST(CassowarySolverAgainstPlain, FindsTheSameSolutionsForLongChains) {
    for (unsigned seed = 1; seed <= 3; ++seed) expectSameSolutions(longChain(seed));
}

}  // namespace plain_cassowary_test
