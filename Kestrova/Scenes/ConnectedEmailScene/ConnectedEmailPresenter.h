#pragma once
// Hands the connected mailboxes interactor's outcomes to the screen while it still exists: a scan or list
// outcome first switches the idle sign-out back on (it was off while the scan ran), and a change of the
// discovered accounts (a finished scan, a removal) refreshes the activity tab's breach marker, whether or not
// the screen is still there. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailInteractor.h"

class ConnectedEmailDisplayLogic {
public:
    virtual ~ConnectedEmailDisplayLogic() = default;
    virtual void displayNewEmailAdded() = 0;
    virtual void displayResponseError(const std::string& message) = 0;
    virtual void displayConnectedEmails() = 0;
    virtual void displayConnectedEmailsError() = 0;
    virtual void displayError(const std::optional<std::string>& message, const std::string& email) = 0;
    virtual void displayRemoveAccountCompleted() = 0;
    virtual void displayReconnectSignedIn() = 0;
    virtual void displayReconnectWrongMailbox(const std::string& message) = 0;
};

class ConnectedEmailPresenter : public ConnectedEmailPresentationLogic {
public:
    std::weak_ptr<ConnectedEmailDisplayLogic> viewController;

    void presentNewAccountResults() override;
    void presentError(const std::optional<std::string>& message) override;
    void presentConnectedEmails() override;
    void presentConnectedEmailsError() override;
    void presentConnectedEmailFails(const platform::Error& error, const std::string& selectedEmail) override;
    void presentRemoveAccountCompleted() override;
    void presentReconnectSignedIn() override;
    void presentReconnectWrongMailbox(const std::string& expected, const std::string& signedIn) override;

private:
    static void refreshActivityTabIcon();
};
