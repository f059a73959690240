#pragma once
// The constraint solver of one view tree, kept at the tree's root: variables
// for every view and guide that constraints name, fixed frames for views that
// are not placed by constraints, intrinsic sizes with their priorities.
// Rebuilt when constraints or the tree change; constants, fixed frames and
// intrinsic sizes are edited in place. Private to the UI layer.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/UI/CassowarySolver.h"
#include "Platform/UI/LayoutConstraint.h"
#include "Platform/UI/View.h"

namespace ui {

namespace detail {

// Bumped whenever constraints are activated or deactivated or a tree changes shape.
void layoutStructureChanged();
// Bumped when something the solver reads (intrinsic size, a fixed frame) may have changed.
void layoutInputsChanged();
double strengthForPriority(float priority);

class LayoutEngine {
public:
    // Solves the constraints of `root`'s tree.
    void solve(View& root);
    bool contains(const platform::Object* item) const { return items_.count(item) > 0; }
    // An item's solved rectangle in root coordinates.
    Rect rectOf(const platform::Object* item) const;
    void constantChanged(const LayoutConstraint& constraint);

private:
    struct Item {
        std::weak_ptr<platform::Object> object;
        cassowary::Variable left, top, width, height;
        bool pinned = false;
        std::vector<cassowary::Constraint> pins;
        std::vector<double> pinValues;
        const platform::Object* pinBase = nullptr;
        std::vector<cassowary::Constraint> intrinsic;
        Size intrinsicSize{-2, -2};
        double measuredWidth = -1;
        float priorities[4] = {0, 0, 0, 0};
    };
    Item& ensureItem(const std::shared_ptr<platform::Object>& object, View& root);
    void rebuild(View& root);
    bool refreshPins(View& root);
    // Re-measures intrinsic sizes: all of them, or only those that wrap at a width that changed.
    bool refreshIntrinsic(bool all);
    cassowary::Expression expressionFor(const platform::Object* object, LayoutAttribute attribute);
    std::optional<cassowary::Constraint> makeConstraint(const LayoutConstraint& constraint);
    void install(const LayoutConstraint& constraint);

    std::map<const platform::Object*, Item> items_;
    std::vector<const platform::Object*> order_;
    std::map<const LayoutConstraint*, cassowary::Constraint> installed_;
    cassowary::Solver solver_;
    std::uint64_t structure_ = ~0ull;
    std::uint64_t inputs_ = ~0ull;
    bool reportedUnsatisfiable_ = false;
};

}  // namespace detail

// Lets the engine read the private layout state of views, guides and constraints.
struct LayoutEngineAccess {
    static detail::LayoutEngine* engineOf(View& root);
    static detail::LayoutEngine& ensureEngine(View& root);
    static const std::vector<std::shared_ptr<LayoutConstraint>>& constraintsOf(const View& view) { return view.constraints_; }
    static void setGuideFrame(LayoutGuide& guide, const Rect& frame) { guide.solvedFrame_ = frame; }
    static std::shared_ptr<View> holderOf(const LayoutConstraint& c) { return c.holder_.lock(); }
    static bool needsUpdateConstraints(const View& v) { return v.needsUpdateConstraints_; }
    static void clearNeedsUpdateConstraints(View& v) { v.needsUpdateConstraints_ = false; }
};

}  // namespace ui
