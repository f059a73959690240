#pragma once
// Fixes the toast's frame in its container: 120 points narrower than the container, centred, 52 high, at the
// vertical position that was process-wide when the presentation began.

#include "Platform/UI/Layout/Geometry.h"

class NotificationPresentationViewController final {
public:
    // Copies the toast's current vertical position.
    NotificationPresentationViewController();

    const double yDimension;

    ui::Rect frameOfPresentedViewInContainerView(const ui::Rect& containerBounds) const;
};
