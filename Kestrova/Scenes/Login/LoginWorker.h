#pragma once
// The one place where the app logs a user in against the identity service (by password or by the stored
// refresh token), renews the access token, ends the local session and, after a login, asks whether the user has
// connected mailboxes. Used by the login chain and by every flow that signs the user out. It keeps no login state
// between calls; the tokens are stored by the messaging layer. Callbacks run on the main queue. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Shared/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class EmailAccountsWorker;

// Told whether the user who has just logged in has connected mailboxes, or that the list could not be had. Every
// call defaults to nothing.
class LoginWorkerDelegate {
public:
    virtual ~LoginWorkerDelegate() = default;
    virtual void noEmailAccountsFound() {}
    virtual void emailAccountsFound() {}
    virtual void connectedEmailsFailed(const platform::Error&) {}
};

class LoginWorker : public platform::Object {
public:
    using Completion = std::function<void(std::optional<platform::Error>)>;
    using TermsCompletion = std::function<void(bool, std::optional<platform::Error>)>;

    static std::shared_ptr<LoginWorker> create();

    // Receives the outcome of getConnectedEmails(); held weakly.
    std::weak_ptr<LoginWorkerDelegate> delegate;

    // The worker that lists the mailboxes, made on first use.
    std::shared_ptr<EmailAccountsWorker> emailAccountsWorker();

    // The scope is decided by the user's biometric-login switch, whatever the caller passes: a refresh token is
    // only asked for when biometric login can use it.
    virtual void validateAuth0Login(const std::string& username, const std::string& password,
                                    LoginRequest::Scope scope, Completion closure);
    virtual void validateAuth0LoginWithRefreshToken(const std::string& refreshToken, Completion closure);
    virtual void renewRefreshToken(Completion closure);
    // Ends the local session; the refresh token, the biometric and logged-in user names and remember-me stay.
    virtual void signOutAuth0();
    virtual void getConnectedEmails();
    // Stores the legal-document list in the account store; a reply that cannot be used still counts as success.
    virtual void getTermsAndConditionsVersion(TermsCompletion closure);

    // Seconds after a password login before the logged-in user name is stored.
    static constexpr double loggedInUsernameStoreDelay = 1.0;

protected:
    LoginWorker() = default;
    friend class platform::Factory;

private:
    std::shared_ptr<EmailAccountsWorker> emailAccountsWorker_;
};
