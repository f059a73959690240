#include "Platform/UI/Layout/CassowarySolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace ui::cassowary {

Constraint::Constraint(Expression expression, Relation relation, double strength)
    : data_(std::make_shared<Data>(Data{std::move(expression), relation, strength})) {
    // Terms on the same variable are merged so the tableau sees each variable once, in the order they first
    // appear. Expressions hold a handful of terms: a scan is cheaper than any index.
    auto& terms = data_->expression.terms;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::size_t same = 0;
        while (same < kept && !(terms[same].variable == terms[i].variable)) ++same;
        if (same < kept) {
            terms[same].coefficient += terms[i].coefficient;
        } else {
            if (kept != i) terms[kept] = std::move(terms[i]);
            ++kept;
        }
    }
    terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(kept), terms.end());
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

struct SymbolHash {
    std::size_t operator()(const Symbol& s) const noexcept { return static_cast<std::size_t>(s.id); }
};

struct Cell {
    Symbol symbol;
    double coefficient;
};

// Adds `coefficient`·`from` to `into`, both ordered by symbol, in one merge: each cell comes out as adding it
// alone would make it, and one that comes to (near) zero is dropped. `added` and `dropped` hear of the symbols
// that came into `into` or left it. `scratch` is room kept from one merge to the next: the merge is copied back
// rather than swapped in, so that the scratch keeps the largest room any merge needed and a row the room it has
// (swapping would hand each row whatever room the last merge left, to be grown again by the next).
template <typename Added, typename Dropped>
void mergeCells(std::vector<Cell>& into, const std::vector<Cell>& from, double coefficient, std::vector<Cell>& scratch,
                Added&& added, Dropped&& dropped) {
    scratch.clear();
    if (scratch.capacity() < into.size() + from.size()) scratch.reserve(2 * (into.size() + from.size()));
    auto a = into.begin(), aEnd = into.end();
    auto b = from.begin(), bEnd = from.end();
    while (a != aEnd || b != bEnd) {
        if (b == bEnd || (a != aEnd && a->symbol.id < b->symbol.id)) {
            scratch.push_back(*a++);
            continue;
        }
        const double term = b->coefficient * coefficient;
        if (a != aEnd && a->symbol.id == b->symbol.id) {
            const double sum = a->coefficient + term;
            if (nearZero(sum)) dropped(b->symbol);
            else scratch.push_back(Cell{a->symbol, sum});
            ++a;
        } else if (!nearZero(term)) {
            scratch.push_back(Cell{b->symbol, term});
            added(b->symbol);
        }
        ++b;
    }
    into.assign(scratch.begin(), scratch.end());
}

// Symbols are numbered in the order they are made, and a row keeps its cells in that order: every walk over a
// row (which symbol enters, which row leaves) meets them as an ordered map would, so the solver pivots alike
// whatever holds the cells. A row names a few symbols; a sorted vector of them is searched and merged in place.
struct Row {
    std::vector<Cell> cells;
    double constant = 0;

    explicit Row(double c = 0) : constant(c) {}

    std::vector<Cell>::iterator find(const Symbol& s) {
        auto it = std::lower_bound(cells.begin(), cells.end(), s.id,
                                   [](const Cell& cell, std::uint64_t id) { return cell.symbol.id < id; });
        return it != cells.end() && it->symbol.id == s.id ? it : cells.end();
    }
    std::vector<Cell>::const_iterator find(const Symbol& s) const { return const_cast<Row*>(this)->find(s); }
    std::vector<Cell>::iterator lowerBound(const Symbol& s) {
        return std::lower_bound(cells.begin(), cells.end(), s.id,
                                [](const Cell& cell, std::uint64_t id) { return cell.symbol.id < id; });
    }

    double add(double value) { return constant += value; }
    // Adds `coefficient`·`s`; a cell that comes to (near) zero is dropped.
    void insert(const Symbol& s, double coefficient) {
        auto it = lowerBound(s);
        if (it != cells.end() && it->symbol.id == s.id) {
            it->coefficient += coefficient;
            if (nearZero(it->coefficient)) cells.erase(it);
        } else if (!nearZero(coefficient)) {
            cells.insert(it, Cell{s, coefficient});
        }
    }
    void insert(const Row& other, double coefficient, std::vector<Cell>& scratch) {
        constant += other.constant * coefficient;
        mergeCells(
            cells, other.cells, coefficient, scratch, [](const Symbol&) {}, [](const Symbol&) {});
    }
    void remove(const Symbol& s) {
        auto it = find(s);
        if (it != cells.end()) cells.erase(it);
    }
    void reverseSign() {
        constant = -constant;
        for (auto& cell : cells) cell.coefficient = -cell.coefficient;
    }
    void solveFor(const Symbol& s) {
        auto it = find(s);
        double coefficient = -1.0 / it->coefficient;
        cells.erase(it);
        constant *= coefficient;
        for (auto& cell : cells) cell.coefficient *= coefficient;
    }
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    double coefficientFor(const Symbol& s) const {
        auto it = find(s);
        return it == cells.end() ? 0.0 : it->coefficient;
    }
    void substitute(const Symbol& s, const Row& row, std::vector<Cell>& scratch) {
        auto it = find(s);
        if (it == cells.end()) return;
        double coefficient = it->coefficient;
        cells.erase(it);
        insert(row, coefficient, scratch);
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

// For every symbol, the rows it appears in, by their basic symbols: what a pivot on it touches. Walks over a
// column meet its rows in the order their basic symbols were made (as the solver always took them), but a column
// is only put in that order when walked: rows come and go from columns far more often than a column is walked,
// and keeping a long column ordered at every change moved most of it each time. The table is addressed openly by
// symbol (ids are dense and a lookup is the solver's most frequent step), and the room of a column emptied is
// kept for the next one made.
class ColumnIndex {
public:
    using Column = std::vector<Symbol>;

    void add(std::uint64_t symbol, const Symbol& basic) {
        Entry& entry = ensure(symbol);
        if (!entry.basics.empty() && !(entry.basics.back() < basic)) entry.sorted = false;
        entry.basics.push_back(basic);
    }

    void remove(std::uint64_t symbol, const Symbol& basic) {
        const std::size_t at = find(symbol);
        if (at == none) return;
        auto& basics = slots_[at].entry.basics;
        auto it = std::find(basics.begin(), basics.end(), basic);
        if (it == basics.end()) return;
        if (it + 1 != basics.end()) {
            *it = basics.back();
            slots_[at].entry.sorted = false;
        }
        basics.pop_back();
        if (basics.empty()) eraseAt(at);
    }

    // The column of `symbol`, in order, or null when no row names it.
    const Column* ordered(std::uint64_t symbol) {
        const std::size_t at = find(symbol);
        if (at == none) return nullptr;
        Entry& entry = slots_[at].entry;
        if (!entry.sorted) std::sort(entry.basics.begin(), entry.basics.end());
        entry.sorted = true;
        return &entry.basics;
    }

    // Moves the column of `symbol`, in order, into `into` (emptied first) and forgets it.
    void take(std::uint64_t symbol, Column& into) {
        into.clear();
        const std::size_t at = find(symbol);
        if (at == none) return;
        Entry& entry = slots_[at].entry;
        if (!entry.sorted) std::sort(entry.basics.begin(), entry.basics.end());
        into.swap(entry.basics);
        eraseAt(at);
    }

    void forget(std::uint64_t symbol) {
        if (const std::size_t at = find(symbol); at != none) eraseAt(at);
    }

private:
    struct Entry {
        Column basics;
        bool sorted = true;
    };
    struct Slot {
        std::uint64_t symbol = 0;  // 0: empty (ids start at 1)
        Entry entry;
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::size_t home(std::uint64_t symbol) const {
        return static_cast<std::size_t>((symbol * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    std::size_t find(std::uint64_t symbol) const {
        if (slots_.empty()) return none;
        for (std::size_t i = home(symbol);; i = (i + 1) & mask_) {
            if (slots_[i].symbol == symbol) return i;
            if (slots_[i].symbol == 0) return none;
        }
    }

    Entry& ensure(std::uint64_t symbol) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(symbol);
        for (; slots_[i].symbol != 0; i = (i + 1) & mask_)
            if (slots_[i].symbol == symbol) return slots_[i].entry;
        slots_[i].symbol = symbol;
        slots_[i].entry.sorted = true;
        if (!spare_.empty()) {
            slots_[i].entry.basics.swap(spare_.back());
            spare_.pop_back();
        }
        ++size_;
        return slots_[i].entry;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
        slots_ = std::vector<Slot>(capacity);
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        for (auto& slot : old) {
            if (slot.symbol == 0) continue;
            std::size_t i = home(slot.symbol);
            while (slots_[i].symbol != 0) i = (i + 1) & mask_;
            slots_[i] = std::move(slot);
        }
    }

    // Linear probing's deletion: the entries after the hole that could sit in it move up, so no lookup ever
    // stops short of its entry.
    void eraseAt(std::size_t hole) {
        auto& basics = slots_[hole].entry.basics;
        basics.clear();
        if (spare_.size() < maxSpare && basics.capacity() > 0) spare_.push_back(std::move(basics));
        slots_[hole].entry = Entry{};
        for (std::size_t j = (hole + 1) & mask_; slots_[j].symbol != 0; j = (j + 1) & mask_) {
            const std::size_t h = home(slots_[j].symbol);
            // Slot j's entry may move into the hole unless its home lies cyclically in (hole, j].
            const bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
            if (stays) continue;
            slots_[hole] = std::move(slots_[j]);
            slots_[j].symbol = 0;
            slots_[j].entry = Entry{};
            hole = j;
        }
        slots_[hole].symbol = 0;
        --size_;
    }

    static constexpr std::size_t maxSpare = 64;
    std::vector<Slot> slots_;
    std::size_t size_ = 0, mask_ = 0;
    int shift_ = 64;
    std::vector<Column> spare_;
};

}  // namespace

struct Solver::Impl {
    using RowMap = std::unordered_map<Symbol, Row, SymbolHash>;
    using RowIterator = RowMap::iterator;
    struct External {
        Variable variable;
        Symbol symbol;
    };
    struct Held {
        Constraint constraint;  // keeps the key's address its own while the solver holds it
        Tag tag;
    };

    // Keyed by the identity of what a handle shares: hashing needs no order, and no walk depends on one.
    std::unordered_map<const void*, Held> constraints;
    RowMap rows;
    std::unordered_map<const void*, External> variables;
    std::unordered_map<const void*, EditInfo> edits;
    // Kept so that a change to one part of a large system does not walk the rows of every other part.
    ColumnIndex columns;
    // The column a substitution walks, kept from one to the next.
    ColumnIndex::Column touched;
    std::vector<Symbol> infeasibleRows;
    Row objective;
    std::unique_ptr<Row> artificial;
    std::uint64_t nextId = 1;
    // Whether the tableau may have changed since its solution was last written into the variables.
    bool unwritten = true;
    // Room a substitution merges a row into, kept from one to the next.
    std::vector<Cell> merged;

    static const void* keyOf(const Constraint& c) { return c.data_.get(); }
    static const void* keyOf(const Variable& v) { return v.data_.get(); }

    void unindex(const Symbol& symbol, const Symbol& basic) { columns.remove(symbol.id, basic); }

    void attach(const Symbol& basic, Row row) {
        for (auto& cell : row.cells) columns.add(cell.symbol.id, basic);
        rows.insert_or_assign(basic, std::move(row));
    }

    Row detach(RowIterator it) {
        Row row = std::move(it->second);
        const Symbol basic = it->first;
        rows.erase(it);
        for (auto& cell : row.cells) unindex(cell.symbol, basic);
        return row;
    }

    Symbol makeSymbol(Symbol::Type type) { return {nextId++, type}; }

    Symbol symbolFor(const Variable& v) {
        auto it = variables.find(keyOf(v));
        if (it == variables.end())
            it = variables.emplace(keyOf(v), External{v, makeSymbol(Symbol::Type::external)}).first;
        return it->second.symbol;
    }

    Row createRow(const Constraint& c, Tag& tag) {
        const Expression& e = c.expression();
        Row row(e.constant);
        // The terms, a slack and an error: room for them all at once.
        row.cells.reserve(e.terms.size() + 2);
        for (auto& term : e.terms) {
            if (nearZero(term.coefficient)) continue;
            Symbol s = symbolFor(term.variable);
            auto it = rows.find(s);
            if (it != rows.end()) row.insert(it->second, term.coefficient, merged);
            else row.insert(s, term.coefficient);
        }
        switch (c.relation()) {
        case Relation::lessOrEqual:
        case Relation::greaterOrEqual: {
            double coefficient = c.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
            Symbol slack = makeSymbol(Symbol::Type::slack);
            tag.marker = slack;
            row.insert(slack, coefficient);
            if (!c.isRequired()) {
                Symbol error = makeSymbol(Symbol::Type::error);
                tag.other = error;
                row.insert(error, -coefficient);
                objective.insert(error, c.strength());
            }
            break;
        }
        case Relation::equal:
            if (!c.isRequired()) {
                Symbol plus = makeSymbol(Symbol::Type::error), minus = makeSymbol(Symbol::Type::error);
                tag.marker = plus;
                tag.other = minus;
                row.insert(plus, -1.0);
                row.insert(minus, 1.0);
                objective.insert(plus, c.strength());
                objective.insert(minus, c.strength());
            } else {
                Symbol dummy = makeSymbol(Symbol::Type::dummy);
                tag.marker = dummy;
                row.insert(dummy, 1.0);
            }
            break;
        }
        if (row.constant < 0) row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (auto& cell : row.cells)
            if (cell.symbol.type == Symbol::Type::external) return cell.symbol;
        auto pivotable = [](const Symbol& s) { return s.type == Symbol::Type::slack || s.type == Symbol::Type::error; };
        if (pivotable(tag.marker) && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (pivotable(tag.other) && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        for (auto& cell : row.cells)
            if (cell.symbol.type != Symbol::Type::dummy) return false;
        return true;
    }

    void substitute(const Symbol& symbol, const Row& row) {
        columns.take(symbol.id, touched);
        if (!touched.empty()) {
            for (auto& basic : touched) {
                Row& r = rows.find(basic)->second;
                auto cell = r.find(symbol);
                const double coefficient = cell->coefficient;
                r.cells.erase(cell);
                r.constant += row.constant * coefficient;
                mergeCells(
                    r.cells, row.cells, coefficient, merged, [&](const Symbol& s) { columns.add(s.id, basic); },
                    [&](const Symbol& s) { unindex(s, basic); });
                if (basic.type != Symbol::Type::external && r.constant < 0) infeasibleRows.push_back(basic);
            }
        }
        objective.substitute(symbol, row, merged);
        if (artificial) artificial->substitute(symbol, row, merged);
    }

    static Symbol enteringSymbol(const Row& objective) {
        for (auto& cell : objective.cells)
            if (cell.symbol.type != Symbol::Type::dummy && cell.coefficient < 0) return cell.symbol;
        return {};
    }

    RowIterator leavingRow(const Symbol& entering) {
        double ratio = std::numeric_limits<double>::max();
        auto found = rows.end();
        const auto* column = columns.ordered(entering.id);
        if (!column) return found;
        for (auto& basic : *column) {
            if (basic.type == Symbol::Type::external) continue;
            auto it = rows.find(basic);
            double c = it->second.coefficientFor(entering);
            if (c < 0) {
                double r = -it->second.constant / c;
                if (r < ratio) ratio = r, found = it;
            }
        }
        return found;
    }

    void pivot(RowIterator it, const Symbol& entering) {
        const Symbol leaving = it->first;
        Row row = detach(it);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        attach(entering, std::move(row));
    }

    bool optimize(const Row& target) {
        for (int guard = 0; guard < 100000; ++guard) {
            Symbol entering = enteringSymbol(target);
            if (!entering.valid()) return true;
            auto it = leavingRow(entering);
            if (it == rows.end()) return false;  // unbounded objective
            pivot(it, entering);
        }
        return false;
    }

    static Symbol anyPivotable(const Row& row) {
        for (auto& cell : row.cells)
            if (cell.symbol.type == Symbol::Type::slack || cell.symbol.type == Symbol::Type::error) return cell.symbol;
        return {};
    }

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = makeSymbol(Symbol::Type::slack);
        attach(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant);
        artificial.reset();
        auto it = rows.find(art);
        if (it != rows.end()) {
            Row r = detach(it);
            if (r.cells.empty()) return success;
            Symbol entering = anyPivotable(r);
            if (!entering.valid()) return false;
            r.solveFor(art, entering);
            substitute(entering, r);
            attach(entering, std::move(r));
        }
        if (const auto* column = columns.ordered(art.id)) {
            for (auto& basic : *column) rows.find(basic)->second.remove(art);
            columns.forget(art.id);
        }
        objective.remove(art);
        return success;
    }

    void removeMarkerEffects(const Symbol& marker, double strength) {
        auto it = rows.find(marker);
        if (it != rows.end()) objective.insert(it->second, -strength, merged);
        else objective.insert(marker, -strength);
    }

    void removeConstraintEffects(const Constraint& c, const Tag& tag) {
        if (tag.marker.type == Symbol::Type::error) removeMarkerEffects(tag.marker, c.strength());
        if (tag.other.type == Symbol::Type::error) removeMarkerEffects(tag.other, c.strength());
    }

    RowIterator markerLeavingRow(const Symbol& marker) {
        double r1 = std::numeric_limits<double>::max(), r2 = r1;
        auto first = rows.end(), second = rows.end(), third = rows.end();
        const auto* column = columns.ordered(marker.id);
        if (!column) return rows.end();
        for (auto& basic : *column) {
            auto it = rows.find(basic);
            double c = it->second.coefficientFor(marker);
            if (c == 0) continue;
            if (it->first.type == Symbol::Type::external) {
                third = it;
            } else if (c < 0) {
                double r = -it->second.constant / c;
                if (r < r1) r1 = r, first = it;
            } else {
                double r = it->second.constant / c;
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
        for (auto& cell : row.cells) {
            if (cell.coefficient > 0 && cell.symbol.type != Symbol::Type::dummy) {
                double r = objective.coefficientFor(cell.symbol) / cell.coefficient;
                if (r < ratio) ratio = r, entering = cell.symbol;
            }
        }
        return entering;
    }

    void dualOptimize() {
        while (!infeasibleRows.empty()) {
            Symbol leaving = infeasibleRows.back();
            infeasibleRows.pop_back();
            auto it = rows.find(leaving);
            if (it == rows.end() || nearZero(it->second.constant) || it->second.constant >= 0) continue;
            Symbol entering = dualEnteringSymbol(it->second);
            if (!entering.valid()) continue;
            pivot(it, entering);
        }
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

Solver::Result Solver::addConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    d.unwritten = true;
    if (d.constraints.count(Impl::keyOf(constraint))) return Result::duplicate;
    if (!(constraint.strength() > 0)) return Result::badStrength;
    Tag tag;
    Row row = d.createRow(constraint, tag);
    Symbol subject = Impl::chooseSubject(row, tag);
    if (!subject.valid() && Impl::allDummies(row)) {
        if (!nearZero(row.constant)) return Result::unsatisfiable;
        subject = tag.marker;
    }
    if (!subject.valid()) {
        if (!d.addWithArtificialVariable(row)) {
            // Leave the tableau as it was: the marker symbols of the refused row are unused.
            return Result::unsatisfiable;
        }
    } else {
        row.solveFor(subject);
        d.substitute(subject, row);
        d.attach(subject, std::move(row));
    }
    d.constraints.emplace(Impl::keyOf(constraint), Impl::Held{constraint, tag});
    d.optimize(d.objective);
    return Result::ok;
}

Solver::Result Solver::removeConstraint(const Constraint& constraint) {
    auto& d = *impl_;
    d.unwritten = true;
    auto found = d.constraints.find(Impl::keyOf(constraint));
    if (found == d.constraints.end()) return Result::unknown;
    Tag tag = found->second.tag;
    d.constraints.erase(found);
    d.removeConstraintEffects(constraint, tag);
    auto it = d.rows.find(tag.marker);
    if (it != d.rows.end()) {
        d.detach(it);
    } else {
        it = d.markerLeavingRow(tag.marker);
        if (it == d.rows.end()) return Result::unknown;
        Symbol leaving = it->first;
        Row row = d.detach(it);
        row.solveFor(leaving, tag.marker);
        d.substitute(tag.marker, row);
    }
    d.optimize(d.objective);
    return Result::ok;
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return impl_->constraints.count(Impl::keyOf(constraint)) > 0;
}

void Solver::removeVariable(const Variable& variable) { impl_->variables.erase(Impl::keyOf(variable)); }

Solver::Result Solver::addEditVariable(const Variable& variable, double strength) {
    auto& d = *impl_;
    if (d.edits.count(Impl::keyOf(variable))) return Result::duplicate;
    if (strength >= strength::required || !(strength > 0)) return Result::badStrength;
    Constraint c(Expression(variable), Relation::equal, strength);
    auto result = addConstraint(c);
    if (result != Result::ok) return result;
    d.edits.emplace(Impl::keyOf(variable), EditInfo{d.constraints.at(Impl::keyOf(c)).tag, c, 0});
    return Result::ok;
}

Solver::Result Solver::removeEditVariable(const Variable& variable) {
    auto& d = *impl_;
    auto it = d.edits.find(Impl::keyOf(variable));
    if (it == d.edits.end()) return Result::unknown;
    auto c = it->second.constraint;
    d.edits.erase(it);
    return removeConstraint(c);
}

bool Solver::hasEditVariable(const Variable& variable) const { return impl_->edits.count(Impl::keyOf(variable)) > 0; }

Solver::Result Solver::suggestValue(const Variable& variable, double value) {
    auto& d = *impl_;
    auto found = d.edits.find(Impl::keyOf(variable));
    if (found == d.edits.end()) return Result::unknown;
    d.unwritten = true;
    EditInfo& info = found->second;
    double delta = value - info.constant;
    info.constant = value;
    auto it = d.rows.find(info.tag.marker);
    if (it != d.rows.end()) {
        if (it->second.add(-delta) < 0) d.infeasibleRows.push_back(it->first);
        d.dualOptimize();
        return Result::ok;
    }
    it = d.rows.find(info.tag.other);
    if (it != d.rows.end()) {
        if (it->second.add(delta) < 0) d.infeasibleRows.push_back(it->first);
        d.dualOptimize();
        return Result::ok;
    }
    if (const auto* column = d.columns.ordered(info.tag.marker.id))
        for (auto& basic : *column) {
            auto& r = d.rows.find(basic)->second;
            double c = r.coefficientFor(info.tag.marker);
            if (c != 0 && r.add(delta * c) < 0 && basic.type != Symbol::Type::external)
                d.infeasibleRows.push_back(basic);
        }
    d.dualOptimize();
    return Result::ok;
}

void Solver::updateVariables() {
    auto& d = *impl_;
    // A layout pass asks again after every pass that changed nothing: the variables hold that solution already.
    if (!d.unwritten) return;
    d.unwritten = false;
    for (auto& [key, external] : d.variables) {
        auto it = d.rows.find(external.symbol);
        external.variable.setValue(it == d.rows.end() ? 0.0 : it->second.constant);
    }
}

void Solver::reset() { impl_ = std::make_unique<Impl>(); }

}  // namespace ui::cassowary
