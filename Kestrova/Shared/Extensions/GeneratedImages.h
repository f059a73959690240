#pragma once
// Images the app draws in code instead of shipping them: the colour gradients behind navigation bars, the
// status bar and full-screen backgrounds, and a one-colour tint of an icon. Drawn at one pixel per point,
// except the tint, which keeps the icon's scale. Main thread only.

#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"

// A two-colour linear gradient of the main screen's size: left to right when horizontal, else top to bottom.
// Null only when no bitmap can be made for the screen's size.
std::shared_ptr<ui::Image> imageWithGradient(const ui::Color& startColor, const ui::Color& endColor,
                                             bool horizontally = true);
std::shared_ptr<ui::Image> setBlueBackgroundGradient();
std::shared_ptr<ui::Image> setBlueStatusBarOverlayGradient();
std::shared_ptr<ui::Image> setRedNavBarGradient();
std::shared_ptr<ui::Image> setRedNavBarGradientForBreachDetails();

// Every pixel of the image takes the colour and keeps its alpha; size and scale stay the image's.
std::shared_ptr<ui::Image> color(const ui::Image& image, const ui::Color& color);
