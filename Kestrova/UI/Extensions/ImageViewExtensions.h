#pragma once
// The rounded-corner switch of image views, settable by name from interface files. Main thread.

#include "Platform/UI/Views/ImageView.h"

// True: a corner radius of 8 points with the contents clipped; false: square corners, no clipping. The
// value read back is the one most recently assigned to any image view.
void setRoundImageViewCorners(ui::ImageView& imageView, bool round);
bool roundImageViewCorners();
