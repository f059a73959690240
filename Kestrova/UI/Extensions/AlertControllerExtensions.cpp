/*
 * Builds the app's alerts and presents some of them. The create functions only return a
 * controller, which the caller must present; the show functions build one and pass it through
 * showAlertController, which hides the loading indicator first. Callers give handlers without
 * parameters, and run() adapts these to the form that an alert action expects.
 */
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Platform/Core/Console.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"

namespace {

using Style = ui::AlertAction::Style;

// An empty action gives an empty handler, not a wrapper around nothing: calling an empty
// std::function throws, and tapButton() relies on being able to test the handler.
ui::AlertAction::Handler run(AlertHandler action) {
    if (!action) return {};
    return [action = std::move(action)](ui::AlertAction&) { action(); };
}

// The update link comes from the service's configuration: only a secure web address with a host is opened,
// never another scheme that the desktop would hand to some other program.
bool isSecureWebAddress(const std::string& link) {
    auto components = platform::URLComponents::fromString(link);
    // The scheme is lowercased before the comparison, so "HTTPS" is accepted, while "http", "file"
    // or a link without a scheme is refused.
    if (!components || !components->scheme() || platform::text::lowercased(*components->scheme()) != "https") {
        return false;
    }
    auto host = components->host();
    return host && !host->empty();
}

}  // namespace

// Fills in the localized Ok title and leaves the rest to the overload below.
std::shared_ptr<ui::AlertController> createAlert(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& message, AlertHandler okAction) {
    return createAlert(title, message, localizedString("QK_Ok", "Ok"), std::move(okAction));
}

std::shared_ptr<ui::AlertController> createAlert(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& message,
                                                 const std::optional<std::string>& buttonTitle, AlertHandler okAction) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(buttonTitle, Style::defaultStyle, run(std::move(okAction))));
    return alert;
}

std::shared_ptr<ui::AlertController> createErrorAlert(const std::optional<std::string>& message,
                                                      AlertHandler okAction) {
    return createAlert(localizedString("QK_Request_Unsuccessful"), message, localizedString("QK_Ok", "Ok"),
                       std::move(okAction));
}

// The names cross over here: okAction belongs to the button titled customActionButtonTitle, and
// customAction runs when the cancel button is pressed. The custom button is added first, so
// tapButton(*alert, 0) runs okAction and tapButton(*alert, 1) runs customAction.
std::shared_ptr<ui::AlertController> createGenericAlert(const std::optional<std::string>& title,
                                                        const std::optional<std::string>& message,
                                                        const std::string& cancelActionButtonTitle,
                                                        const std::string& customActionButtonTitle,
                                                        AlertHandler okAction, AlertHandler customAction) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(customActionButtonTitle, Style::defaultStyle, run(std::move(okAction))));
    alert->addAction(ui::AlertAction::create(cancelActionButtonTitle, Style::cancel, run(std::move(customAction))));
    return alert;
}

// okAction is only ever called with true. Pressing cancel calls customAction instead, so no caller
// should wait for a false.
std::shared_ptr<ui::AlertController> createGenericAlertWithParam(const std::optional<std::string>& title,
                                                                 const std::optional<std::string>& message,
                                                                 const std::string& cancelActionButtonTitle,
                                                                 const std::string& customActionButtonTitle,
                                                                 std::function<void(bool)> okAction,
                                                                 AlertHandler customAction) {
    AlertHandler custom;
    // Wrapped only when there is something to call; a lambda around an empty okAction would look
    // like a real handler to run() and throw when the button is pressed.
    if (okAction) custom = [okAction = std::move(okAction)] { okAction(true); };
    return createGenericAlert(title, message, cancelActionButtonTitle, customActionButtonTitle, std::move(custom),
                              std::move(customAction));
}

// The buttons keep the order of the list, and an empty list gives an alert without buttons.
std::shared_ptr<ui::AlertController> createGenericAlertWithActions(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::vector<std::shared_ptr<ui::AlertAction>>& actions) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    for (auto& action : actions) alert->addAction(action);
    return alert;
}

// Differs from createGenericAlertWithActions only in the action sheet style.
std::shared_ptr<ui::AlertController> createGenericActionSheetAlert(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::vector<std::shared_ptr<ui::AlertAction>>& actions) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::actionSheet);
    for (auto& action : actions) alert->addAction(action);
    return alert;
}

// Offers a single button and no cancel, so the alert itself gives no way to decline the update.
std::shared_ptr<ui::AlertController> createForceUpgradeActionAlert() {
    auto update = ui::AlertAction::create(localizedString("QK_Update_Now"), Style::defaultStyle, [](ui::AlertAction&) {
        // The link is read when the button is pressed, not when the alert is built, so a
        // configuration that arrives in between still counts. A link that is absent or refused
        // opens nothing, and the press is logged either way.
        const auto& link = QKAppUpdate::sharedInstance().updateUrl();
        if (link && isSecureWebAddress(*link)) ui::Application::shared().openURL(*link);
        platform::consoleLine("upgrade now pressed");
    });
    return createGenericAlertWithActions(localizedString("QK_Update_Title", "Force upgrade title"),
                                         localizedString("QK_Update_Required_Message"), {update});
}

// Runs a button's handler directly, without presenting or dismissing anything. An index past the
// end is ignored, so with two buttons index 2 does nothing, as does a button without a handler.
void tapButton(ui::AlertController& alert, std::size_t index) {
    if (index >= alert.actions().size()) return;
    auto action = alert.actions()[index];
    if (action->handler()) action->handler()(*action);
}

void showAlert(ui::ViewController& controller, const std::optional<std::string>& title, const std::string& message,
               const std::optional<std::string>& buttonTitle) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    // Only an absent title falls back to the localized one; an empty string is used as given. The
    // button has no handler.
    alert->addAction(
        ui::AlertAction::create(buttonTitle ? *buttonTitle : localizedString("QK_Ok"), Style::defaultStyle));
    showAlertController(controller, alert, true);
}

// The common way out for the show functions here. The indicator is hidden before the alert is
// presented, and completion is handed on to present().
void showAlertController(ui::ViewController& controller, const std::shared_ptr<ui::AlertController>& alert,
                         bool animated, std::function<void()> completion) {
    LoadingIndicator::hide();
    controller.present(alert, animated, std::move(completion));
}

void showSomethingWentWrongError(ui::ViewController& controller) {
    showAlert(controller, std::nullopt,
              localizedString("QK_SystemErrorMessage", "Something went wrong with our system."));
}

// The error's text takes the place of the title and the message stays absent, so the alert shows
// one text only.
void showAlert(ui::ViewController& controller, const platform::Error& error) {
    auto alert =
        ui::AlertController::create(error.localizedDescription, std::nullopt, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create("OK", Style::cancel));
    showAlertController(controller, alert, true);
}
