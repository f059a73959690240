#pragma once
// The service work of the connected mailboxes screen: loading the list of connected mailboxes (keeping the
// latest scan time and announcing every mailbox that came back without discovered accounts, so the connection
// error alert can show), and removing a mailbox, after which the discovered accounts are fetched again and the
// account store brought up to date. Outcomes go to the delegate; each pending request keeps the worker alive.
// Addresses are compared as written. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"
#include "Kestrova/Core/Workers/DetachEmailAccountWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class ConnectedEmailWorkerDelegate {
public:
    virtual ~ConnectedEmailWorkerDelegate() = default;
    // The connected mailboxes are in the account store.
    virtual void passConnectedEmails() = 0;
    virtual void passError(const std::string& message) = 0;
    virtual void detachConnectedEmailFails(const platform::Error& error, const std::string& email) = 0;
    // The mailbox is gone and the account store is up to date.
    virtual void detachConnectedEmailSuccess() = 0;
};

class ConnectedEmailWorker : public platform::Object {
public:
    static std::shared_ptr<ConnectedEmailWorker> create();

    std::weak_ptr<ConnectedEmailWorkerDelegate> delegate;

    void getConnectedEmails();
    void remove(const std::string& connectedEmail);

    // The steps of a removal.
    void resultOfDetachConnectedEmail(const DetachEmailAccountResponseModel& response, const std::string& email);
    void startAccountDiscovery(const std::string& removeConnectedEmail);
    void completedUpdatingUserAccounts(const std::string& removeConnectedEmail);
    // The detach request for the first connected record of the address that has an id; without one the
    // request carries no id.
    static DetachEmailAccountRequestModel getDeletedAccountModel(const std::string& email);

protected:
    ConnectedEmailWorker() = default;
    friend class platform::Factory;

private:
    EmailAccountsWorker& emailAccountsWorker();
    DetachEmailAccountWorker& deleteEmailWorker();
    AccountDiscoveryCompletedWorker& accountDiscoveryCompletedWorker();

    std::optional<EmailAccountsWorker> emailAccountsWorker_;
    std::optional<DetachEmailAccountWorker> deleteEmailWorker_;
    std::optional<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker_;
};
