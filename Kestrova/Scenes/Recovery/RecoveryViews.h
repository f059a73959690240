#pragma once
// The look the password and user-name recovery screens share: the app's blue from night at the top to brand blue
// at the bottom, white headings and body text over it, the outlined choice button and the clear bar with its white
// back arrow. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace recovery {

// The top and bottom colours of the recovery screens' background.
ui::Color gradientTop();
ui::Color gradientBottom();
// The light blue of a field that has the keyboard and of links.
ui::Color activeBlue();

// A full-screen root view for the controller, laid out by constraints.
std::shared_ptr<ui::View> makeRootView(ui::ViewController& controller);
// The vertical blue gradient as a layer at the back of the view.
void paintGradient(ui::View& view);
// A white label in the app's title style, wrapping over as many lines as it needs.
std::shared_ptr<ui::Label> heading(const std::string& text, const std::string& identifier);
// A white label in the body style, wrapping.
std::shared_ptr<ui::Label> bodyText(const std::string& text, const std::string& identifier);
// A full-width outlined white button with a trailing chevron, for a choice between ways on.
std::shared_ptr<ui::Button> choiceButton(const std::string& title, const std::string& identifier);
// A button drawn as a light-blue link.
std::shared_ptr<ui::Button> linkButton(const std::string& title, const std::string& identifier);
// A full-screen scroll view on `root` holding a form view as large as the screen, for a form that moves up from
// under the keyboard. Answers the scroll view and the form.
struct ScrollingForm {
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> form;
};
ScrollingForm makeScrollingForm(ui::View& root, const std::string& identifier);
// A bar item's title in the app's medium white, dimmed while the item is disabled.
void styleBarItemTitle(ui::BarButtonItem& item);
// A clear navigation bar over the screen and a white back arrow whose tap runs `action`.
void clearBarWithBackArrow(ui::ViewController& controller, const std::string& identifier, std::function<void()> action);

}  // namespace recovery
