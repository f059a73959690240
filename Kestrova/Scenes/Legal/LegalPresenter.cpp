/*
 * Passes the outcome to the screen through a weak pointer, so a result that arrives after the
 * screen is gone is dropped.
 */
#include "Kestrova/Scenes/Legal/LegalPresenter.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

void LegalPresenter::presentLegal(const ui::AttributedString& description) {
    if (auto screen = viewController.lock()) screen->displayLegal(description);
}

void LegalPresenter::presentError(const std::string&) {
    if (auto screen = viewController.lock())
        screen->displayLoadLegalFailed(localizedString("QK_SystemErrorMessage", "Legal Error"));
}
