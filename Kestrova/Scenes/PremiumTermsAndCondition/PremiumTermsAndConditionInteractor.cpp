/*
 * Starts the terms download through the worker and receives its outcome as the worker's delegate,
 * passing a text or an error message on to the presenter.
 */
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionInteractor.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

// Domain Net, code -5 and description Lost give: Error Domain=Net Code=-5 "Lost".
std::string debugDescription(const platform::Error& error) {
    return "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"" + error.localizedDescription +
           "\"";
}

void PremiumTermsAndConditionInteractor::getPrivacyPolicy() {
    // Set before the request so that the answer has a receiver. The pointer is weak because the
    // interactor owns the worker, and a strong one back would keep both alive for ever. It
    // requires that a shared_ptr owns the interactor; otherwise it is empty.
    legalWorker->delegate = weak_from_this();
    auto list = AccountManager::sharedInstance().currentLegalPolicesResponseModel();
    if (!list || !list->premiumTermsAndConditionsModel) return;
    const auto& address = list->premiumTermsAndConditionsModel->urlValue();
    if (!address) return;
    legalWorker->getDataFromRTFHyperlinks(*address);
}

void PremiumTermsAndConditionInteractor::screenAppeared() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/Premium/TermsAndConditions", SiteCatalystTaggingHelper::ContextData{});
}

void PremiumTermsAndConditionInteractor::legalPoliciesRetrieved(
    int statusCode, const std::optional<ui::AttributedString>& description) {
    if (!presenter) return;
    if (statusCode != 200) {
        presenter->presentError("");
        return;
    }
    if (description) presenter->presentLegal(*description);
}

void PremiumTermsAndConditionInteractor::legalPoliciesError(const std::optional<platform::Error>& error) {
    if (presenter && error) presenter->presentError(debugDescription(*error));
}
