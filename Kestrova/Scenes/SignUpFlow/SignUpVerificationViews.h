#pragma once
// What the phone-number, code and resend steps share on screen: the step counter and heading at the top, the
// navigation bar's text items (Next in the app font's medium face at 17 points, white, and white at the steps'
// alpha while disabled) and one call to activate a list of constraints. Main thread only.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

namespace signupviews {

inline constexpr double margin = 32;
// The heading's distance from the step counter's top, below the counter and where the counter is hidden.
inline constexpr double titleTopBelowCounter = 28;
inline constexpr double titleTopWithoutCounter = 24;
inline constexpr double disabledNextAlpha = 0.3981967;

void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints);

struct StepHeader {
    std::shared_ptr<ui::Label> counter;
    std::shared_ptr<ui::Label> title;
    // The title's top, from the counter's top.
    std::shared_ptr<ui::LayoutConstraint> titleTop;
};
// The counter (88 points from the top, in the left margin) and an empty, wrapping heading below it.
StepHeader addStepHeader(ui::View& root, const std::string& counterText, const std::string& accessibilityPrefix);

// Paints a styled label's whole text in `color` (the styled text carries a colour of its own, which the label's
// text colour alone would not change).
void recolour(ui::Label& label, const ui::Color& color);

// The Next item's three title states.
void styleNextItem(ui::BarButtonItem& item, double disabledAlpha = disabledNextAlpha);

}  // namespace signupviews
