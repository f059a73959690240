#pragma once
// The constraint solver of one view tree, kept at the tree's root: variables
// for every view and guide that constraints name, fixed frames for views that
// are not placed by constraints, intrinsic sizes with their priorities.
// Each tree keeps its own solver and is told only of its own changes; a change
// is brought in incrementally at the tree's next layout pass: the constraints
// that came, went or changed are added to or removed from the solver, the rest
// stay solved. A cell placed by its list's frames is solved on its own, in its
// own coordinates, so that cells coming and going leave the screen's solver
// alone (unless a constraint ties a cell's content to what lies outside it:
// then the cell is solved with the rest for good). Private to the UI layer.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Layout/CassowarySolver.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

namespace ui {

namespace detail {

// The view whose solver places `view`'s subviews: the tree's root, or the nearest cell at or above `view`.
View& layoutRootOf(View& view);
// `rect`, in `view`'s coordinates, in those of the solver kept at `root`: a cell solves in its own (its bounds'
// origin at zero), the root of a tree in its window's.
Rect rectInSolverCoordinates(const View& view, const Rect& rect, const View& root);
// Constraints at `view` were activated, deactivated or changed, or its tree changed shape there.
void layoutStructureChanged(View& view);
// Something the solver reads of `view` (an intrinsic size, a baseline) may have changed.
void layoutInputsChanged(View& view);
// Edits a constraint's equation in place in the solver that holds it.
void layoutConstantChanged(const LayoutConstraint& constraint, View& holder);
double strengthForPriority(float priority);
// How many views wait for their updateConstraints: a layout pass walks its tree for them only while any does.
void countViewsNeedingUpdateConstraints(int change);

class LayoutEngine {
public:
    // Solves the constraints of the views `root` places. False when a cell turned out to be tied to what lies
    // outside it and is now solved with the rest: the caller solves again at the root it now has.
    bool solve(View& root);
    bool contains(const platform::Object* item) const { return items_.count(item) > 0; }
    // An item's solved rectangle in root coordinates.
    Rect rectOf(const platform::Object* item) const;
    void constantChanged(const LayoutConstraint& constraint);
    void structureChanged() { structureChanged_ = true; }
    void inputsChanged() { inputsChanged_ = true; }

private:
    struct Item {
        const platform::Object* key = nullptr;
        std::weak_ptr<platform::Object> object;
        // What the object is, read once: valid while `object` has not expired.
        View* view = nullptr;
        LayoutGuide* guide = nullptr;
        cassowary::Variable left, top, width, height;
        bool pinned = false;
        std::vector<cassowary::Constraint> pins;
        std::array<double, 4> pinValues{};
        const platform::Object* pinBase = nullptr;
        // How many items' fixed frames are fixed relative to this one (whose pinBase it is).
        int pinnedHere = 0;
        std::vector<cassowary::Constraint> intrinsic;
        Size intrinsicSize{-2, -2};
        double measuredWidth = -1;
        float priorities[4] = {0, 0, 0, 0};
        // Named by an active constraint of the tree at the last synchronisation (or needed by one that is).
        bool needed = false;
    };
    // An active constraint of the tree in the solver (or refused by it), with the equation it stands for.
    struct Installed {
        std::weak_ptr<LayoutConstraint> constraint;
        std::optional<cassowary::Constraint> equation;  // empty when refused as unsatisfiable
        // What the equation was made from that can change while the constraint stays active.
        double constant = 0;
        float priority = 0;
    };
    Item& ensureItem(const std::shared_ptr<platform::Object>& object, View& root);
    void removeItem(const platform::Object* key);
    void clearItemConstraints(Item& item);
    void setPinBase(Item& item, const platform::Object* base);
    // Brings the solver in line with the tree's active constraints, touching only what changed.
    bool synchronise(View& root);
    bool refreshPins(View& root);
    // Re-measures intrinsic sizes: all of them, or only those that wrap at a width that changed.
    bool refreshIntrinsic(bool all);
    cassowary::Expression expressionFor(const platform::Object* object, LayoutAttribute attribute);
    std::optional<cassowary::Constraint> makeConstraint(const LayoutConstraint& constraint);
    void install(const std::shared_ptr<LayoutConstraint>& constraint, const cassowary::Constraint& equation);
    void uninstall(std::map<const LayoutConstraint*, Installed>::iterator it);

    std::map<const platform::Object*, Item> items_;
    // The items in the order they came (a map keeps its values where they are).
    std::vector<Item*> order_;
    std::map<const LayoutConstraint*, Installed> installed_;
    cassowary::Solver solver_;
    bool structureChanged_ = true;
    bool inputsChanged_ = true;
    bool reportedUnsatisfiable_ = false;
};

}  // namespace detail

// Lets the engine read the private layout state of views, guides and constraints.
struct LayoutEngineAccess {
    static detail::LayoutEngine* engineOf(View& root);
    static detail::LayoutEngine& ensureEngine(View& root);
    static const std::vector<std::shared_ptr<LayoutConstraint>>& constraintsOf(const View& view) {
        return view.constraints_;
    }
    static void setGuideFrame(LayoutGuide& guide, const Rect& frame) { guide.solvedFrame_ = frame; }
    static std::shared_ptr<View> holderOf(const LayoutConstraint& c) { return c.holder_.lock(); }
    static bool needsUpdateConstraints(const View& v) { return v.needsUpdateConstraints_; }
    static void clearNeedsUpdateConstraints(View& v) {
        if (v.needsUpdateConstraints_) detail::countViewsNeedingUpdateConstraints(-1);
        v.needsUpdateConstraints_ = false;
    }
};

}  // namespace ui
