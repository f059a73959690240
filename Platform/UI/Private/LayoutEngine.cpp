#include "Platform/UI/Private/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "Platform/Core/Console.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Lists/TableView.h"

namespace ui {

namespace detail {

namespace {
View* rootOf(View* v) {
    while (v && v->superview()) v = v->superview().get();
    return v;
}

// Cells whose content a constraint ties to what lies outside them: solved with the rest from then on.
std::map<const View*, std::weak_ptr<View>>& tiedCells() {
    static std::map<const View*, std::weak_ptr<View>> cells;
    return cells;
}

// Whether `v` is a list's cell. A walk over a tree asks of every view, and a failed dynamic_cast walks the
// whole class hierarchy: the answer is kept for each type (a tree holds views of a few dozen types).
bool isListCell(const View& v) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(v);
    auto it = known.find(type);
    if (it == known.end())
        it = known
                 .emplace(type, dynamic_cast<const CollectionReusableView*>(&v) != nullptr ||
                                    dynamic_cast<const TableViewCell*>(&v) != nullptr)
                 .first;
    return it->second;
}

bool isCellRoot(const View& v) {
    if (!v.translatesAutoresizingMaskIntoConstraints() || !v.superview()) return false;
    if (!isListCell(v)) return false;
    auto& tied = tiedCells();
    auto it = tied.find(&v);
    if (it == tied.end()) return true;
    if (!it->second.expired()) return false;
    tied.erase(it);  // a cell that died left its address to this one
    return true;
}

View* layoutRoot(View* v) {
    while (v->superview() && !isCellRoot(*v)) v = v->superview().get();
    return v;
}

// The root whose solver places `v` itself (a cell is placed by its container's).
View* memberRoot(View* v) {
    auto parent = v->superview();
    return parent ? layoutRoot(parent.get()) : v;
}

void tieCellsAround(View* v) {
    for (; v; v = v->superview().get())
        if (isCellRoot(*v)) tiedCells()[v] = std::static_pointer_cast<View>(platform::strongSelf(v));
}

View* viewOfItem(const platform::Object* object) {
    if (auto* view = dynamic_cast<const View*>(object)) return const_cast<View*>(view);
    if (auto* guide = dynamic_cast<const LayoutGuide*>(object)) return guide->owningView().get();
    return nullptr;
}

bool isBaseline(LayoutAttribute attribute) {
    return attribute == LayoutAttribute::firstBaseline || attribute == LayoutAttribute::lastBaseline;
}

bool sameEquation(const cassowary::Constraint& a, const cassowary::Constraint& b) {
    if (a.relation() != b.relation() || a.strength() != b.strength()) return false;
    const auto &x = a.expression(), &y = b.expression();
    if (x.constant != y.constant || x.terms.size() != y.terms.size()) return false;
    for (std::size_t i = 0; i < x.terms.size(); ++i)
        if (!(x.terms[i].variable == y.terms[i].variable) || x.terms[i].coefficient != y.terms[i].coefficient)
            return false;
    return true;
}

using cassowary::Expression;
using cassowary::Relation;
}  // namespace

View& layoutRootOf(View& view) { return *layoutRoot(&view); }

Rect rectInSolverCoordinates(const View& view, const Rect& rect, const View& root) {
    if (!root.superview()) return view.convertRectTo(rect, nullptr);
    return view.convertRectTo(rect, &root).offsetBy(-root.bounds().x(), -root.bounds().y());
}

namespace {
// The solvers that can hold what is said of `view`: its own as a cell, and the one that places it.
template <typename F>
void forEachEngineOf(View& view, F&& f) {
    View* inner = layoutRoot(&view);
    if (auto* engine = LayoutEngineAccess::engineOf(*inner)) f(*engine);
    if (inner == &view && view.superview())
        if (auto* engine = LayoutEngineAccess::engineOf(*memberRoot(&view))) f(*engine);
}
}  // namespace

void layoutStructureChanged(View& view) {
    forEachEngineOf(view, [](LayoutEngine& engine) { engine.structureChanged(); });
}

void layoutInputsChanged(View& view) {
    forEachEngineOf(view, [](LayoutEngine& engine) { engine.inputsChanged(); });
}

void layoutConstantChanged(const LayoutConstraint& constraint, View& holder) {
    forEachEngineOf(holder, [&](LayoutEngine& engine) { engine.constantChanged(constraint); });
}

namespace {
// Views live on the main thread only.
std::ptrdiff_t viewsNeedingUpdateConstraints = 0;
}  // namespace

void countViewsNeedingUpdateConstraints(int change) { viewsNeedingUpdateConstraints += change; }

double strengthForPriority(float priority) {
    if (priority >= LayoutPriority::required) return cassowary::strength::required;
    // A tenfold weight every 100 points keeps higher priorities dominant over
    // any realistic error of lower ones.
    return std::pow(10.0, std::clamp<double>(priority, 1, 999) / 100.0);
}

Rect LayoutEngine::rectOf(const platform::Object* item) const {
    auto it = items_.find(item);
    if (it == items_.end()) return {};
    auto& i = it->second;
    return {i.left.value(), i.top.value(), i.width.value(), i.height.value()};
}

LayoutEngine::Item& LayoutEngine::ensureItem(const std::shared_ptr<platform::Object>& object, View& root) {
    auto it = items_.find(object.get());
    // An item whose object died can have left its address to a new one.
    if (it != items_.end() && it->second.object.lock() != object) {
        removeItem(object.get());
        it = items_.end();
    }
    if (it != items_.end() && it->second.needed) return it->second;
    if (it == items_.end()) {
        it = items_.try_emplace(object.get()).first;
        it->second.key = object.get();
        it->second.object = object;
        it->second.view = dynamic_cast<View*>(object.get());
        it->second.guide = it->second.view ? nullptr : dynamic_cast<LayoutGuide*>(object.get());
        order_.push_back(&it->second);
    }
    Item& item = it->second;
    item.needed = true;
    bool pinned = false;
    if (auto view = std::dynamic_pointer_cast<View>(object)) {
        pinned = view.get() == &root || view->translatesAutoresizingMaskIntoConstraints();
        // A view placed by constraints needs its superview in the solver to find its frame.
        if (!pinned)
            if (auto parent = view->superview()) ensureItem(parent, root);
    } else if (auto guide = std::dynamic_pointer_cast<LayoutGuide>(object)) {
        pinned = guide->kind() != LayoutGuide::Kind::custom;
        if (auto owner = guide->owningView()) ensureItem(owner, root);
    }
    if (pinned != item.pinned) {
        // Placed by its frame now, or by constraints: what fixed it before no longer applies.
        clearItemConstraints(item);
        item.pinned = pinned;
    }
    return item;
}

void LayoutEngine::clearItemConstraints(Item& item) {
    for (auto& p : item.pins) solver_.removeConstraint(p);
    for (auto& c : item.intrinsic) solver_.removeConstraint(c);
    item.pins.clear();
    item.pinValues = {};
    setPinBase(item, nullptr);
    item.intrinsic.clear();
    item.intrinsicSize = {-2, -2};
    item.measuredWidth = -1;
    std::fill(item.priorities, item.priorities + 4, 0.0f);
}

void LayoutEngine::setPinBase(Item& item, const platform::Object* base) {
    if (item.pinBase == base) return;
    // A base is always an item of this engine while it is one: removing an item unpins what was pinned to it.
    if (item.pinBase) --items_.at(item.pinBase).pinnedHere;
    if (base) ++items_.at(base).pinnedHere;
    item.pinBase = base;
}

void LayoutEngine::removeItem(const platform::Object* key) {
    auto it = items_.find(key);
    if (it == items_.end()) return;
    clearItemConstraints(it->second);
    const bool isBase = it->second.pinnedHere > 0;
    for (auto* v : {&it->second.left, &it->second.top, &it->second.width, &it->second.height})
        solver_.removeVariable(*v);
    std::erase(order_, &it->second);
    items_.erase(it);
    // Frames fixed relative to it are fixed afresh, relative to what now holds them. Most items are no item's base:
    // the walk over every item is taken only for one that is.
    if (!isBase) return;
    for (auto& [other, item] : items_)
        if (item.pinBase == key) {
            for (auto& p : item.pins) solver_.removeConstraint(p);
            item.pins.clear();
            item.pinValues = {};
            item.pinBase = nullptr;  // the base is gone, and its count with it
        }
}

Expression LayoutEngine::expressionFor(const platform::Object* object, LayoutAttribute attribute) {
    auto& i = items_.at(object);
    Expression e;
    switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading: e.add(i.left, 1); break;
    case LayoutAttribute::right:
    case LayoutAttribute::trailing: e.add(i.left, 1).add(i.width, 1); break;
    case LayoutAttribute::top: e.add(i.top, 1); break;
    case LayoutAttribute::bottom: e.add(i.top, 1).add(i.height, 1); break;
    case LayoutAttribute::width: e.add(i.width, 1); break;
    case LayoutAttribute::height: e.add(i.height, 1); break;
    case LayoutAttribute::centerX: e.add(i.left, 1).add(i.width, 0.5); break;
    case LayoutAttribute::centerY: e.add(i.top, 1).add(i.height, 0.5); break;
    case LayoutAttribute::firstBaseline:
    case LayoutAttribute::lastBaseline: {
        auto view = dynamic_cast<const View*>(object);
        auto offsets = view ? view->baselineOffsetsFromCenter() : std::nullopt;
        if (offsets) {
            e.add(i.top, 1).add(i.height, 0.5);
            e.constant = attribute == LayoutAttribute::firstBaseline ? offsets->first : offsets->second;
        } else {
            // Views without text have their baseline at the bottom.
            e.add(i.top, 1).add(i.height, 1);
        }
        break;
    }
    case LayoutAttribute::notAnAttribute: break;
    }
    return e;
}

std::optional<cassowary::Constraint> LayoutEngine::makeConstraint(const LayoutConstraint& c) {
    auto first = c.firstItem();
    if (!first || !items_.count(first.get())) return std::nullopt;
    Expression e = expressionFor(first.get(), c.firstAttribute());
    auto second = c.secondItem();
    if (second && c.secondAttribute() != LayoutAttribute::notAnAttribute) {
        if (!items_.count(second.get())) return std::nullopt;
        for (auto& t : expressionFor(second.get(), c.secondAttribute()).terms)
            e.add(t.variable, -c.multiplier() * t.coefficient);
        e.constant -= c.multiplier() * expressionFor(second.get(), c.secondAttribute()).constant;
    }
    e.constant -= c.constant();
    Relation r = c.relation() == LayoutRelation::equal             ? Relation::equal
                 : c.relation() == LayoutRelation::lessThanOrEqual ? Relation::lessOrEqual
                                                                   : Relation::greaterOrEqual;
    return cassowary::Constraint(e, r, strengthForPriority(c.priority()));
}

void LayoutEngine::install(const std::shared_ptr<LayoutConstraint>& c, const cassowary::Constraint& equation) {
    auto [it, added] = installed_.try_emplace(c.get());
    const bool refusedBefore = !added && !it->second.equation && !it->second.constraint.expired();
    it->second.constraint = c;
    it->second.equation.reset();
    it->second.constant = c->constant();
    it->second.priority = c->priority();
    auto result = solver_.addConstraint(equation);
    if (result == cassowary::Solver::Result::ok) {
        it->second.equation = equation;
    } else if (result == cassowary::Solver::Result::unsatisfiable && !refusedBefore && !reportedUnsatisfiable_) {
        // As on the phone: say it once, break this constraint, keep the rest. A broken constraint is tried
        // again whenever the tree's constraints change, and is then not reported again.
        reportedUnsatisfiable_ = true;
        platform::consoleLine(
            "Unable to simultaneously satisfy constraints. Will attempt to recover by breaking constraint " +
            c->description());
    }
}

void LayoutEngine::uninstall(std::map<const LayoutConstraint*, Installed>::iterator it) {
    if (it->second.equation) solver_.removeConstraint(*it->second.equation);
    installed_.erase(it);
}

bool LayoutEngine::synchronise(View& root) {
    reportedUnsatisfiable_ = false;
    // The active constraints of the views this solver places, in the order a fresh solver would take them.
    std::vector<std::shared_ptr<LayoutConstraint>> active;
    active.reserve(installed_.size() + 16);
    std::unordered_map<View*, View*> roots;
    roots.reserve(items_.size() + 16);
    auto rootFor = [&](View* v) {
        auto [it, added] = roots.try_emplace(v, nullptr);
        if (added) it->second = layoutRoot(v);
        return it->second;
    };
    // The roots whose solvers may hold a constraint naming `v`, the innermost first.
    auto candidates = [&](View* v) -> std::pair<View*, View*> {
        auto parent = v->superview();
        View* outer = parent ? rootFor(parent.get()) : v;
        return {rootFor(v) == v ? v : outer, outer};
    };
    bool tied = false;
    std::function<void(View&, bool)> walk = [&](View& v, bool descend) {
        for (auto& c : LayoutEngineAccess::constraintsOf(v)) {
            auto first = c->firstItem();
            auto second = c->secondAttribute() != LayoutAttribute::notAnAttribute ? c->secondItem() : nullptr;
            View* one = first ? viewOfItem(first.get()) : nullptr;
            View* other = second ? viewOfItem(second.get()) : nullptr;
            if (!one || (c->secondAttribute() != LayoutAttribute::notAnAttribute && !other)) continue;
            auto [inner1, outer1] = candidates(one);
            View* owner = inner1;
            if (other) {
                auto [inner2, outer2] = candidates(other);
                owner = inner1 == inner2 || inner1 == outer2   ? inner1
                        : outer1 == inner2 || outer1 == outer2 ? outer1
                                                               : nullptr;
                if (!owner && rootOf(one) == rootOf(other)) {
                    // A cell's content tied to what lies outside the cell: from now on the cell is solved with it.
                    tieCellsAround(one);
                    tieCellsAround(other);
                    tied = true;
                }
            }
            if (owner != &root) continue;
            active.push_back(c);
        }
        if (!descend) return;
        for (auto& sub : v.subviews()) walk(*sub, !isCellRoot(*sub));
    };
    walk(root, true);
    if (tied) {
        structureChanged_ = true;
        return false;
    }

    std::vector<const LayoutConstraint*> wanted;
    wanted.reserve(active.size());
    for (auto& c : active) wanted.push_back(c.get());
    std::sort(wanted.begin(), wanted.end());
    // Constraints that left the tree (deactivated, their view removed, an item gone) leave the solver first.
    for (auto it = installed_.begin(); it != installed_.end();) {
        auto c = it->second.constraint.lock();
        auto next = std::next(it);
        if (!c || c.get() != it->first || !std::binary_search(wanted.begin(), wanted.end(), it->first)) uninstall(it);
        it = next;
    }

    // Then the items no remaining constraint names, with their fixed frames and intrinsic sizes.
    for (auto& [key, item] : items_) item.needed = false;
    for (auto& c : active) {
        ensureItem(c->firstItem(), root);
        if (c->secondAttribute() != LayoutAttribute::notAnAttribute) ensureItem(c->secondItem(), root);
    }
    std::vector<const platform::Object*> unneeded;
    for (auto* item : order_)
        if (!item->needed) unneeded.push_back(item->key);
    for (auto* key : unneeded) removeItem(key);

    refreshPins(root);
    refreshIntrinsic(true);

    // Constraints whose equation changed (a priority, a baseline) are taken out before any comes in, so that
    // the old form of one never stands against the new form of another.
    std::vector<std::pair<std::shared_ptr<LayoutConstraint>, cassowary::Constraint>> incoming;
    for (auto& c : active) {
        auto it = installed_.find(c.get());
        // Only a new constant or priority, or a baseline (which moves with its text), changes an equation.
        if (it != installed_.end() && it->second.equation && it->second.constant == c->constant() &&
            it->second.priority == c->priority() && !isBaseline(c->firstAttribute()) &&
            !isBaseline(c->secondAttribute()))
            continue;
        auto made = makeConstraint(*c);
        if (!made) continue;
        if (it != installed_.end() && it->second.equation) {
            if (sameEquation(*it->second.equation, *made)) continue;
            solver_.removeConstraint(*it->second.equation);
            it->second.equation.reset();
            it->second.constraint.reset();  // a changed constraint counts as new: reported if it breaks
        }
        incoming.emplace_back(c, *made);
    }
    for (auto& [c, equation] : incoming) install(c, equation);
    return true;
}

bool LayoutEngine::refreshPins(View& root) {
    bool changed = false;
    for (auto* entry : order_) {
        auto& item = *entry;
        if (!item.pinned || item.object.expired()) continue;
        std::array<double, 4> values{};
        const platform::Object* base = nullptr;
        if (auto* view = item.view) {
            auto parent = view->superview();
            Rect b = view->bounds();
            if (view != &root && parent && items_.count(parent.get())) {
                base = parent.get();
                Point c = view->center();
                values = {c.x - b.width() / 2 - parent->bounds().x(), c.y - b.height() / 2 - parent->bounds().y(),
                          b.width(), b.height()};
            } else if (view == &root) {
                values = {0, 0, b.width(), b.height()};
            } else {
                Rect r = rectInSolverCoordinates(*view, b, root);
                values = {r.x(), r.y(), r.width(), r.height()};
            }
        } else if (auto* guide = item.guide) {
            auto owner = guide->owningView();
            if (!owner) continue;
            base = owner.get();
            EdgeInsets in =
                guide->kind() == LayoutGuide::Kind::safeArea ? owner->safeAreaInsets() : owner->layoutMargins();
            Rect b = owner->bounds();
            values = {in.left, in.top, std::max(0.0, b.width() - in.left - in.right),
                      std::max(0.0, b.height() - in.top - in.bottom)};
        } else {
            continue;
        }
        if (values == item.pinValues && base == item.pinBase && !item.pins.empty()) continue;
        for (auto& p : item.pins) solver_.removeConstraint(p);
        item.pins.clear();
        item.pinValues = values;
        setPinBase(item, base);
        cassowary::Variable* vars[4] = {&item.left, &item.top, &item.width, &item.height};
        for (int k = 0; k < 4; ++k) {
            Expression e(*vars[k]);
            if (base && k < 2) e.add(k == 0 ? items_.at(base).left : items_.at(base).top, -1);
            e.constant = -values[static_cast<std::size_t>(k)];
            cassowary::Constraint pin(e, Relation::equal);
            if (solver_.addConstraint(pin) == cassowary::Solver::Result::ok) item.pins.push_back(pin);
        }
        changed = true;
    }
    return changed;
}

bool LayoutEngine::refreshIntrinsic(bool all) {
    bool changed = false;
    for (auto* entry : order_) {
        auto& item = *entry;
        auto* view = item.view;
        if (!view || item.pinned || item.object.expired()) continue;
        // Wrapping text measures at the width the solver gave it last.
        double width = item.width.value() > 0 ? item.width.value() : view->bounds().width();
        bool wraps = view->intrinsicSizeDependsOnWidth();
        if (!all && !(wraps && width != item.measuredWidth)) continue;
        item.measuredWidth = width;
        Size size = view->intrinsicContentSizeForWidth(width);
        float priorities[4] = {view->contentHuggingPriority(LayoutAxis::horizontal),
                               view->contentCompressionResistancePriority(LayoutAxis::horizontal),
                               view->contentHuggingPriority(LayoutAxis::vertical),
                               view->contentCompressionResistancePriority(LayoutAxis::vertical)};
        if (size == item.intrinsicSize && std::equal(priorities, priorities + 4, item.priorities)) continue;
        for (auto& c : item.intrinsic) solver_.removeConstraint(c);
        item.intrinsic.clear();
        item.intrinsicSize = size;
        std::copy(priorities, priorities + 4, item.priorities);
        auto add = [&](const cassowary::Variable& v, double value, Relation relation, float priority) {
            Expression e(v);
            e.constant = -value;
            cassowary::Constraint real(e, relation, strengthForPriority(priority));
            if (solver_.addConstraint(real) == cassowary::Solver::Result::ok) item.intrinsic.push_back(real);
        };
        if (size.width != ViewNoIntrinsicMetric) {
            add(item.width, size.width, Relation::lessOrEqual, priorities[0]);
            add(item.width, size.width, Relation::greaterOrEqual, priorities[1]);
        }
        if (size.height != ViewNoIntrinsicMetric) {
            add(item.height, size.height, Relation::lessOrEqual, priorities[2]);
            add(item.height, size.height, Relation::greaterOrEqual, priorities[3]);
        }
        changed = true;
    }
    return changed;
}

void LayoutEngine::constantChanged(const LayoutConstraint& c) {
    auto it = installed_.find(&c);
    if (it == installed_.end() || !it->second.equation) return;
    auto constraint = it->second.constraint.lock();
    auto made = constraint.get() == &c ? makeConstraint(c) : std::nullopt;
    if (!made) {
        // The tree changed since it was solved: the next pass brings the constraint in as it stands.
        structureChanged_ = true;
        return;
    }
    // An edit in place: out with the old equation, in with the new one.
    solver_.removeConstraint(*it->second.equation);
    it->second.equation.reset();
    install(constraint, *made);
}

bool LayoutEngine::solve(View& root) {
    // Views that build their own constraints do so first (when any waits to: the walk visits the whole tree).
    std::function<void(View&)> update = [&](View& v) {
        for (auto& sub : std::vector(v.subviews())) update(*sub);
        if (LayoutEngineAccess::needsUpdateConstraints(v)) {
            LayoutEngineAccess::clearNeedsUpdateConstraints(v);
            v.updateConstraints();
        }
    };
    if (viewsNeedingUpdateConstraints > 0) update(root);
    if (structureChanged_) {
        structureChanged_ = inputsChanged_ = false;
        if (!synchronise(root)) {
            // The cells just tied to their surroundings are now solved by the solver above them.
            for (View* v = &root; v; v = v->superview().get()) layoutStructureChanged(*v);
            return false;
        }
    } else {
        refreshPins(root);
        if (inputsChanged_) {
            inputsChanged_ = false;
            refreshIntrinsic(true);
            // A baseline sits where the text's font puts it.
            std::vector<std::shared_ptr<LayoutConstraint>> moved;
            for (auto& [key, installed] : installed_) {
                auto c = installed.constraint.lock();
                if (!c || !installed.equation || !(isBaseline(c->firstAttribute()) || isBaseline(c->secondAttribute())))
                    continue;
                auto made = makeConstraint(*c);
                if (made && !sameEquation(*made, *installed.equation)) moved.push_back(c);
            }
            for (auto& c : moved) constantChanged(*c);
        }
    }
    solver_.updateVariables();
    // Wrapped text may need another round once its width is known.
    for (int round = 0; round < 2 && refreshIntrinsic(false); ++round) solver_.updateVariables();
    for (auto* entry : order_) {
        auto& item = *entry;
        if (auto* guide = item.guide; guide && !item.object.expired()) {
            auto owner = guide->owningView();
            if (owner && items_.count(owner.get())) {
                Rect o = rectOf(owner.get()), g = rectOf(item.key);
                LayoutEngineAccess::setGuideFrame(*guide, {g.x() - o.x() + owner->bounds().x(),
                                                           g.y() - o.y() + owner->bounds().y(), g.width(), g.height()});
            }
        }
    }
    return true;
}

}  // namespace detail

detail::LayoutEngine* LayoutEngineAccess::engineOf(View& root) {
    return static_cast<detail::LayoutEngine*>(root.layoutEngine_.get());
}

detail::LayoutEngine& LayoutEngineAccess::ensureEngine(View& root) {
    if (!root.layoutEngine_) root.layoutEngine_ = std::make_shared<detail::LayoutEngine>();
    return *static_cast<detail::LayoutEngine*>(root.layoutEngine_.get());
}

}  // namespace ui
