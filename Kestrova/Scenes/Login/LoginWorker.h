#pragma once
// The one place where the app logs a user in against the identity service (by password or by the stored
// refresh token), renews the access token, ends the local session and, after a login, asks whether the user has
// connected mailboxes. Used by the login chain and by every flow that signs the user out. It keeps no login state
// between calls; the tokens are stored by the messaging layer. Every operation that answers does so through its
// completion, on the main queue. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class EmailAccountsWorker;

class LoginWorker : public platform::Object {
public:
    using Completion = std::function<void(std::optional<platform::Error>)>;
    using TermsCompletion = std::function<void(bool, std::optional<platform::Error>)>;
    // Whether the user has at least one connected mailbox; an error instead when the list could not be had.
    using ConnectedEmailsCompletion = std::function<void(bool found, std::optional<platform::Error>)>;

    static std::shared_ptr<LoginWorker> create();

    // The worker that lists the mailboxes, made on first use.
    std::shared_ptr<EmailAccountsWorker> emailAccountsWorker();

    // The scope is decided by the user's biometric-login switch, whatever the caller passes: a refresh token is
    // only asked for when biometric login can use it.
    virtual void validateAuth0Login(const std::string& username, const std::string& password, LoginRequest::Scope scope,
                                    Completion closure);
    virtual void validateAuth0LoginWithRefreshToken(const std::string& refreshToken, Completion closure);
    virtual void renewRefreshToken(Completion closure);
    // Ends the local session; the refresh token, the biometric and logged-in user names and remember-me stay.
    virtual void signOutAuth0();
    virtual void getConnectedEmails(ConnectedEmailsCompletion closure);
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
