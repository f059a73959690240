#pragma once
// The chevron a navigation bar's back button shows, for a screen whose own back item must look the same.

#include <memory>

namespace ui {

class Image;

// A template image: it draws in the tint of the button that shows it.
std::shared_ptr<Image> backIndicatorImage();

}  // namespace ui
