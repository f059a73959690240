#pragma once
// The toast's slide: in from just above the top edge to its place, or back up out of sight, in 0.4 seconds.
// One animator per direction. Not a general transition: it moves the view's frame only.

#include <functional>

#include "Platform/UI/Views/View.h"

class NotificationAnimator final {
public:
    explicit NotificationAnimator(bool isPresented) : isPresented(isPresented) {}

    // True for the presentation's animator, false for the dismissal's.
    const bool isPresented;

    double transitionDuration() const { return 0.4; }
    // Places the view at the start frame at once and moves it to the end frame; `completed` gets the
    // animation's finished flag.
    void animateTransition(ui::View& view, const ui::Rect& shownFrame,
                           std::function<void(bool finished)> completed) const;
};
