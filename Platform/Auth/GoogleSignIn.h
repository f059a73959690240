#pragma once
// The process-wide Google account sign-in: the native-app authorization-code flow of OAuth2Client against
// Google's endpoints, asking for the app's scopes plus the user's address, and for a server authorization code
// issued to the data service's client (the "audience" of the request). The token reply carries that code
// ("server_code") and the identity token whose "email" claim gives the address; the app never redeems the
// server code itself. The identity token comes straight from the token endpoint, so its audience is checked
// and its signature is not.
//
// Configured before each sign-in; every completion runs on the main queue. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Auth/OAuth2Client.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"

namespace platform {

struct PLATFORM_CORE_API GoogleSignInUser {
    std::optional<std::string> email;
    std::optional<std::string> serverAuthCode;
    bool operator==(const GoogleSignInUser&) const = default;
};

class PLATFORM_CORE_API GoogleSignIn final : public Object {
public:
    using Completion = std::function<void(std::optional<GoogleSignInUser> user, std::optional<Error> error)>;

    static std::shared_ptr<GoogleSignIn> shared();

    std::string clientID;
    std::string serverClientID;
    std::vector<std::string> scopes;

    // Google's endpoints; settings, so a test can point them at a local server.
    std::string authorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string tokenEndpoint = "https://oauth2.googleapis.com/token";
    std::string revocationEndpoint = "https://oauth2.googleapis.com/revoke";
    // Seconds the sign-in waits for the browser to come back.
    double authorizationTimeout = 300;
    // Replaces the system browser for the next sign-ins.
    void setBrowserOpener(OAuth2Client::BrowserOpener opener);

    // Opens the browser on Google's sign-in page; a sign-in under way is cancelled first.
    void signIn(Completion completion);
    // Forgets the signed-in user and its tokens and cancels a sign-in under way.
    void signOut();
    // Signs out and asks Google to revoke the grant (without waiting for the answer).
    void disconnect();

    const std::optional<GoogleSignInUser>& currentUser() const { return currentUser_; }

    GoogleSignIn() = default;

private:
    std::shared_ptr<OAuth2Client> client_;
    OAuth2Client::BrowserOpener opener_;
    std::optional<GoogleSignInUser> currentUser_;
};

namespace testing {
// A fresh process-wide sign-in object.
PLATFORM_CORE_API void resetGoogleSignIn();
}  // namespace testing

}  // namespace platform
