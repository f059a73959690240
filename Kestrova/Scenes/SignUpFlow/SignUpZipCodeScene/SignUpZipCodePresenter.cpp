/*
 * Each call locks the weak reference for its own duration, so the screen cannot be destroyed
 * halfway through a display call, and an outcome that arrives after the screen has gone is
 * dropped.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodePresenter.h"

void SignUpZipCodePresenter::presentZipCodeError() {
    if (auto screen = viewController.lock()) screen->displayZipCodeError();
}

void SignUpZipCodePresenter::presentZipCodeisValid() {
    if (auto screen = viewController.lock()) screen->displayValidZip();
}

void SignUpZipCodePresenter::presentValidationSuccess() {
    if (auto screen = viewController.lock()) screen->displayValidationSuccess();
}

void SignUpZipCodePresenter::presentNoInternetError(const std::string& errorMessage) {
    if (auto screen = viewController.lock()) screen->displayNoInternetError(errorMessage);
}
