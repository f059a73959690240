/*
 * Places the toast from the container's bounds and a vertical position read once, at construction,
 * so a later change of that position does not move this frame.
 */
#include "Kestrova/UI/InAppNotification/NotificationPresentationViewController.h"

#include "Kestrova/UI/InAppNotification/InAppNotification.h"

namespace {
constexpr double horizontalMargins = 120;
constexpr double bannerHeight = 52;
}  // namespace

NotificationPresentationViewController::NotificationPresentationViewController()
    : yDimension(InAppNotification::notificationYPosition()) {}

ui::Rect NotificationPresentationViewController::frameOfPresentedViewInContainerView(
    const ui::Rect& containerBounds) const {
    double width = containerBounds.width() - horizontalMargins;
    // A container at x 0 and 375 wide gives a width of 255 and x = 187.5 - 127.5 = 60.
    double x = containerBounds.x() + containerBounds.width() / 2 - width / 2;
    return {x, yDimension, width, bannerHeight};
}
