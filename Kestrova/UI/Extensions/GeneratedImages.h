#pragma once
// Images the app draws in code instead of shipping them: the colour gradients behind navigation bars, the
// status bar and full-screen backgrounds, the letter placeholder of an account without a logo, and a one-colour tint of an icon. Drawn at one pixel per point,
// except the tint, which keeps the icon's scale. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"

// A two-colour linear gradient of the main screen's size: left to right when horizontal, else top to bottom.
// Null only when no bitmap can be made for the screen's size.
std::shared_ptr<ui::Image> imageWithGradient(const ui::Color& startColor, const ui::Color& endColor,
                                             bool horizontally = true);
std::shared_ptr<ui::Image> setBlueNavBarGradient();
std::shared_ptr<ui::Image> setBlueBackgroundGradient();
std::shared_ptr<ui::Image> setBlueStatusBarOverlayGradient();
std::shared_ptr<ui::Image> setRedNavBarGradient();
std::shared_ptr<ui::Image> setRedNavBarGradientForBreachDetails();

// An 18 by 18 light-blue square with the text in small white letters, set as the image view's image; the image
// view is made circular. Returns the image view's image.
std::shared_ptr<ui::Image> placeHolderImage(const std::string& text, ui::ImageView& imageView);

// Every pixel of the image takes the colour and keeps its alpha; size and scale stay the image's.
std::shared_ptr<ui::Image> color(const ui::Image& image, const ui::Color& color);
