/*
 * Answers the premium screen's events by reading the account store, reporting to analytics and
 * telling the presenter what to show. The premium flag is asked for anew in each method and never
 * kept here, so the store stays the single source for layout, tracking and the main button. The
 * upgrade runs through the store too: the request fields are written into its model, the worker
 * sends that model, and an accepted reply sets the flag.
 */
#include "Kestrova/Scenes/Premium/PremiumInteractor.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/UpdateUserWorker.h"
#include "Platform/Core/BindWeak.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Reference = SiteCatalystTaggingHelper::PageReference;
}  // namespace

PremiumInteractor::PremiumInteractor()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Premium"),
      scPremiumPageName(std::string(APP_HEADER) + "/Premium/Home") {}

std::shared_ptr<UpdateUserWorker> PremiumInteractor::updateUserWorker() {
    // Clearing the worker through the setter is harmless: the next use makes a new one.
    if (!updateUserWorker_) updateUserWorker_ = std::make_shared<UpdateUserWorker>();
    return updateUserWorker_;
}

void PremiumInteractor::prepareLayout() {
    if (!presenter) return;
    const auto& user = KestrovaManager::user();
    // A missing user and a user without a first name both become an empty string, which the
    // presenter's greeting copes with.
    std::string firstName = user && user->firstname ? *user->firstname : "";
    bool premium = AccountManager::sharedInstance().isPremiumUser();
    // The support hours are consulted for members only; a free user gets false at any time of day.
    presenter->presentLayout(premium, firstName, premium && isSupportAvailable());
}

void PremiumInteractor::screenAppeared() {
    // A member's appearance sends two page views, the member page first and then the general one;
    // a free user's sends only the general one.
    if (AccountManager::sharedInstance().isPremiumUser())
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, scPremiumPageName,
                                                    SiteCatalystTaggingHelper::ContextData{});
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void PremiumInteractor::trackAction(const std::string& page, const std::string& label) {
    // The label travels twice, as the action's name and as prop13, with the page it happened on in
    // prop12.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, label,
                                                {{"prop12", page}, {"prop13", label}});
}

void PremiumInteractor::mainButtonTapped() {
    // Decided by the flag at the moment of the tap, not by the layout last drawn.
    if (AccountManager::sharedInstance().isPremiumUser()) {
        trackAction(scPremiumPageName, toString(Reference::loadCall));
        if (presenter) presenter->presentSupportCall();
        return;
    }
    // One tap reports two actions: the button itself, then the sheet it brings up.
    trackAction(siteCatalystPageName, toString(Reference::startFreeTrial));
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData,
                                                siteCatalystPageName + "/Overlay/WantToGetStarted",
                                                SiteCatalystTaggingHelper::ContextData{});
    if (presenter) presenter->presentGetStartedSheet();
}

void PremiumInteractor::startTrialAccepted() {
    // Only starts the request, so the action below is reported whether or not the service accepts,
    // and a failure may arrive when the welcome pages are already open.
    upgradeUserToPremium();
    if (presenter) presenter->presentWelcomeScene();
    trackAction(siteCatalystPageName + "/Overlay/StartFreeTrial", toString(Reference::startFreeTrialOverlay));
}

void PremiumInteractor::detailsTapped() { trackAction(siteCatalystPageName, toString(Reference::showDetails)); }

void PremiumInteractor::termsTapped() { trackAction(siteCatalystPageName, toString(Reference::termsApply)); }

void PremiumInteractor::updateRequestParameters() {
    auto& store = AccountManager::sharedInstance();
    // This is a copy: the three constants reach the store only through the set at the end, and the
    // model's other fields go back as they were.
    auto model = store.updateUserModel();
    model.action = UPDATE_USER_REQUEST_ACTION;
    model.providerCode = UPDATE_USER_REQUEST_PROVIDER_CODE;
    model.serviceTypeId = UPDATE_USER_REQUEST_SERVICE_TYPE_ID;
    store.setUpdateUserModel(model);
}

void PremiumInteractor::upgradeUserToPremium() {
    // Has to come first, as the model sent below is read back from the store.
    updateRequestParameters();
    // The reply may come after the tab is gone; the flag is the store's, so it is set all the same.
    auto presenterRef = std::weak_ptr<PremiumPresentationLogic>(presenter);
    updateUserWorker()->postUpdateUser(AccountManager::sharedInstance().updateUserModel(),
                                       [presenterRef](std::optional<platform::Error> error) {
                                           if (!error) {
                                               // Success is not announced to the presenter; the
                                               // screen shows the member layout when prepareLayout
                                               // next runs.
                                               AccountManager::sharedInstance().setIsPremiumUser(true);
                                               return;
                                           }
                                           // The flag stays as it was after a failure, and the
                                           // message is dropped if the presenter is gone.
                                           if (auto presenter = presenterRef.lock())
                                               presenter->presentUpgradeError(*error);
                                       });
}
