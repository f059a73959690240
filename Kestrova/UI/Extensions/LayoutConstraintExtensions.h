/*
 * Declares builders that each tie one edge or centre of a view to the same one of another view, or
 * fix its width or height. The relation is always equality, with the offset added to the other
 * view's position, so the offset's sign decides the direction. No function here takes the
 * placement enum; a caller picks the function directly.
 */
#pragma once
// Single layout constraints by placement, for views that build a few constraints in code (the action sheet's
// button heights). Each returns a new constraint that is neither active nor held by a view. Left and right
// follow the writing direction (leading and trailing).

#include <memory>

#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

// The placements, by name.
enum class LayoutConstraintPlacement {
    // The numbers are written out, so adding or reordering entries does not shift the existing
    // values.
    layoutConstraintPinBottom = 0,
    layoutConstraintPinTop = 1,
    layoutConstraintPinLeft = 2,
    layoutConstraintPinRight = 3,
    layoutConstraintVertical = 4,
    layoutConstraintHorizontal = 5,
};

// A positive offset reaches past the other view's bottom; to stay inside it, pass a negative one.
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToBottomOf(const std::shared_ptr<ui::View>& view,
                                                                     const std::shared_ptr<ui::View>& other,
                                                                     double offset);
// Here a positive offset is the one that moves the view inward, the opposite of the bottom pin.
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToTopOf(const std::shared_ptr<ui::View>& view,
                                                                  const std::shared_ptr<ui::View>& other,
                                                                  double offset);
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToLeftOf(const std::shared_ptr<ui::View>& view,
                                                                   const std::shared_ptr<ui::View>& other,
                                                                   double offset);
// As with the bottom, a margin inside the other view needs a negative offset: -16 for 16 points in
// left-to-right writing.
std::shared_ptr<ui::LayoutConstraint> constraintForViewPinToRightOf(const std::shared_ptr<ui::View>& view,
                                                                    const std::shared_ptr<ui::View>& other,
                                                                    double offset);
std::shared_ptr<ui::LayoutConstraint> constraintForViewCenterHorizontalIn(const std::shared_ptr<ui::View>& view,
                                                                          const std::shared_ptr<ui::View>& other,
                                                                          double offset);
// A positive offset puts the view's centre below the other's.
std::shared_ptr<ui::LayoutConstraint> constraintForViewCenterVertical(const std::shared_ptr<ui::View>& view,
                                                                      const std::shared_ptr<ui::View>& other,
                                                                      double offset);
std::shared_ptr<ui::LayoutConstraint> constraintForViewWithWidth(const std::shared_ptr<ui::View>& view, double width);
std::shared_ptr<ui::LayoutConstraint> constraintForViewWithHeight(const std::shared_ptr<ui::View>& view, double height);
