#include "Kestrova/Scenes/Legal/LegalInteractor.h"

#include "Kestrova/Scenes/Legal/LegalPresenter.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

namespace {
// The download address of the document titled `title`; nullopt for a title that names none or a document the
// stored list gives no address for.
std::optional<std::string> addressFor(const std::string& title, bool& titleMatched) {
    auto list = AccountManager::sharedInstance().currentLegalPolicesResponseModel();
    titleMatched = true;
    auto urlOf = [](const auto& entry) { return entry ? entry->urlValue() : std::optional<std::string>(); };
    if (title == localizedString("QK_Setting_Other_Section_T&C_Item", "T&C's"))
        return list ? urlOf(list->termsAndConditionsModel) : std::nullopt;
    if (title == localizedString("QK_Setting_Other_Section_PrivacyPolicy_Item", "Privacy Policy"))
        return list ? urlOf(list->privacyPolicyModel) : std::nullopt;
    if (title == localizedString("QK_Setting_Other_Section_OpenSource_Item", "Open Source"))
        return list ? urlOf(list->openSourceModel) : std::nullopt;
    titleMatched = false;
    return std::nullopt;
}
}  // namespace

void LegalInteractor::loadLegals(const std::string& title) {
    worker->delegate = platform::weakSelf(static_cast<LegalInteractor*>(this));
    bool titleMatched = false;
    auto address = addressFor(title, titleMatched);
    if (address) {
        worker->getDataFromRTFHyperlinks(*address);
        return;
    }
    // Without a list or an address the user would face an empty page: they are told, as for an unknown title.
    if (presenter) presenter->presentError("");
}

void LegalInteractor::legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) {
    if (!presenter) return;
    if (statusCode != 200) return presenter->presentError("");
    if (description) presenter->presentLegal(*description);
}

void LegalInteractor::legalPoliciesError(const std::optional<platform::Error>& error) {
    if (presenter) presenter->presentError(error ? error->localizedDescription : std::string());
}
