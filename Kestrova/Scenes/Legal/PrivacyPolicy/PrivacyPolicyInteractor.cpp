/*
 * Looks up the policy's address in the account store, hands it to the legal worker and turns the
 * worker's delegate callbacks into presenter calls.
 */
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyInteractor.h"

#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyPresenter.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

void PrivacyPolicyInteractor::getPrivacyPolicy() {
    // Set before the request so that the reply finds its receiver. This object owns the worker, so
    // the worker is handed a weak reference back; a strong one could keep both alive.
    worker->delegate = platform::weakSelf(static_cast<PrivacyPolicyInteractor*>(this));
    auto list = AccountManager::sharedInstance().currentLegalPolicesResponseModel();
    if (list && list->privacyPolicyModel && list->privacyPolicyModel->urlValue()) {
        worker->getDataFromRTFHyperlinks(*list->privacyPolicyModel->urlValue());
    } else if (presenter) {
        presenter->presentError("");
    }
}

void PrivacyPolicyInteractor::legalPoliciesRetrieved(int statusCode,
                                                     const std::optional<ui::AttributedString>& description) {
    if (!presenter) return;
    if (statusCode != 200) return presenter->presentError("");
    if (description) presenter->presentPrivacyPolicy(*description);
}

// The user reads what went wrong in words, never the error's internals.
void PrivacyPolicyInteractor::legalPoliciesError(const std::optional<platform::Error>& error) {
    if (presenter) presenter->presentError(error ? error->localizedDescription : std::string());
}
