#include "Platform/UI/Private/LayoutEngine.h"

#include <cmath>

#include "Platform/Core/Console.h"

namespace ui {

namespace detail {

namespace {
std::uint64_t& structureGeneration() {
    static std::uint64_t value = 0;
    return value;
}
std::uint64_t& inputsGeneration() {
    static std::uint64_t value = 0;
    return value;
}

View* rootOf(View* v) {
    while (v && v->superview()) v = v->superview().get();
    return v;
}

View* viewOfItem(const platform::Object* object) {
    if (auto* view = dynamic_cast<const View*>(object)) return const_cast<View*>(view);
    if (auto* guide = dynamic_cast<const LayoutGuide*>(object)) return guide->owningView().get();
    return nullptr;
}

using cassowary::Expression;
using cassowary::Relation;
}  // namespace

void layoutStructureChanged() { ++structureGeneration(); }
void layoutInputsChanged() { ++inputsGeneration(); }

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
    if (it != items_.end()) return it->second;
    Item& item = items_[object.get()];
    item.object = object;
    order_.push_back(object.get());
    if (auto view = std::dynamic_pointer_cast<View>(object)) {
        item.pinned = view.get() == &root || view->translatesAutoresizingMaskIntoConstraints();
        // A view placed by constraints needs its superview in the solver to find its frame.
        if (!item.pinned)
            if (auto parent = view->superview()) ensureItem(parent, root);
    } else if (auto guide = std::dynamic_pointer_cast<LayoutGuide>(object)) {
        item.pinned = guide->kind() != LayoutGuide::Kind::custom;
        if (auto owner = guide->owningView()) ensureItem(owner, root);
    }
    return items_[object.get()];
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
        for (auto& t : expressionFor(second.get(), c.secondAttribute()).terms) e.add(t.variable, -c.multiplier() * t.coefficient);
        e.constant -= c.multiplier() * expressionFor(second.get(), c.secondAttribute()).constant;
    }
    e.constant -= c.constant();
    Relation r = c.relation() == LayoutRelation::equal            ? Relation::equal
                 : c.relation() == LayoutRelation::lessThanOrEqual ? Relation::lessOrEqual
                                                                   : Relation::greaterOrEqual;
    return cassowary::Constraint(e, r, strengthForPriority(c.priority()));
}

void LayoutEngine::install(const LayoutConstraint& c) {
    auto made = makeConstraint(c);
    if (!made) return;
    auto result = solver_.addConstraint(*made);
    if (result == cassowary::Solver::Result::ok) {
        installed_.insert_or_assign(&c, *made);
    } else if (result == cassowary::Solver::Result::unsatisfiable && !reportedUnsatisfiable_) {
        // As on the phone: say it once, break this constraint, keep the rest.
        reportedUnsatisfiable_ = true;
        platform::consoleLine("Unable to simultaneously satisfy constraints. Will attempt to recover by breaking constraint " +
                              c.description());
    }
}

void LayoutEngine::rebuild(View& root) {
    solver_.reset();
    items_.clear();
    order_.clear();
    installed_.clear();
    reportedUnsatisfiable_ = false;
    std::vector<std::shared_ptr<LayoutConstraint>> active;
    auto inTree = [&](const std::shared_ptr<platform::Object>& object) {
        if (!object) return false;
        return rootOf(viewOfItem(object.get())) == &root;
    };
    std::function<void(View&)> walk = [&](View& v) {
        for (auto& c : LayoutEngineAccess::constraintsOf(v)) {
            auto first = c->firstItem(), second = c->secondItem();
            if (!inTree(first)) continue;
            if (c->secondAttribute() != LayoutAttribute::notAnAttribute && !inTree(second)) continue;
            active.push_back(c);
        }
        for (auto& sub : v.subviews()) walk(*sub);
    };
    walk(root);
    for (auto& c : active) {
        ensureItem(c->firstItem(), root);
        if (c->secondAttribute() != LayoutAttribute::notAnAttribute) ensureItem(c->secondItem(), root);
    }
    refreshPins(root);
    refreshIntrinsic(true);
    for (auto& c : active) install(*c);
}

bool LayoutEngine::refreshPins(View& root) {
    bool changed = false;
    for (auto* key : order_) {
        auto& item = items_.at(key);
        auto object = item.object.lock();
        if (!object || !item.pinned) continue;
        std::vector<double> values;
        const platform::Object* base = nullptr;
        if (auto view = std::dynamic_pointer_cast<View>(object)) {
            auto parent = view->superview();
            Rect b = view->bounds();
            if (view.get() != &root && parent && items_.count(parent.get())) {
                base = parent.get();
                Point c = view->center();
                values = {c.x - b.width() / 2 - parent->bounds().x(), c.y - b.height() / 2 - parent->bounds().y(), b.width(), b.height()};
            } else {
                Rect r = view->convertRectTo(b, nullptr);
                values = {r.x(), r.y(), r.width(), r.height()};
            }
        } else if (auto guide = std::dynamic_pointer_cast<LayoutGuide>(object)) {
            auto owner = guide->owningView();
            if (!owner) continue;
            base = owner.get();
            EdgeInsets in = guide->kind() == LayoutGuide::Kind::safeArea ? owner->safeAreaInsets() : owner->layoutMargins();
            Rect b = owner->bounds();
            values = {in.left, in.top, std::max(0.0, b.width() - in.left - in.right), std::max(0.0, b.height() - in.top - in.bottom)};
        }
        if (values == item.pinValues && base == item.pinBase && !item.pins.empty()) continue;
        for (auto& p : item.pins) solver_.removeConstraint(p);
        item.pins.clear();
        item.pinValues = values;
        item.pinBase = base;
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
    for (auto* key : order_) {
        auto& item = items_.at(key);
        auto view = std::dynamic_pointer_cast<View>(item.object.lock());
        if (!view || item.pinned) continue;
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
    if (it == installed_.end()) return;
    // An edit in place: out with the old equation, in with the new one.
    solver_.removeConstraint(it->second);
    installed_.erase(it);
    install(c);
}

void LayoutEngine::solve(View& root) {
    // Views that build their own constraints do so first.
    std::function<void(View&)> update = [&](View& v) {
        for (auto& sub : std::vector(v.subviews())) update(*sub);
        if (LayoutEngineAccess::needsUpdateConstraints(v)) {
            LayoutEngineAccess::clearNeedsUpdateConstraints(v);
            v.updateConstraints();
        }
    };
    update(root);
    if (structure_ != structureGeneration()) {
        structure_ = structureGeneration();
        inputs_ = inputsGeneration();
        rebuild(root);
    } else {
        refreshPins(root);
        if (inputs_ != inputsGeneration()) {
            inputs_ = inputsGeneration();
            refreshIntrinsic(true);
        }
    }
    solver_.updateVariables();
    // Wrapped text may need another round once its width is known.
    for (int round = 0; round < 2 && refreshIntrinsic(false); ++round) solver_.updateVariables();
    for (auto* key : order_) {
        auto& item = items_.at(key);
        if (auto guide = std::dynamic_pointer_cast<LayoutGuide>(item.object.lock())) {
            auto owner = guide->owningView();
            if (owner && items_.count(owner.get())) {
                Rect o = rectOf(owner.get()), g = rectOf(key);
                LayoutEngineAccess::setGuideFrame(*guide, {g.x() - o.x() + owner->bounds().x(), g.y() - o.y() + owner->bounds().y(), g.width(), g.height()});
            }
        }
    }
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
