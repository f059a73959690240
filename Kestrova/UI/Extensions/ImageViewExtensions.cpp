/*
 * Rounds or squares an image view's corners, while one flag shared by all image views remembers
 * the last choice.
 */
#include "Kestrova/UI/Extensions/ImageViewExtensions.h"

namespace {
bool roundImageViewCornersValue = false;
}  // namespace

void setRoundImageViewCorners(ui::ImageView& imageView, bool round) {
    roundImageViewCornersValue = round;
    imageView.layer().cornerRadius = round ? 8 : 0;
    imageView.setClipsToBounds(round);
    imageView.setNeedsDisplay();
}

bool roundImageViewCorners() { return roundImageViewCornersValue; }
