/*
 * Runs a mailbox sign-in from provider choice to stored result. setupEmailProvider must run first,
 * since both handle methods end in signIn, which does nothing without a live helper. The result
 * comes back to signedIn, which stores it in the session before telling the presenter.
 */
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailInteractor.h"

#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/BindWeak.h"

void ConnectedEmailAddNewEmailInteractor::setupEmailProvider() {
    if (!KestrovaManager::connectedEmail()) return;
    auto provider = KestrovaManager::connectedEmail()->emailProviderModel.emailProvider;
    if (!provider) return;
    emailProviderHelper = EmailProviderFactory::getEmailProvider(*provider);
}

void ConnectedEmailAddNewEmailInteractor::handleOAuthEmailProviderGmail(std::shared_ptr<ui::ViewController> screen) {
    signIn(std::move(screen));
}

void ConnectedEmailAddNewEmailInteractor::handleOAuthEmailProviderOutlook(std::shared_ptr<ui::ViewController> screen) {
    signIn(std::move(screen));
}

void ConnectedEmailAddNewEmailInteractor::signIn(std::shared_ptr<ui::ViewController> screen) {
    auto helper = emailProviderHelper.lock();
    if (!helper) return;
    helper->performSignIn(std::move(screen), platform::bindWeak(this, &ConnectedEmailAddNewEmailInteractor::signedIn));
}

void ConnectedEmailAddNewEmailInteractor::signedIn(EmailProviderModel model) {
    // Both values are copied out here because the model is moved into the session below, after
    // which its fields can no longer be relied on.
    bool succeeded = model.isSuccess;
    auto message = model.errorMessage.value_or("");
    // If the chosen user or mailbox is absent, the result is not stored, but the presenter still
    // hears the outcome.
    if (GlobalVariables::isSignUpFlow()) {
        if (KestrovaManager::user()) KestrovaManager::user()->emailProviderModel = std::move(model);
    } else if (KestrovaManager::connectedEmail()) {
        KestrovaManager::connectedEmail()->emailProviderModel = std::move(model);
    }
    if (!presenter) return;
    if (succeeded) presenter->presentOAuthLoginSuccess();
    else presenter->presentOAuthFailed(message);
}
