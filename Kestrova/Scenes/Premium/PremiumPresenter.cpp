#include "Kestrova/Scenes/Premium/PremiumPresenter.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

void PremiumPresenter::presentLayout(bool premium, const std::string& firstName, bool supportAvailable) {
    auto screen = viewController.lock();
    if (!screen) return;
    Premium::ViewModel model;
    model.premium = premium;
    if (premium) {
        // Without a first name the greeting ends at its word: no space (or comma) is left hanging after it.
        model.greeting = localizedString("QK_Premium_Header_Hi", "Hi message.", firstName);
        while (!model.greeting.empty() && (model.greeting.back() == ' ' || model.greeting.back() == ','))
            model.greeting.pop_back();
    }
    model.supportAvailable = supportAvailable;
    screen->displayLayout(model);
}

void PremiumPresenter::presentGetStartedSheet() {
    if (auto screen = viewController.lock()) screen->displayGetStartedSheet();
}

void PremiumPresenter::presentSupportCall() {
    if (auto screen = viewController.lock()) screen->displaySupportCall();
}

void PremiumPresenter::presentWelcomeScene() {
    if (auto screen = viewController.lock()) screen->displayWelcomeScene();
}

// The service's own message when it gave one, the generic one otherwise.
void PremiumPresenter::presentUpgradeError(const platform::Error& error) {
    auto screen = viewController.lock();
    if (!screen) return;
    auto message = error.localizedDescription;
    if (message.empty()) message = localizedString("QK_SystemErrorMessage", "Something went wrong");
    screen->displayUpgradeError(message);
}
