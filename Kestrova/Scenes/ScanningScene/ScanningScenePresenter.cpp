/*
 * Turns step numbers and outcomes into display calls on the screen. Both progress entry points go
 * through one private method that differs only in the text it picks for the third step. The screen
 * is locked afresh from the weak pointer on each call, so once it is gone the calls do nothing.
 */
#include "Kestrova/Scenes/ScanningScene/ScanningScenePresenter.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

void ScanningScenePresenter::presentLastLoaderAndGoHome() {
    if (auto screen = viewController.lock()) screen->displayLastLoaderAndGoHome();
}

void ScanningScenePresenter::presentError(const std::optional<std::string>& message) {
    auto screen = viewController.lock();
    if (!screen) return;
    // Only an absent message gets the localized fallback; an empty string that is present is
    // passed on as it is.
    screen->displayResponseError(message ? *message : localizedString("QK_SystemErrorMessage", "Error"));
}

void ScanningScenePresenter::presentNextScanningText(int step) { present(step, false); }

void ScanningScenePresenter::presentNextScanningTextLongRunning(int step) { present(step, true); }

void ScanningScenePresenter::presentScanFailedErrorAlert() {
    if (auto screen = viewController.lock()) screen->displayScanFailedErrorAlert();
}

void ScanningScenePresenter::present(int step, bool longRunning) {
    std::string text;
    switch (step) {
    case static_cast<int>(SceneCounter::one):
        text = localizedString("QK_ScanningScene_HeaderLabel_Display2", "Second header text");
        break;
    case static_cast<int>(SceneCounter::two):
        text = localizedString("QK_ScanningScene_HeaderLabel_Display3", "Third header text");
        break;
    case static_cast<int>(SceneCounter::three):
        // The long-running flag matters in this case alone: steps 1 and 2 read the same with
        // either entry point.
        text = longRunning ? localizedString("QK_ScanningScene_HeaderLabel_Display5", "Sync in progress header")
                           : localizedString("QK_ScanningScene_HeaderLabel_Display4", "Final header text");
        break;
    default:
        // The driver's fourth step starts polling and changes nothing on screen.
        return;
    }
    // The step goes along with the text because the screen chooses its image from it.
    if (auto screen = viewController.lock()) screen->displayNextScanningText(text, step);
}
