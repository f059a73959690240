/*
 * Runs the provider sign-in for one mailbox and records the answer. setupEmailProvider picks a
 * helper from the session record, a handle method starts it, and didSignIn checks the answer,
 * stores it and reports one of three outcomes to the presenter. isSignUpFlow is read anew at each
 * stage, so choice and answer concern the same record only while that flag keeps its value.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxInteractor.h"

#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"

namespace {
// The address the flow's mailbox is connected under, when the session holds one.
std::optional<std::string> expectedAddress() {
    if (GlobalVariables::isSignUpFlow()) {
        // During sign-up a missing user ends the search; the connected mailbox is not tried
        // instead.
        if (KestrovaManager::user()) return KestrovaManager::user()->email();
        return std::nullopt;
    }
    if (KestrovaManager::connectedEmail()) return KestrovaManager::connectedEmail()->email;
    return std::nullopt;
}
}  // namespace

void SignupSyncInboxInteractor::setupEmailProvider() {
    if (GlobalVariables::isSignUpFlow()) {
        if (!KestrovaManager::user() || !KestrovaManager::user()->emailProviderModel.emailProvider) return;
        // The provider's sign-in page is light; the screen under it had set light content.
        ui::Application::shared().statusBarStyle = ui::StatusBarStyle::defaultStyle;
        emailProviderHelper =
            EmailProviderFactory::getEmailProvider(*KestrovaManager::user()->emailProviderModel.emailProvider);
        return;
    }
    if (!KestrovaManager::connectedEmail() || !KestrovaManager::connectedEmail()->emailProviderModel.emailProvider)
        return;
    emailProviderHelper =
        EmailProviderFactory::getEmailProvider(*KestrovaManager::connectedEmail()->emailProviderModel.emailProvider);
}

void SignupSyncInboxInteractor::handleOAuthEmailProviderGmail(
    const std::shared_ptr<ui::ViewController>& viewController) {
    performSignIn(viewController);
}

void SignupSyncInboxInteractor::handleOAuthEmailProviderOutlook(
    const std::shared_ptr<ui::ViewController>& viewController) {
    performSignIn(viewController);
}

void SignupSyncInboxInteractor::performSignIn(const std::shared_ptr<ui::ViewController>& viewController) {
    // The lock keeps the helper alive for the length of the call. With no helper chosen, or one
    // that has expired, the method returns and the presenter hears nothing.
    auto helper = emailProviderHelper.lock();
    if (!helper) return;
    // An answer that comes after the scene has gone finds nobody to tell and changes nothing.
    helper->performSignIn(viewController, platform::bindWeak(this, &SignupSyncInboxInteractor::didSignIn));
}

void SignupSyncInboxInteractor::didSignIn(EmailProviderModel model) {
    auto expected = expectedAddress();
    std::optional<std::string> wrongAddress;
    // The check is made for a successful answer when both addresses are known. Both are lowercased
    // first, so spellings that differ only in capitals count as the same mailbox.
    if (model.isSuccess && model.emailId && expected &&
        platform::text::lowercased(*model.emailId) != platform::text::lowercased(*expected)) {
        // Another mailbox than the one shown: its credential must never reach a scan request.
        wrongAddress = model.emailId;
        model.isSuccess = false;
        model.serverAuthCode.reset();
        model.refreshToken.reset();
        model.password.reset();
        model.errorMessage = localizedString("QK_Signup_Sync_Wrong_Mailbox_Message", "", *expected, *wrongAddress);
        if (auto helper = emailProviderHelper.lock()) helper->performSignOut();
    }
    // Stored before the presenter is told, because the screen reads emailId back from this record
    // on success. The assignment replaces the whole model, including the provider that the next
    // setupEmailProvider looks at.
    if (GlobalVariables::isSignUpFlow()) {
        if (KestrovaManager::user()) KestrovaManager::user()->emailProviderModel = model;
    } else if (KestrovaManager::connectedEmail()) {
        KestrovaManager::connectedEmail()->emailProviderModel = model;
    }
    if (!presenter) return;
    // Must be tested first: a refused mailbox has isSuccess false by now and would otherwise be
    // reported as an ordinary failure, which leads to the explanation screen instead of the alert.
    if (wrongAddress) {
        presenter->presentOAuthWrongMailbox(*expected, *wrongAddress);
    } else if (model.isSuccess) {
        presenter->presentOAuthLoginSuccess();
    } else {
        presenter->presentOAuthFailed(model.errorMessage.value_or(""));
    }
}
