#pragma once
// Small operations every screen shares: back buttons, popping, the settings icon, the premium support call,
// the route to the premium screen, hiding the keyboard by a tap, instantiating a controller from a
// storyboard, switching large titles off and rebuilding a controller's view. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/ViewController.h"

class CustomActionSheetAction;
enum class Theme;

// Width of the custom back button.
inline constexpr double CUSTOM_BACK_BUTTON_WIDTH = 40;

// Pops the navigation stack of `viewController` (not of the caller), animated; nothing without a stack.
void navigateToPreviousViewController(ui::ViewController& viewController);
// Pops this controller's navigation stack, animated.
void pop(ui::ViewController& controller);
// A white template back arrow as the left bar button; a tap runs `action`, or pops when there is none.
void setStandardBackArrow(ui::ViewController& controller, std::function<void()> action = {});
// Shows the navigation bar and puts a 40-point button as high as the bar on its left, with the image
// vertically centred and flush left; a tap runs `action`. The image defaults to the "backArrow" asset.
void setUpNavigationBarBackBarButton(ui::ViewController& controller, std::function<void()> action,
                                     std::shared_ptr<ui::Image> image = nullptr);
// "profileImage" when attention is required, "settings" otherwise, drawn in their own colours; null when
// the asset is missing.
std::shared_ptr<ui::Image> settingsImage(bool withAttentionRequired = false);
// Dials the premium support number of the string table, when it is a telephone address the device can open.
void makeAPhoneCall(ui::ViewController& controller);
// Pushes a new premium screen onto this stack (when the controller is one) or onto the controller's stack.
void navigateToPremiumScene(ui::ViewController& controller);
// A tap anywhere on the controller's view closes the keyboard.
void hideKeyboard(ui::ViewController& controller);
// Makes the controller first responder, then ends editing in its view: a screen that hosts the keyboard
// accessory bar keeps it docked.
void dismissKeyboard(ui::ViewController& controller);
// Switches large titles off on the controller's navigation bar (from system version 11 on).
void setLargeTitlesToFalse(ui::ViewController& controller);
// Removes the bar's background image and makes it opaque.
void setNavigationBarDefaultColor(ui::ViewController& controller);
// The themed action sheet, presented without animation on the screen on top of the key window (which need not
// be this controller); nothing when there is none.
void showCustomActionSheet(ui::ViewController& controller, const std::optional<ui::AttributedString>& title,
                           const std::optional<ui::AttributedString>& description, Theme theme,
                           std::vector<std::shared_ptr<CustomActionSheetAction>> actions);
// Drops the controller's view and, when it had a superview, loads a fresh one into the same place.
void removeAndReloadView(ui::ViewController& controller);

// The controller of type T registered under the identifier in the named storyboard.
template <typename T>
std::shared_ptr<T> getInstanceOfViewController(const std::string& identifier, const std::string& storyBoardName) {
    return ui::Storyboard::named(storyBoardName)->instantiate<T>(identifier);
}

// The screen registered under the identifier in the named storyboard, or null when this build has none (a
// screen of a flow not built in, or a name from outside input); the miss is written to the console.
std::shared_ptr<ui::ViewController> instantiateRegisteredScreen(const std::string& storyBoardName,
                                                                const std::string& identifier);

// True from system version 11 on, where large titles exist.
bool systemSupportsLargeTitles();
