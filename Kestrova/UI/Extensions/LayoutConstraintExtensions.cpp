/*
 * Builds single constraints through one helper, in which the view's attribute equals the other
 * view's same attribute times 1 plus a constant. The placement functions choose the attribute and
 * pass their offset as that constant. The width and height functions pass no other view, so the
 * constant is the size itself. Nothing is activated here, so a constraint has no effect until the
 * caller does that.
 */
#include "Kestrova/UI/Extensions/LayoutConstraintExtensions.h"

namespace {
// One attribute serves both sides, so this cannot tie, say, a top to a bottom. Without another
// view the second side becomes notAnAttribute and the constant stands alone.
std::shared_ptr<ui::LayoutConstraint> equal(const std::shared_ptr<ui::View>& view, ui::LayoutAttribute attribute,
                                            const std::shared_ptr<ui::View>& other, double constant) {
    return ui::LayoutConstraint::create(view, attribute, ui::LayoutRelation::equal, other,
                                        other ? attribute : ui::LayoutAttribute::notAnAttribute, 1, constant);
}
}  // namespace

// With the other view's bottom at 300, an offset of -10 puts this view's bottom at 290.
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToBottomOf(const std::shared_ptr<ui::View>& view,
                                                                     const std::shared_ptr<ui::View>& other,
                                                                     double offset) {
    return equal(view, ui::LayoutAttribute::bottom, other, offset);
}

// With the other view's top at 100, an offset of 10 puts this view's top at 110.
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToTopOf(const std::shared_ptr<ui::View>& view,
                                                                  const std::shared_ptr<ui::View>& other,
                                                                  double offset) {
    return equal(view, ui::LayoutAttribute::top, other, offset);
}

std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToLeftOf(const std::shared_ptr<ui::View>& view,
                                                                   const std::shared_ptr<ui::View>& other,
                                                                   double offset) {
    return equal(view, ui::LayoutAttribute::leading, other, offset);
}

std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToRightOf(const std::shared_ptr<ui::View>& view,
                                                                    const std::shared_ptr<ui::View>& other,
                                                                    double offset) {
    return equal(view, ui::LayoutAttribute::trailing, other, offset);
}

// An offset of 0 lines up the two centres; the widths play no part.
std::shared_ptr<ui::LayoutConstraint> constraintForViewCenterHorizontalIn(const std::shared_ptr<ui::View>& view,
                                                                          const std::shared_ptr<ui::View>& other,
                                                                          double offset) {
    return equal(view, ui::LayoutAttribute::centerX, other, offset);
}

std::shared_ptr<ui::LayoutConstraint> constraintForViewCenterVertical(const std::shared_ptr<ui::View>& view,
                                                                      const std::shared_ptr<ui::View>& other,
                                                                      double offset) {
    return equal(view, ui::LayoutAttribute::centerY, other, offset);
}

// No other view is involved, so the width is in points and not a share of anything.
std::shared_ptr<ui::LayoutConstraint> constraintForViewWithWidth(const std::shared_ptr<ui::View>& view, double width) {
    return equal(view, ui::LayoutAttribute::width, nullptr, width);
}

std::shared_ptr<ui::LayoutConstraint> constraintForViewWithHeight(const std::shared_ptr<ui::View>& view,
                                                                  double height) {
    return equal(view, ui::LayoutAttribute::height, nullptr, height);
}
