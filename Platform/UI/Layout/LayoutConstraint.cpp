/*
 * Relates attributes of views and guides to one another and switches those relations on and off.
 * An anchor passes its item and attribute to LayoutConstraint::create, and the result has no
 * effect until setActive(true) files it with the view behind its first item. That view then owns
 * the constraint, while the constraint refers back to its items and holder weakly. A change to an
 * active constraint is first reported to the layout engine and then marks the views of both items,
 * and their superviews, for layout. No solving happens here.
 */
#include "Platform/UI/Layout/LayoutConstraint.h"

#include <algorithm>
#include <sstream>

#include "Platform/UI/Private/LayoutEngine.h"
#include "Platform/UI/Views/View.h"

namespace ui {

namespace {
// A guide stands for the view that owns it. The result is null for an empty item, an item of
// another type, or a guide whose owner is gone, so callers must test it.
std::shared_ptr<View> viewOf(const std::shared_ptr<platform::Object>& item) {
    if (auto view = std::dynamic_pointer_cast<View>(item)) return view;
    if (auto guide = std::dynamic_pointer_cast<LayoutGuide>(item)) return guide->owningView();
    return nullptr;
}

const char* nameOf(LayoutAttribute a) {
    switch (a) {
    case LayoutAttribute::left: return "left";
    case LayoutAttribute::right: return "right";
    case LayoutAttribute::top: return "top";
    case LayoutAttribute::bottom: return "bottom";
    case LayoutAttribute::leading: return "leading";
    case LayoutAttribute::trailing: return "trailing";
    case LayoutAttribute::width: return "width";
    case LayoutAttribute::height: return "height";
    case LayoutAttribute::centerX: return "centerX";
    case LayoutAttribute::centerY: return "centerY";
    case LayoutAttribute::firstBaseline: return "firstBaseline";
    case LayoutAttribute::lastBaseline: return "lastBaseline";
    case LayoutAttribute::notAnAttribute: return "none";
    }
    // Reached only for a value outside the enumerators. Leaving out a default label lets compilers
    // warn when a new attribute has no case here.
    return "?";
}

// A StackView with the identifier row reads as StackView'row'. An item that was never set and one
// that has since been destroyed both read as nil.
std::string describeItem(const std::shared_ptr<platform::Object>& item) {
    if (auto view = std::dynamic_pointer_cast<View>(item)) {
        std::string id = view->accessibilityIdentifier();
        return view->className() + (id.empty() ? "" : "'" + id + "'");
    }
    if (std::dynamic_pointer_cast<LayoutGuide>(item)) return "LayoutGuide";
    return "nil";
}
}  // namespace

std::shared_ptr<LayoutGuide> LayoutGuide::create(Kind kind) { return std::make_shared<LayoutGuide>(kind); }

// Safe area and margin guides are computed from the owner on each call, so they follow its present
// bounds. A custom guide returns the frame last stored in it, which stays a default Rect until one
// is stored. Without an owner the result is a default Rect too.
Rect LayoutGuide::layoutFrame() const {
    auto owner = owningView();
    if (!owner) return {};
    if (kind_ == Kind::custom) return solvedFrame_;
    EdgeInsets in = kind_ == Kind::safeArea ? owner->safeAreaInsets() : owner->layoutMargins();
    return owner->bounds().inset(in);
}

// The argument order fixes the meaning: a.constraintEqualTo(b, 8) says a == b + 8. The multiplier
// is 1, and the constraint comes back inactive.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& other, double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::equal, other.item(), other.attribute_, 1,
                                    constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& other,
                                                                               double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::greaterThanOrEqual, other.item(),
                                    other.attribute_, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& other,
                                                                            double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::lessThanOrEqual, other.item(), other.attribute_,
                                    1, constant);
}
// A null second item with notAnAttribute leaves the constant alone on the right-hand side, as in
// width == 44.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::equal, nullptr, LayoutAttribute::notAnAttribute,
                                    1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::greaterThanOrEqual, nullptr,
                                    LayoutAttribute::notAnAttribute, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::lessThanOrEqual, nullptr,
                                    LayoutAttribute::notAnAttribute, 1, constant);
}
// The multiplier applies to the other attribute before the constant is added: with 0.5 and 10, an
// other width of 200 gives 110.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToMultiplier(const LayoutAnchor& other,
                                                                            double multiplier, double constant) const {
    return LayoutConstraint::create(item(), attribute_, LayoutRelation::equal, other.item(), other.attribute_,
                                    multiplier, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<platform::Object>& firstItem,
                                                           LayoutAttribute firstAttribute, LayoutRelation relation,
                                                           const std::shared_ptr<platform::Object>& secondItem,
                                                           LayoutAttribute secondAttribute, double multiplier,
                                                           double constant) {
    // Without a second item its attribute is meaningless, so it is forced to notAnAttribute
    // whatever the caller passed. description() relies on this to choose the constant-only form.
    return std::make_shared<LayoutConstraint>(firstItem, firstAttribute, relation, secondItem,
                                              secondItem ? secondAttribute : LayoutAttribute::notAnAttribute,
                                              multiplier, constant);
}

// Both items are kept weakly. The first item's view owns the constraint once it is active, so
// strong references here would form a cycle and keep the views alive.
LayoutConstraint::LayoutConstraint(std::weak_ptr<platform::Object> first, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, std::weak_ptr<platform::Object> second,
                                   LayoutAttribute secondAttribute, double multiplier, double constant)
    : first_(std::move(first)),
      second_(std::move(second)),
      firstAttribute_(firstAttribute),
      secondAttribute_(secondAttribute),
      relation_(relation),
      multiplier_(multiplier),
      constant_(constant) {}

void LayoutConstraint::setConstant(double constant) {
    // Setting the same value again must not cost a layout pass.
    if (constant == constant_) return;
    constant_ = constant;
    if (!active_) return;
    auto holder = holder_.lock();
    if (!holder) return;
    // Only the constant differs, so the engine is told about this one constraint, not about a
    // change of structure as in setPriority.
    detail::layoutConstantChanged(*this, *holder);
    for (auto& item : {firstItem(), secondItem()})
        if (auto v = viewOf(item)) {
            if (auto parent = v->superview()) parent->setNeedsLayout();
            v->setNeedsLayout();
        }
}

void LayoutConstraint::setPriority(float priority) {
    // Clamping comes before the comparison, so asking for 2000 on a required constraint becomes
    // 1000 and changes nothing.
    priority = std::clamp(priority, 1.0f, LayoutPriority::required);
    if (priority == priority_) return;
    priority_ = priority;
    if (!active_) return;
    // A new strength means a new equation, brought in at the tree's next pass.
    if (auto holder = holder_.lock()) detail::layoutStructureChanged(*holder);
    for (auto& item : {firstItem(), secondItem()})
        if (auto v = viewOf(item)) {
            if (auto parent = v->superview()) parent->setNeedsLayout();
            v->setNeedsLayout();
        }
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    // The strong reference is needed in both directions: it is what the holder stores, and on
    // deactivation it keeps this object alive after the holder's list drops what may be the last
    // other reference.
    auto self = std::static_pointer_cast<LayoutConstraint>(platform::strongSelf(this));
    if (active) {
        // If the first item has no view, nothing is stored and active_ stays false, so activation
        // can be tried again once the item has one.
        auto holder = viewOf(firstItem());
        if (!holder) return;
        holder_ = holder;
        holder->constraints_.push_back(self);
        active_ = true;
        detail::layoutStructureChanged(*holder);
    } else {
        // The flag is cleared before the holder is looked up, so the constraint also becomes
        // inactive when the holder has already been destroyed.
        active_ = false;
        if (auto holder = holder_.lock()) {
            std::erase(holder->constraints_, self);
            detail::layoutStructureChanged(*holder);
        }
        holder_.reset();
    }
    // Runs after activation and deactivation alike, since adding or dropping a relation can move
    // either item. An absent second item is skipped.
    for (auto& item : {firstItem(), secondItem()})
        if (auto v = viewOf(item)) {
            if (auto parent = v->superview()) parent->setNeedsLayout();
            v->setNeedsLayout();
        }
}

// Null entries are skipped, and constraints already active return at once from setActive, so
// overlapping lists do no harm.
void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(false);
}

// Typical results are <View'a'.width == 44> and <View'a'.width == 2*View'b'.width - 8 @750>. A
// multiplier of 1, a zero constant beside a second item, and the required priority are left out.
std::string LayoutConstraint::description() const {
    std::ostringstream out;
    out << "<" << describeItem(firstItem()) << "." << nameOf(firstAttribute_)
        << (relation_ == LayoutRelation::equal             ? " == "
            : relation_ == LayoutRelation::lessThanOrEqual ? " <= "
                                                           : " >= ");
    if (secondAttribute_ != LayoutAttribute::notAnAttribute) {
        if (multiplier_ != 1) out << multiplier_ << "*";
        out << describeItem(secondItem()) << "." << nameOf(secondAttribute_);
        // The sign is written as the operator, so the number itself is printed without one: -8
        // becomes " - 8".
        if (constant_ != 0) out << (constant_ > 0 ? " + " : " - ") << std::abs(constant_);
    } else {
        out << constant_;
    }
    if (priority_ < LayoutPriority::required) out << " @" << priority_;
    out << ">";
    return out.str();
}

}  // namespace ui
