/*
 * Gives screens their shared navigation and view chores as free functions that keep no state
 * between calls. The ones that pop, push or restyle the bar go through the controller's navigation
 * controller and skip that step when there is none. Both back-button builders set the same left
 * bar item, so the later call wins. Closures created here capture the controller weakly, because
 * the controller itself holds them through its navigation item or its view.
 */
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"

#include "Kestrova/UI/DesktopHandOff.h"

#include <cstdlib>

#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
// A weak handle for closures that the object ends up holding itself. The object must already be
// owned by a shared_ptr, so this can't be used from a constructor: shared_from_this() would throw
// std::bad_weak_ptr.
template <typename T>
std::weak_ptr<T> weakOf(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}
}  // namespace

bool systemSupportsLargeTitles() {
    // atoi stops at the first character that isn't a digit, so "10.3.1" gives 10 and "11.0" gives
    // 11. The comparison is on numbers because as text "9" would sort after "11". An empty or
    // non-numeric version gives 0, which means no large titles.
    return std::atoi(ui::Application::shared().deviceProfile().systemVersion.c_str()) >= 11;
}

void navigateToPreviousViewController(ui::ViewController& viewController) {
    if (auto navigation = viewController.navigationController()) navigation->popViewController(true);
}

void pop(ui::ViewController& controller) {
    if (auto navigation = controller.navigationController()) navigation->popViewController(true);
}

namespace {
// The navigation bar's own back button goes by this name too.
constexpr const char* backButtonIdentifier = "BackButton";
}  // namespace

void setStandardBackArrow(ui::ViewController& controller, std::function<void()> action) {
    auto arrow = ui::Image::named("whiteBackArrow");
    if (arrow) arrow = arrow->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate);
    if (!action) {
        // The bar item keeps this closure and the controller keeps the bar item, so a strong
        // capture would be a cycle that never frees the screen. An action passed in by the caller
        // is stored as it is and has to avoid that cycle itself.
        action = [weak = weakOf(controller)] {
            if (auto self = weak.lock()) pop(*self);
        };
    }
    auto item = ui::BarButtonItem::createWithImage(arrow, std::move(action));
    item->style = ui::BarButtonItem::Style::plain;
    item->setTintColor(ui::Color::whiteColor());
    // Found as the bar's own back button is, by assistive tools and the UI tests alike.
    item->accessibilityIdentifier = backButtonIdentifier;
    controller.navigationItem().setLeftBarButtonItem(item);
}

void setUpNavigationBarBackBarButton(ui::ViewController& controller, std::function<void()> action,
                                     std::shared_ptr<ui::Image> image) {
    if (!image) image = ui::Image::named(NAV_BAR_BACK_ARROW_IMAGE);
    // Stays 0 without a navigation controller, which leaves the button with no height, so call
    // this once the controller is in a stack. The height is read only after the bar has been
    // shown.
    double barHeight = 0;
    if (auto navigation = controller.navigationController()) {
        navigation->navigationBar()->setHidden(false);
        navigation->setNavigationBarHidden(false, false);
        barHeight = navigation->navigationBar()->bounds().height();
    }
    auto imageView = ui::ImageView::create(image);
    ui::Size imageSize = image ? image->size() : ui::Size{0, 0};
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setFrame({0, 0, CUSTOM_BACK_BUTTON_WIDTH, barHeight});
    // Centres the image by splitting the spare height: a 44-point bar and a 20-point image give y
    // = (44 - 20) / 2 = 12. A missing image counts as 0 by 0.
    imageView->setFrame({0, (barHeight - imageSize.height) / 2, imageSize.width, imageSize.height});
    // The image lies on top of the button, so it must let touches through for the button to
    // receive them.
    imageView->setUserInteractionEnabled(false);
    button->addSubview(imageView);
    if (action) button->addAction(ui::ControlEvent::touchUpInside, [action](ui::Control&) { action(); });
    button->setAccessibilityIdentifier(backButtonIdentifier);
    controller.navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

std::shared_ptr<ui::Image> settingsImage(bool withAttentionRequired) {
    auto image = ui::Image::named(withAttentionRequired ? "profileImage" : "settings");
    if (!image) return nullptr;
    return image->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal);
}

void makeAPhoneCall(ui::ViewController&) {
    // The number lives only in the string table, as a "tel://" address.
    handoff::call(localizedString("QK_Premium_Support_PhoneNumber"));
}

void navigateToPremiumScene(ui::ViewController& controller) {
    auto premium = ui::Storyboard::named(PREMIUM_STORYBOARD_NAME)->instantiateViewController(PREMIUM_STORYBOARD_ID);
    // Tested first so that a controller which is itself a stack receives the push, rather than a
    // stack it may sit in. With neither, the new screen is simply released.
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(&controller)) {
        navigation->pushViewController(premium, true);
    } else if (auto stack = controller.navigationController()) {
        stack->pushViewController(premium, true);
    }
}

void hideKeyboard(ui::ViewController& controller) {
    // Each call adds another recognizer, so call this once per loaded view. The recognizer belongs
    // to that view: after removeAndReloadView() the fresh view has none until this is called
    // again.
    auto tap = ui::TapGestureRecognizer::create([weak = weakOf(controller)](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) dismissKeyboard(*self);
    });
    controller.view()->addGestureRecognizer(tap);
}

void dismissKeyboard(ui::ViewController& controller) {
    controller.becomeFirstResponder();
    controller.view()->endEditing(true);
}

void setLargeTitlesToFalse(ui::ViewController& controller) {
    if (!systemSupportsLargeTitles()) return;
    if (auto navigation = controller.navigationController()) navigation->navigationBar()->setPrefersLargeTitles(false);
}

void setNavigationBarDefaultColor(ui::ViewController& controller) {
    auto navigation = controller.navigationController();
    if (!navigation) return;
    navigation->navigationBar()->setBackgroundImage(nullptr);
    navigation->navigationBar()->setTranslucent(false);
}

void showCustomActionSheet(ui::ViewController&, const std::optional<ui::AttributedString>& title,
                           const std::optional<ui::AttributedString>& description, Theme theme,
                           std::vector<std::shared_ptr<CustomActionSheetAction>> actions) {
    auto top = AppHelper::topViewController();
    if (!top) return;
    top->present(CustomActionSheetController::createCustomActionSheet(title, description, theme, std::move(actions)),
                 false);
}

std::shared_ptr<ui::ViewController> instantiateRegisteredScreen(const std::string& storyBoardName,
                                                                const std::string& identifier) {
    return ui::instantiateIfRegistered(storyBoardName, identifier);
}

void removeAndReloadView(ui::ViewController& controller) {
    // Asks only for a view that already exists, since view() would load one just to throw it away.
    // The superview has to be read before the removal, which cuts that link.
    auto view = controller.viewIfLoaded();
    auto superview = view ? view->superview() : nullptr;
    if (view) view->removeFromSuperview();
    controller.setView(nullptr);
    // With the old view cleared, view() builds a new one here. Only the parent carries over: the
    // old frame, constraints and recognizers are not copied. Without a superview nothing is loaded
    // now, and the next call to view() does it.
    if (superview) superview->addSubview(controller.view());
}
