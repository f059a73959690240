#include "Platform/UI/Layout/CassowarySolver.h"

#include <cmath>
#include <limits>
#include <set>

namespace ui::cassowary {

Constraint::Constraint(Expression expression, Relation relation, double strength)
    : data_(std::make_shared<Data>(Data{std::move(expression), relation, strength})) {
    // Terms on the same variable are merged so the tableau sees each variable once.
    std::map<Variable, double> merged;
    std::vector<Variable> order;
    for (auto& t : data_->expression.terms) {
        if (!merged.count(t.variable)) order.push_back(t.variable);
        merged[t.variable] += t.coefficient;
    }
    data_->expression.terms.clear();
    for (auto& v : order) data_->expression.terms.push_back({v, merged[v]});
}

namespace {

bool nearZero(double value) { return std::abs(value) < 1e-8; }

struct Symbol {
    enum class Type { invalid, external, slack, error, dummy };
    std::uint64_t id = 0;
    Type type = Type::invalid;
    bool operator<(const Symbol& o) const { return id < o.id; }
    bool operator==(const Symbol& o) const { return id == o.id; }
    bool valid() const { return type != Type::invalid; }
};

struct Row {
    std::map<Symbol, double> cells;
    double constant = 0;

    explicit Row(double c = 0) : constant(c) {}
    double add(double value) { return constant += value; }
    void insert(const Symbol& s, double coefficient) {
        double& v = cells[s];
        v += coefficient;
        if (nearZero(v)) cells.erase(s);
    }
    void insert(const Row& other, double coefficient) {
        constant += other.constant * coefficient;
        for (auto& [s, c] : other.cells) insert(s, c * coefficient);
    }
    void remove(const Symbol& s) { cells.erase(s); }
    void reverseSign() {
        constant = -constant;
        for (auto& [s, c] : cells) c = -c;
    }
    void solveFor(const Symbol& s) {
        double coefficient = -1.0 / cells[s];
        cells.erase(s);
        constant *= coefficient;
        for (auto& [k, c] : cells) c *= coefficient;
    }
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    double coefficientFor(const Symbol& s) const {
        auto it = cells.find(s);
        return it == cells.end() ? 0.0 : it->second;
    }
    void substitute(const Symbol& s, const Row& row) {
        auto it = cells.find(s);
        if (it == cells.end()) return;
        double coefficient = it->second;
        cells.erase(it);
        insert(row, coefficient);
    }
};

struct Tag {
    Symbol marker;
    Symbol other;
};

struct EditInfo {
    Tag tag;
    Constraint constraint;
    double constant;
};

}  // namespace

struct Solver::Impl {
    std::map<Constraint, Tag> constraints;
    std::map<Symbol, std::unique_ptr<Row>> rows;
    std::map<Variable, Symbol> variables;
    std::map<Variable, EditInfo> edits;
    // For every symbol, the rows (by their basic symbol) it appears in: what a pivot on it touches. Kept so
    // that a change to one part of a large system does not walk the rows of every other part.
    std::map<Symbol, std::set<Symbol>> columns;
    std::vector<Symbol> infeasibleRows;
    std::unique_ptr<Row> objective = std::make_unique<Row>();
    std::unique_ptr<Row> artificial;
    std::uint64_t nextId = 1;

    using RowIterator = std::map<Symbol, std::unique_ptr<Row>>::iterator;

    void unindex(const Symbol& symbol, const Symbol& basic) {
        auto it = columns.find(symbol);
        if (it == columns.end()) return;
        it->second.erase(basic);
        if (it->second.empty()) columns.erase(it);
    }

    void attach(const Symbol& basic, std::unique_ptr<Row> row) {
        for (auto& [s, c] : row->cells) columns[s].insert(basic);
        rows[basic] = std::move(row);
    }

    std::unique_ptr<Row> detach(RowIterator it) {
        auto row = std::move(it->second);
        for (auto& [s, c] : row->cells) unindex(s, it->first);
        rows.erase(it);
        return row;
    }

    // Adds `coefficient`·`symbol` to the row of `basic`, keeping the index.
    void insertCell(const Symbol& basic, Row& row, const Symbol& symbol, double coefficient) {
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

    Symbol symbolFor(const Variable& v) {
        auto it = variables.find(v);
        if (it != variables.end()) return it->second;
        Symbol s = makeSymbol(Symbol::Type::external);
        variables.emplace(v, s);
        return s;
    }

    std::unique_ptr<Row> createRow(const Constraint& c, Tag& tag) {
        const Expression& e = c.expression();
        auto row = std::make_unique<Row>(e.constant);
        for (auto& term : e.terms) {
            if (nearZero(term.coefficient)) continue;
            Symbol s = symbolFor(term.variable);
            auto it = rows.find(s);
            if (it != rows.end()) row->insert(*it->second, term.coefficient);
            else row->insert(s, term.coefficient);
        }
        switch (c.relation()) {
        case Relation::lessOrEqual:
        case Relation::greaterOrEqual: {
            double coefficient = c.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
            Symbol slack = makeSymbol(Symbol::Type::slack);
            tag.marker = slack;
            row->insert(slack, coefficient);
            if (!c.isRequired()) {
                Symbol error = makeSymbol(Symbol::Type::error);
                tag.other = error;
                row->insert(error, -coefficient);
                objective->insert(error, c.strength());
            }
            break;
        }
        case Relation::equal:
            if (!c.isRequired()) {
                Symbol plus = makeSymbol(Symbol::Type::error), minus = makeSymbol(Symbol::Type::error);
                tag.marker = plus;
                tag.other = minus;
                row->insert(plus, -1.0);
                row->insert(minus, 1.0);
                objective->insert(plus, c.strength());
                objective->insert(minus, c.strength());
            } else {
                Symbol dummy = makeSymbol(Symbol::Type::dummy);
                tag.marker = dummy;
                row->insert(dummy, 1.0);
            }
            break;
        }
        if (row->constant < 0) row->reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (auto& [s, c] : row.cells)
            if (s.type == Symbol::Type::external) return s;
        auto pivotable = [](const Symbol& s) { return s.type == Symbol::Type::slack || s.type == Symbol::Type::error; };
        if (pivotable(tag.marker) && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (pivotable(tag.other) && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        for (auto& [s, c] : row.cells)
            if (s.type != Symbol::Type::dummy) return false;
        return true;
    }

    void substitute(const Symbol& symbol, const Row& row) {
        auto column = columns.find(symbol);
        if (column != columns.end()) {
            const std::set<Symbol> touched = std::move(column->second);
            columns.erase(column);
            for (auto& basic : touched) {
                Row& r = *rows.at(basic);
                auto cell = r.cells.find(symbol);
                const double coefficient = cell->second;
                r.cells.erase(cell);
                r.constant += row.constant * coefficient;
                for (auto& [s, c] : row.cells) insertCell(basic, r, s, c * coefficient);
                if (basic.type != Symbol::Type::external && r.constant < 0) infeasibleRows.push_back(basic);
            }
        }
        objective->substitute(symbol, row);
        if (artificial) artificial->substitute(symbol, row);
    }

    static Symbol enteringSymbol(const Row& objective) {
        for (auto& [s, c] : objective.cells)
            if (s.type != Symbol::Type::dummy && c < 0) return s;
        return {};
    }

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

    bool optimize(const Row& target) {
        for (int guard = 0; guard < 100000; ++guard) {
            Symbol entering = enteringSymbol(target);
            if (!entering.valid()) return true;
            auto it = leavingRow(entering);
            if (it == rows.end()) return false;  // unbounded objective
            Symbol leaving = it->first;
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

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = makeSymbol(Symbol::Type::slack);
        attach(art, std::make_unique<Row>(row));
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant);
        artificial.reset();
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
        if (auto column = columns.find(art); column != columns.end()) {
            for (auto& basic : column->second) rows.at(basic)->remove(art);
            columns.erase(column);
        }
        objective->remove(art);
        return success;
    }

    void removeMarkerEffects(const Symbol& marker, double strength) {
        auto it = rows.find(marker);
        if (it != rows.end()) objective->insert(*it->second, -strength);
        else objective->insert(marker, -strength);
    }

    void removeConstraintEffects(const Constraint& c, const Tag& tag) {
        if (tag.marker.type == Symbol::Type::error) removeMarkerEffects(tag.marker, c.strength());
        if (tag.other.type == Symbol::Type::error) removeMarkerEffects(tag.other, c.strength());
    }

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

    void dualOptimize() {
        while (!infeasibleRows.empty()) {
            Symbol leaving = infeasibleRows.back();
            infeasibleRows.pop_back();
            auto it = rows.find(leaving);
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

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

Solver::Result Solver::addConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    if (d.constraints.count(constraint)) return Result::duplicate;
    if (!(constraint.strength() > 0)) return Result::badStrength;
    Tag tag;
    auto row = d.createRow(constraint, tag);
    Symbol subject = Impl::chooseSubject(*row, tag);
    if (!subject.valid() && Impl::allDummies(*row)) {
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

Solver::Result Solver::removeConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    auto found = d.constraints.find(constraint);
    if (found == d.constraints.end()) return Result::unknown;
    Tag tag = found->second;
    d.constraints.erase(found);
    d.removeConstraintEffects(constraint, tag);
    auto it = d.rows.find(tag.marker);
    if (it != d.rows.end()) {
        d.detach(it);
    } else {
        it = d.markerLeavingRow(tag.marker);
        if (it == d.rows.end()) return Result::unknown;
        Symbol leaving = it->first;
        auto row = d.detach(it);
        row->solveFor(leaving, tag.marker);
        d.substitute(tag.marker, *row);
    }
    d.optimize(*d.objective);
    return Result::ok;
}

bool Solver::hasConstraint(const Constraint& constraint) const { return impl_->constraints.count(constraint) > 0; }

void Solver::removeVariable(const Variable& variable) { impl_->variables.erase(variable); }

Solver::Result Solver::addEditVariable(const Variable& variable, double strength) {
    auto& d = *impl_;
    if (d.edits.count(variable)) return Result::duplicate;
    if (strength >= strength::required || !(strength > 0)) return Result::badStrength;
    Constraint c(Expression(variable), Relation::equal, strength);
    auto result = addConstraint(c);
    if (result != Result::ok) return result;
    d.edits.emplace(variable, EditInfo{d.constraints.at(c), c, 0});
    return Result::ok;
}

Solver::Result Solver::removeEditVariable(const Variable& variable) {
    auto& d = *impl_;
    auto it = d.edits.find(variable);
    if (it == d.edits.end()) return Result::unknown;
    auto c = it->second.constraint;
    d.edits.erase(it);
    return removeConstraint(c);
}

bool Solver::hasEditVariable(const Variable& variable) const { return impl_->edits.count(variable) > 0; }

Solver::Result Solver::suggestValue(const Variable& variable, double value) {
    auto& d = *impl_;
    auto found = d.edits.find(variable);
    if (found == d.edits.end()) return Result::unknown;
    EditInfo& info = found->second;
    double delta = value - info.constant;
    info.constant = value;
    auto it = d.rows.find(info.tag.marker);
    if (it != d.rows.end()) {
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

void Solver::updateVariables() {
    for (auto& [variable, symbol] : impl_->variables) {
        auto it = impl_->rows.find(symbol);
        Variable v = variable;
        v.setValue(it == impl_->rows.end() ? 0.0 : it->second->constant);
    }
}

void Solver::reset() { impl_ = std::make_unique<Impl>(); }

}  // namespace ui::cassowary
