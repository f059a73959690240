/*
 * Passes each outcome on through a weak pointer, so an answer that comes after the screen is gone
 * is dropped.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNamePresenter.h"

void SignUpFullNamePresenter::presentEmailScene() {
    if (auto screen = viewController.lock()) screen->displayEmailScene();
}

void SignUpFullNamePresenter::presentErrorMessage(const std::optional<platform::Error>& error) {
    if (auto screen = viewController.lock()) screen->displayErrorMessage(error);
}
