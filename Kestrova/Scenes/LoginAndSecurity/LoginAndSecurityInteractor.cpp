/*
 * Carries a name save from the screen to the worker and decides what the reply means. The two
 * names sent are bound into the reply handler, which compares them with the shared user record,
 * updates that record, picks the toast and then calls the presenter. The record has to be written
 * before the presenter is told, because the screen redraws its names from it.
 */
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityInteractor.h"

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityPresenter.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/BindWeak.h"

namespace {
void reportPage(const std::string& path) {
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + path, SiteCatalystTaggingHelper::ContextData{});
}

// Also true when there is no user or no stored name, so a name set for the first time counts as
// changed. The match is exact: "Ann" and "ann" differ.
bool differs(const std::optional<User>& user, std::optional<std::string> User::*name, const std::string& sent) {
    return !user || !((*user).*name) || *((*user).*name) != sent;
}
}  // namespace

std::shared_ptr<LoginAndSecurityWorker> LoginAndSecurityInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<LoginAndSecurityWorker>();
    return worker_;
}

void LoginAndSecurityInteractor::updateUserMetadata(const std::string& firstName, const std::string& lastName) {
    worker()->updateUserMetadata(
        firstName, lastName, platform::bindWeak(this, &LoginAndSecurityInteractor::handleReply, firstName, lastName));
}

void LoginAndSecurityInteractor::handleReply(const std::string& firstName, const std::string& lastName,
                                             const std::optional<std::string>& result,
                                             const std::optional<platform::Error>& error) {
    if (!presenter) return;
    // Tested before the missing result, since the worker passes errors on without a result and
    // this one would otherwise get the general failure message.
    if (error && error->code == static_cast<int>(MessagingError::noInternetConnectivity)) {
        presenter->presentNoInternetError(error->localizedDescription);
        return;
    }
    if (!result) {
        presenter->presentUserMetadataFailure();
        return;
    }
    auto& user = KestrovaManager::user();
    // Both flags are taken before either name is written. With Ann Lee on record and Ann Ray sent
    // they are false and true, so just the last name is stored.
    bool firstChanged = differs(user, &User::firstname, firstName);
    bool lastChanged = differs(user, &User::lastname, lastName);
    if (firstChanged && lastChanged) {
        if (user) {
            user->firstname = firstName;
            user->lastname = lastName;
        }
        InAppNotification::show(InAppNotification::NotificationType::isFirstAndLastNameChangedSuccess);
    } else if (firstChanged) {
        if (user) user->firstname = firstName;
        InAppNotification::show(InAppNotification::NotificationType::isNameChangedSuccess);
        reportPage("/Settings/Profile&Login/FirstNameChanged");
    } else if (lastChanged) {
        if (user) user->lastname = lastName;
        InAppNotification::show(InAppNotification::NotificationType::isLastNameChangedSuccess);
        reportPage("/Settings/Profile&Login/LastNameChanged");
    }
    // Reached without a toast when neither name differs.
    presenter->presentUserMetadataUpdateSuccess();
}
