#pragma once
// The connected mailboxes screen's decisions. It drives the inbox scan of a mailbox the user has just
// connected: the mailbox's credential goes to the data service, the scan's status is asked at once and then
// every 10 seconds while it runs, and when it ends its discovered accounts are fetched and stored, the mailbox's
// sign-in recorded in the keychain and the outcome presented. Each scan runs on a road of its own, with its own
// scan id and its own count of status requests (at most 90, a reply without a readable status counted too),
// so several mailboxes can scan at once without shortening or redirecting one another; a road stops when its
// mailbox has left the list in scanning (sign-out empties it). The interactor also loads the mailbox list,
// removes a mailbox and signs a mailbox in again, accepting only the address it asked for. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailWorker.h"
#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/AccountDiscoveryProgressWorker.h"
#include "Kestrova/Core/Workers/OAuthWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

namespace ui {
class ViewController;
}

class ConnectedEmailBusinessLogic {
public:
    virtual ~ConnectedEmailBusinessLogic() = default;
    virtual void beginScan(const std::string& accountAdded) = 0;
    virtual void getConnectedEmails() = 0;
    // The raw name of a provider; a text that names none keeps the handler chosen before.
    virtual void setupEmailProvider(const std::string& provider) = 0;
    // Signs `email` in again over the screen; nothing without a handler.
    virtual void handleReconnect(std::shared_ptr<ui::ViewController> screen, const std::string& email) = 0;
    virtual void removeSelectedEmail(const std::string& email) = 0;
};

class ConnectedEmailDataStore {
public:
    virtual ~ConnectedEmailDataStore() = default;
};

class ConnectedEmailPresentationLogic {
public:
    virtual ~ConnectedEmailPresentationLogic() = default;
    virtual void presentNewAccountResults() = 0;
    virtual void presentError(const std::optional<std::string>& message) = 0;
    virtual void presentConnectedEmails() = 0;
    virtual void presentConnectedEmailsError() = 0;
    virtual void presentConnectedEmailFails(const platform::Error& error, const std::string& selectedEmail) = 0;
    virtual void presentRemoveAccountCompleted() = 0;
    // A reconnect signed the asked-for mailbox in: its scan is due.
    virtual void presentReconnectSignedIn() = 0;
    // A reconnect signed another mailbox in than the one asked for; nothing was kept.
    virtual void presentReconnectWrongMailbox(const std::string& expected, const std::string& signedIn) = 0;
};

class ConnectedEmailInteractor : public platform::Object,
                                 public ConnectedEmailBusinessLogic,
                                 public ConnectedEmailDataStore,
                                 public ConnectedEmailWorkerDelegate {
public:
    // One scan: the address it is for (kept here and in the list in scanning, never sent), the scan id the
    // ingest reply named, and the status requests sent so far.
    struct ScanRoad {
        std::string account;
        std::optional<std::string> scanId;
        int statusRequests = 0;
    };

    static constexpr int maxRetryLimit = 90;

    std::shared_ptr<ConnectedEmailPresentationLogic> presenter;
    std::shared_ptr<EmailProviderGenericInterface> emailProviderHelper;

    void beginScan(const std::string& accountAdded) override;
    void getConnectedEmails() override;
    void setupEmailProvider(const std::string& provider) override;
    void handleReconnect(std::shared_ptr<ui::ViewController> screen, const std::string& email) override;
    void removeSelectedEmail(const std::string& email) override;

    // The steps of a scan road.
    virtual void scanIdRetrievalRequestSuccess(const ScanIdRetrievalResponseModel& response,
                                               const std::shared_ptr<ScanRoad>& road);
    virtual void accountDiscoveryInProgressSuccess(const AccountDiscoveryProgressResponseModel& response,
                                                   const std::shared_ptr<ScanRoad>& road);
    virtual void accountDiscoveryComplete(const AccountDiscoveryResponseModel& response);
    virtual void retryRequestStatus(const std::shared_ptr<ScanRoad>& road);
    virtual void saveEmailProviderDetailsToKeyChain();
    void callSiteCatalystForNewEmailSynced();

    // The worker's reports.
    void passConnectedEmails() override;
    void passError(const std::string& message) override;
    void detachConnectedEmailFails(const platform::Error& error, const std::string& email) override;
    void detachConnectedEmailSuccess() override;

    // The worker removals go through; made on first use, or put in first by a test.
    std::shared_ptr<ConnectedEmailWorker> worker();
    void setWorker(std::shared_ptr<ConnectedEmailWorker> worker);

protected:
    ConnectedEmailInteractor() = default;
    friend class platform::Factory;

private:
    void requestStatus(const std::shared_ptr<ScanRoad>& road);
    void endRoad(const std::shared_ptr<ScanRoad>& road, const std::optional<std::string>& message);
    void reconnectSignedIn(const std::string& email, EmailProviderModel model);

    std::shared_ptr<ConnectedEmailWorker> worker_;
    OAuthWorker oAuthWorker_;
    AccountDiscoveryProgressWorker accountDiscoveryProgressWorker_;
    AccountDiscoveryCompletedWorker accountDiscoveryCompletedWorker_;
    UserKeychainStorageWorker userKeychainWorker_;
};
