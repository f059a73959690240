/*
 * Builds the fonts, field texts, alerts and loading overlay used by the signed-out screens. The
 * functions keep no state of their own: the overlay is found again by its accessibility identifier
 * among the key window's subviews, so showing, hiding and querying it need no shared pointer. The
 * alerts are only built and returned; the caller has to present them.
 */
#include "Kestrova/Scenes/Login/LoginSceneStyle.h"

#include "Kestrova/Shared/Extensions/StringExtensions.h"
#include "Kestrova/Shared/Models/CheckForUpdateModel.h"
#include "Platform/Core/Console.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Window.h"

namespace loginscene {

namespace {
// Looks at the window's direct subviews only, which is where showLoadingOverlay puts the overlay.
// Changing the identifier on one side alone would break hiding.
std::shared_ptr<ui::View> overlayIn(const ui::Window& window) {
    for (const auto& view : window.subviews()) {
        if (view->accessibilityIdentifier() == loadingOverlayIdentifier) return view;
    }
    return nullptr;
}
}  // namespace

// The face is appended to the family prefix, so "Medium" asks for "CorvaneObjektivApp-Medium"; a
// name that can't be found gives the system font at the same size.
ui::Font appFace(const std::string& face, double size) {
    if (auto font = ui::Font::named("CorvaneObjektivApp-" + face, size)) return *font;
    return ui::Font::systemFont(size);
}

void setFieldText(ui::TextField& field, const std::string& text, const ui::Color& color) {
    field.setFont(appFace("Regular", 17));
    field.setTextColor(color);
    field.setText(text);
}

void setFieldPlaceholder(ui::TextField& field, const std::string& text, const ui::Color& color) {
    ui::TextAttributes attributes;
    attributes.font = appFace("Regular", 17);
    attributes.foregroundColor = color;
    field.setAttributedPlaceholder(ui::AttributedString(text, attributes));
}

// The spacing is applied as kerning, so it is in points and 0 leaves the letters at that kerning.
void setButtonTitle(ui::Button& button, const std::string& text, double spacing, const ui::Color& color) {
    ui::TextAttributes attributes;
    attributes.font = appFace("Medium", 17);
    attributes.foregroundColor = color;
    attributes.kern = spacing;
    button.setAttributedTitle(ui::AttributedString(text, attributes));
}

std::shared_ptr<ui::AlertController> okAlert(const std::string& title, const std::string& message,
                                             std::function<void()> okAction) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    // The action is copied into the handler because it runs long after this call has returned; an
    // empty function is allowed and makes OK just close the alert.
    alert->addAction(ui::AlertAction::create(localizedString("QK_Ok", "Ok"), ui::AlertAction::Style::defaultStyle,
                                             [okAction](ui::AlertAction&) {
                                                 if (okAction) okAction();
                                             }));
    return alert;
}

std::shared_ptr<ui::AlertController> okCancelAlert(const std::string& title, const std::string& message,
                                                   std::function<void()> okAction) {
    // Extends okAlert, so OK is added first and Cancel, which has no handler, second.
    auto alert = okAlert(title, message, std::move(okAction));
    alert->addAction(ui::AlertAction::create(localizedString("QK_Cancel", "Cancel"), ui::AlertAction::Style::cancel));
    return alert;
}

// There is no Cancel action, so the update button is the only way out of the alert.
std::shared_ptr<ui::AlertController> forceUpdateAlert() {
    auto alert = ui::AlertController::create(localizedString("QK_Update_Title", "Force upgrade title"),
                                             localizedString("QK_Update_Required_Message"),
                                             ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(
        localizedString("QK_Update_Now"), ui::AlertAction::Style::defaultStyle, [](ui::AlertAction&) {
            const auto& link = QKAppUpdate::sharedInstance().updateUrl();
            // The link comes from the service: only a web address is handed to the system.
            if (link && link->rfind("https://", 0) == 0) ui::Application::shared().openURL(*link);
            platform::consoleLine("upgrade now pressed");
        }));
    return alert;
}

void showLoadingOverlay() {
    auto window = ui::Application::shared().keyWindow();
    // A second call while the overlay is up does nothing. Calls are not counted: after two shows,
    // one hide removes it.
    if (!window || overlayIn(*window)) return;
    auto overlay = ui::View::create(window->bounds());
    overlay->setBackgroundColor(ui::Color::rgba(0, 8 / 255.0, 55 / 255.0, 0.55));
    overlay->setAccessibilityIdentifier(loadingOverlayIdentifier);
    auto spinner = ui::ActivityIndicator::create(ui::ActivityIndicator::Style::large);
    spinner->color = ui::Color::whiteColor();
    // The spinner gets its size before it is centred; in a window of 375 by 667 its centre is at
    // 187.5, 333.5.
    spinner->sizeToFit();
    spinner->setCenter({window->bounds().width() / 2, window->bounds().height() / 2});
    overlay->addSubview(spinner);
    spinner->startAnimating();
    // Added last, so it lies over everything the window already holds and covers its full bounds.
    window->addSubview(overlay);
}

// Does nothing when no overlay is up, so every end of a login may call it without asking first.
void hideLoadingOverlay() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    if (auto overlay = overlayIn(*window)) overlay->removeFromSuperview();
}

bool isLoadingOverlayShown() {
    auto window = ui::Application::shared().keyWindow();
    return window && overlayIn(*window);
}

}  // namespace loginscene
