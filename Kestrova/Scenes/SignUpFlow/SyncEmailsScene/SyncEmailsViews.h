#pragma once
// The look the mailbox-connection screens share: a full-screen root over the app's blue gradient (or plain white
// for the explanation pages), labels that wrap, a round close button drawn as a cross, and the constraint
// activation their layouts use. Texts and styles are set by each screen. Main thread only.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace syncemails {

enum class Background { blue, white };

// A root view of the device's screen size, set as the controller's view.
std::shared_ptr<ui::View> makeRootView(ui::ViewController& controller, Background background);
// An empty label that wraps over as many lines as it needs, laid out by constraints.
std::shared_ptr<ui::Label> wrappingLabel(const std::string& identifier);
// A 44-point close button showing a cross in `color`; its tap runs `action`.
std::shared_ptr<ui::Button> closeButton(const std::string& identifier, const ui::Color& color,
                                        std::function<void()> action);
void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints);

}  // namespace syncemails
