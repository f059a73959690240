#pragma once
// The add-new-mailbox screen's decisions: the sign-in handler for the provider the user picked (Google, or
// Microsoft for Outlook, Hotmail and Live), the sign-in itself over the screen, and the whole sign-in result
// kept in the session (the mailbox being added, or the user's own mailbox while signing up) for the scan the
// connected mailboxes screen starts. The scene calls no service. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

namespace ui {
class ViewController;
}

class ConnectedEmailAddNewEmailBusinessLogic {
public:
    virtual ~ConnectedEmailAddNewEmailBusinessLogic() = default;
    virtual void handleOAuthEmailProviderGmail(std::shared_ptr<ui::ViewController> screen) = 0;
    virtual void handleOAuthEmailProviderOutlook(std::shared_ptr<ui::ViewController> screen) = 0;
    // Picks the handler for the provider of the session's mailbox being added; none keeps the earlier one.
    virtual void setupEmailProvider() = 0;
};

class ConnectedEmailAddNewEmailDataStore {
public:
    virtual ~ConnectedEmailAddNewEmailDataStore() = default;
};

class ConnectedEmailAddNewEmailPresentationLogic {
public:
    virtual ~ConnectedEmailAddNewEmailPresentationLogic() = default;
    virtual void presentOAuthLoginSuccess() = 0;
    virtual void presentOAuthFailed(const std::string& message) = 0;
};

class ConnectedEmailAddNewEmailInteractor : public platform::Object,
                                            public ConnectedEmailAddNewEmailBusinessLogic,
                                            public ConnectedEmailAddNewEmailDataStore {
public:
    std::shared_ptr<ConnectedEmailAddNewEmailPresentationLogic> presenter;
    // The process-wide handler chosen last. Held weakly: the Google handler keeps the screen of its latest
    // sign-in, and the screen keeps this interactor.
    std::weak_ptr<EmailProviderGenericInterface> emailProviderHelper;

    void handleOAuthEmailProviderGmail(std::shared_ptr<ui::ViewController> screen) override;
    void handleOAuthEmailProviderOutlook(std::shared_ptr<ui::ViewController> screen) override;
    void setupEmailProvider() override;

protected:
    ConnectedEmailAddNewEmailInteractor() = default;
    friend class platform::Factory;

private:
    void signIn(std::shared_ptr<ui::ViewController> screen);
    void signedIn(EmailProviderModel model);
};
