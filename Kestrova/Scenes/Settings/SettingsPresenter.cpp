/*
 * Each call locks the weak screen reference first, which keeps the screen alive until the call
 * returns; if the screen is already gone, the outcome is dropped without a report.
 */
#include "Kestrova/Scenes/Settings/SettingsPresenter.h"

void SettingsPresenter::presentLoginAndSecurityScene() {
    if (auto screen = viewController.lock()) screen->displayLoginScreen();
}

void SettingsPresenter::presentSignOutAlert() {
    if (auto screen = viewController.lock()) screen->displaySignOutAlert();
}

void SettingsPresenter::presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) {
    if (auto screen = viewController.lock()) screen->displayMailViewController(mailVC);
}

void SettingsPresenter::presentMailViewController(const platform::Error& error) {
    if (auto screen = viewController.lock()) screen->displayMailViewController(error);
}
