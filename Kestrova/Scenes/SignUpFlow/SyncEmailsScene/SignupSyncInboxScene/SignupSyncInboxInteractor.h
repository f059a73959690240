#pragma once
// The sign-in of the mailbox the allow-inbox-sync screen shows. In the first-mailbox flow (GlobalVariables::
// isSignUpFlow set) the mailbox is the session user's own, otherwise the one being added
// (KestrovaManager::connectedEmail()). The provider's answer is kept whole in that session record, where the scan
// request later reads the credential; nothing is sent to the data service here. A sign-in that produced another
// address than the one asked for is refused: its credential is dropped and the screen is told which address it
// must sign in with. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxPresenter.h"
#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignupSyncInboxBusinessLogic {
public:
    virtual ~SignupSyncInboxBusinessLogic() = default;
    // Sign in over `viewController` with the handler setupEmailProvider() chose; nothing without one.
    virtual void handleOAuthEmailProviderGmail(const std::shared_ptr<ui::ViewController>& viewController) = 0;
    virtual void handleOAuthEmailProviderOutlook(const std::shared_ptr<ui::ViewController>& viewController) = 0;
    // Chooses the sign-in handler for the provider of the flow's mailbox; unchanged without a mailbox or provider.
    virtual void setupEmailProvider() = 0;
};

class SignupSyncInboxInteractor : public platform::Object, public SignupSyncInboxBusinessLogic {
public:
    std::shared_ptr<SignupSyncInboxPresentationLogic> presenter;
    // The process-wide handler chosen last. Held weakly: the handler keeps the screen of its latest sign-in,
    // and the screen keeps this interactor.
    std::weak_ptr<EmailProviderGenericInterface> emailProviderHelper;

    void handleOAuthEmailProviderGmail(const std::shared_ptr<ui::ViewController>& viewController) override;
    void handleOAuthEmailProviderOutlook(const std::shared_ptr<ui::ViewController>& viewController) override;
    void setupEmailProvider() override;

protected:
    SignupSyncInboxInteractor() = default;
    friend class platform::Factory;

private:
    void performSignIn(const std::shared_ptr<ui::ViewController>& viewController);
    void didSignIn(EmailProviderModel model);
};
