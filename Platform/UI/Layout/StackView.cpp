/*
 * Turns a list of arranged views into layout constraints and leaves the positioning to the layout
 * engine. The mutators only change settings or the arranged_ list and ask for a constraint update.
 * updateConstraints then discards the constraints and spacers it built before and builds a fresh
 * set from the arranged views that are not hidden. Being arranged and being a subview are
 * separate: inserting a view ensures both, while removeArrangedSubview ends only the first.
 */
#include "Platform/UI/Layout/StackView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<StackView> StackView::create(const std::vector<std::shared_ptr<View>>& arrangedSubviews) {
    auto stack = std::make_shared<StackView>();
    for (auto& v : arrangedSubviews) stack->addArrangedSubview(v);
    // Needed for an empty list, where the loop above requests no update.
    stack->setNeedsUpdateConstraints();
    return stack;
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) { insertArrangedSubview(view, arranged_.size()); }

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view) return;
    // Erasing first makes a second insertion a move instead of a duplicate. The index counts
    // positions after the removal: in [a, b, c], inserting a at 2 gives [b, c, a].
    std::erase(arranged_, view);
    // Also covers addArrangedSubview with a view already arranged: it passes the old size, 3 in
    // that example, although only two entries remain.
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
    // Otherwise the view's own frame would be turned into constraints that compete with those
    // built here.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (view->superview().get() != this) addSubview(view);
    setNeedsUpdateConstraints();
}

void StackView::removeArrangedSubview(const View& view) {
    std::erase_if(arranged_, [&](auto& v) { return v.get() == &view; });
    setNeedsUpdateConstraints();
}

void StackView::setAxis(LayoutAxis axis) {
    axis_ = axis;
    setNeedsUpdateConstraints();
}
void StackView::setDistribution(Distribution distribution) {
    distribution_ = distribution;
    setNeedsUpdateConstraints();
}
void StackView::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    setNeedsUpdateConstraints();
}
void StackView::setSpacing(double spacing) {
    spacing_ = spacing;
    setNeedsUpdateConstraints();
}
void StackView::setLayoutMarginsRelativeArrangement(bool relative) {
    marginsRelative_ = relative;
    setNeedsUpdateConstraints();
}

// Only arranged views take part in the built constraints, so hiding any other subview needs no
// rebuild.
void StackView::subviewVisibilityChanged(View& view) {
    if (std::any_of(arranged_.begin(), arranged_.end(), [&](auto& v) { return v.get() == &view; }))
        setNeedsUpdateConstraints();
}

// A view leaving the hierarchy must leave arranged_ as well, or the next rebuild would constrain a
// view that is no longer inside the stack.
void StackView::willRemoveSubview(View& view) {
    std::erase_if(arranged_, [&](auto& v) { return v.get() == &view; });
    setNeedsUpdateConstraints();
}

void StackView::updateConstraints() {
    // The old constraints come down while the spacers they refer to still exist, so deactivation
    // can still reach the spacers' views.
    LayoutConstraint::deactivate(built_);
    built_.clear();
    for (auto& s : spacers_) s->removeFromSuperview();
    spacers_.clear();
    std::vector<std::shared_ptr<View>> shown;
    for (auto& v : arranged_)
        if (!v->isHidden()) shown.push_back(v);
    // With nothing to show, the stack is left without constraints of its own.
    if (shown.empty()) return;

    bool horizontal = axis_ == LayoutAxis::horizontal;
    std::shared_ptr<platform::Object> container = marginsRelative_
                                                      ? std::static_pointer_cast<platform::Object>(layoutMarginsGuide())
                                                      : platform::strongSelf(this);
    auto anchor = [](const std::shared_ptr<platform::Object>& item, LayoutAttribute a) {
        return LayoutAnchor(item, a);
    };
    // From here on the code speaks of directions along and across the axis, so one set of rules
    // serves rows and columns.
    auto lead = horizontal ? LayoutAttribute::leading : LayoutAttribute::top;
    auto trail = horizontal ? LayoutAttribute::trailing : LayoutAttribute::bottom;
    auto length = horizontal ? LayoutAttribute::width : LayoutAttribute::height;
    auto center = horizontal ? LayoutAttribute::centerX : LayoutAttribute::centerY;
    auto crossLead = horizontal ? LayoutAttribute::top : LayoutAttribute::leading;
    auto crossTrail = horizontal ? LayoutAttribute::bottom : LayoutAttribute::trailing;
    auto crossCenter = horizontal ? LayoutAttribute::centerY : LayoutAttribute::centerX;
    // Priorities are set while the constraint is still inactive, so setPriority only stores the
    // value and does not notify the engine.
    auto add = [&](std::shared_ptr<LayoutConstraint> c, float priority = LayoutPriority::required) {
        c->setPriority(priority);
        built_.push_back(std::move(c));
    };

    // Along the axis.
    add(anchor(shown.front(), lead).constraintEqualTo(anchor(container, lead)));
    // The first and last shown views are pinned to the container in each distribution. A single
    // view is both, so it fills the whole length.
    add(anchor(shown.back(), trail).constraintEqualTo(anchor(container, trail)));
    bool spaced = distribution_ == Distribution::equalSpacing || distribution_ == Distribution::equalCentering;
    std::shared_ptr<View> firstSpacer;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        auto& prev = shown[i - 1];
        auto& next = shown[i];
        if (!spaced) {
            add(anchor(next, lead).constraintEqualTo(anchor(prev, trail), spacing_));
            continue;
        }
        // Invisible spacers of equal length share the free space.
        auto spacer = View::create();
        spacer->setHidden(true);
        spacer->setUserInteractionEnabled(false);
        spacer->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(spacer);
        spacers_.push_back(spacer);
        bool byCenters = distribution_ == Distribution::equalCentering;
        // A spacer covers the gap between edges, or the distance between centres. Take views 40,
        // 60 and 80 wide in a 300 container with equalCentering: the outer centres lie at 20 and
        // 260, both spacers are 120, and the middle centre lands at 140.
        add(anchor(spacer, lead).constraintEqualTo(anchor(prev, byCenters ? center : trail)));
        add(anchor(spacer, trail).constraintEqualTo(anchor(next, byCenters ? center : lead)));
        // Here spacing is a minimum, not the exact gap.
        add(anchor(next, lead).constraintGreaterThanOrEqualTo(anchor(prev, trail), spacing_));
        // At 999 the equal lengths give way before the required minimum gap does when both cannot
        // hold.
        if (firstSpacer) add(anchor(spacer, length).constraintEqualTo(anchor(firstSpacer, length)), 999);
        else firstSpacer = spacer;
    }
    if (distribution_ == Distribution::fillEqually) {
        // Each view is compared with the first: three views in 320 with spacing 10 become (320 -
        // 20) / 3 = 100 each.
        for (std::size_t i = 1; i < shown.size(); ++i)
            add(anchor(shown[i], length).constraintEqualTo(anchor(shown[0], length)));
    } else if (distribution_ == Distribution::fillProportionally) {
        // Natural lengths are read once per rebuild and fixed into the multipliers, so a later
        // change of intrinsic size counts only after another update.
        auto natural = [&](const std::shared_ptr<View>& v) {
            Size s = v->intrinsicContentSize();
            return horizontal ? s.width : s.height;
        };
        double base = natural(shown[0]);
        // A first view without a positive natural length gives no base to divide by, so no ratios
        // are added; other views without one are skipped singly. Natural widths 50 and 100 give a
        // multiplier of 2, or 100 and 200 in a 300 container without spacing.
        for (std::size_t i = 1; i < shown.size() && base > 0; ++i)
            if (natural(shown[i]) > 0)
                add(anchor(shown[i], length)
                        .constraintEqualToMultiplier(anchor(shown[0], length), natural(shown[i]) / base),
                    999);
    }

    // Across the axis.
    for (auto& v : shown) {
        switch (alignment_) {
        case Alignment::fill:
            add(anchor(v, crossLead).constraintEqualTo(anchor(container, crossLead)));
            add(anchor(v, crossTrail).constraintEqualTo(anchor(container, crossTrail)));
            break;
        case Alignment::leading:
            add(anchor(v, crossLead).constraintEqualTo(anchor(container, crossLead)));
            // The inequality on the far side keeps the view inside the container while letting it
            // be shorter.
            add(anchor(v, crossTrail).constraintLessThanOrEqualTo(anchor(container, crossTrail)));
            break;
        case Alignment::trailing:
            add(anchor(v, crossTrail).constraintEqualTo(anchor(container, crossTrail)));
            add(anchor(v, crossLead).constraintGreaterThanOrEqualTo(anchor(container, crossLead)));
            break;
        case Alignment::center:
            add(anchor(v, crossCenter).constraintEqualTo(anchor(container, crossCenter)));
            // One side is enough: with the centres equal, staying inside the leading edge also
            // keeps the view inside the trailing edge.
            add(anchor(v, crossLead).constraintGreaterThanOrEqualTo(anchor(container, crossLead)));
            break;
        case Alignment::firstBaseline:
        case Alignment::lastBaseline: {
            auto baseline =
                alignment_ == Alignment::firstBaseline ? LayoutAttribute::firstBaseline : LayoutAttribute::lastBaseline;
            // The first shown view is the reference for the baseline, so it gets no constraint to
            // itself.
            if (v != shown.front()) add(anchor(v, baseline).constraintEqualTo(anchor(shown.front(), baseline)));
            add(anchor(v, crossLead).constraintGreaterThanOrEqualTo(anchor(container, crossLead)));
            add(anchor(v, crossTrail).constraintLessThanOrEqualTo(anchor(container, crossTrail)));
            break;
        }
        }
        // At priority 49 these edges yield to stronger constraints, so smaller views may stop
        // short of them. Alignment::fill already pins both edges as required.
        if (alignment_ != Alignment::fill) {
            // The stack wraps its largest view when nothing else sizes it.
            add(anchor(v, crossLead).constraintEqualTo(anchor(container, crossLead)),
                LayoutPriority::fittingSizeLevel - 1);
            add(anchor(v, crossTrail).constraintEqualTo(anchor(container, crossTrail)),
                LayoutPriority::fittingSizeLevel - 1);
        }
    }
    LayoutConstraint::activate(built_);
}

}  // namespace ui
