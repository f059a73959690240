/*
 * Slides a view between its shown frame and a spot just above the top edge, in the direction
 * `isPresented` picks, then reports the end to the caller.
 */
#include "Kestrova/UI/InAppNotification/NotificationAnimator.h"

void NotificationAnimator::animateTransition(ui::View& view, const ui::Rect& shownFrame,
                                             std::function<void(bool finished)> completed) const {
    // A 52-point view hides at y = -52, with its bottom edge at 0.
    ui::Rect hiddenFrame{shownFrame.x(), -shownFrame.height(), shownFrame.width(), shownFrame.height()};
    ui::Rect start = isPresented ? hiddenFrame : shownFrame;
    ui::Rect end = isPresented ? shownFrame : hiddenFrame;
    view.setFrame(start);
    auto target = platform::weakSelf(&view);
    ui::View::animate(
        transitionDuration(),
        [target, end] {
            if (auto moving = target.lock()) moving->setFrame(end);
        },
        [completed = std::move(completed)](bool finished) {
            if (completed) completed(finished);
        });
}
