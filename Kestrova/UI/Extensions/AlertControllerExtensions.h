#pragma once
// Every system alert and action sheet of the app: factories that build an alert with its buttons wired (the
// caller presents it), the alert operations of view controllers (which take the loading overlay down first),
// and a way to run a button's handler by code. In the two-button factories `okAction` belongs to the custom
// button and `customAction` to the cancel button. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/ViewController.h"

using AlertHandler = std::function<void()>;

// One default-style button; its text is "QK_Ok" looked up unless given (an explicit nullopt gives a button
// without text).
std::shared_ptr<ui::AlertController> createAlert(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& message, AlertHandler okAction = {});
std::shared_ptr<ui::AlertController> createAlert(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& message,
                                                 const std::optional<std::string>& buttonTitle,
                                                 AlertHandler okAction = {});
// As createAlert, titled "QK_Request_Unsuccessful".
std::shared_ptr<ui::AlertController> createErrorAlert(const std::optional<std::string>& message,
                                                      AlertHandler okAction = {});
// A default-style custom button running `okAction`, then a cancel button running `customAction`.
std::shared_ptr<ui::AlertController> createGenericAlert(const std::optional<std::string>& title,
                                                        const std::optional<std::string>& message,
                                                        const std::string& cancelActionButtonTitle,
                                                        const std::string& customActionButtonTitle,
                                                        AlertHandler okAction = {}, AlertHandler customAction = {});
// As createGenericAlert; the custom button calls `okAction` with true.
std::shared_ptr<ui::AlertController> createGenericAlertWithParam(const std::optional<std::string>& title,
                                                                 const std::optional<std::string>& message,
                                                                 const std::string& cancelActionButtonTitle,
                                                                 const std::string& customActionButtonTitle,
                                                                 std::function<void(bool)> okAction,
                                                                 AlertHandler customAction = {});
std::shared_ptr<ui::AlertController> createGenericAlertWithActions(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::vector<std::shared_ptr<ui::AlertAction>>& actions);
std::shared_ptr<ui::AlertController> createGenericActionSheetAlert(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::vector<std::shared_ptr<ui::AlertAction>>& actions);
// The forced-upgrade alert: its button opens the service's update link when that is an https address.
std::shared_ptr<ui::AlertController> createForceUpgradeActionAlert();

// Runs the handler of the button at `index` as a tap would, leaving the alert on screen. An index past the
// last button does nothing.
void tapButton(ui::AlertController& alert, std::size_t index);

// Alert operations of view controllers; each presents on the controller it is given.
void showAlert(ui::ViewController& controller, const std::optional<std::string>& title, const std::string& message = "",
               const std::optional<std::string>& buttonTitle = std::nullopt);
// Hides the loading overlay (on the next turn of the main queue), then presents the alert modally.
void showAlertController(ui::ViewController& controller, const std::shared_ptr<ui::AlertController>& alert,
                         bool animated, std::function<void()> completion = {});
void showSomethingWentWrongError(ui::ViewController& controller);
// The error's description as the title, with one cancel-style "OK" button.
void showAlert(ui::ViewController& controller, const platform::Error& error);
