#pragma once
// Google and Microsoft as the app's mailbox sign-ins meet them, played by one local sign-in server, with a browser
// that follows its redirects on threads of its own. While the object lives, the app's Google and Microsoft sign-ins
// talk to it; each sign-in is answered with what the last `answerGoogle`/`answerMicrosoft` said.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/Foundation/Bundle.h"
#include "Tests/Support/FakeAuthorizationServer.h"
#include "Tests/Support/TestSupport.h"

namespace testsupport {

// Points the app's Google sign-in at `server`, its pages opened by `browser`; on the mock back-end too, where the
// mock would otherwise play the provider.
inline void pointGoogleSignInAt(FakeAuthorizationServer& server, FakeBrowser& browser) {
    testing::setProvidersPlayedByMock(false);
    auto google = platform::GoogleSignIn::shared();
    google->authorizationEndpoint = server.url("/authorize");
    google->tokenEndpoint = server.url("/token");
    google->setBrowserOpener(browser.opener());
}

// A Microsoft sign-in of the client `clientId` against `server`, its pages opened by `browser`, made the app's;
// `testing::setOutlookHelper(nullptr)` takes it back. On the mock back-end too, where the mock would otherwise play
// the provider.
inline std::shared_ptr<OutlookHelper> installOutlookSignIn(FakeAuthorizationServer& server, FakeBrowser& browser,
                                                           const std::string& clientId = "ms-client") {
    testing::setProvidersPlayedByMock(false);
    auto outlook = OutlookHelper::create({{"client_id", clientId},
                                          {"authorize_uri", server.url("/authorize")},
                                          {"token_uri", server.url("/token")},
                                          {"scope", "offline_access User.Read"},
                                          {"redirect_uris", {"http://127.0.0.1/oauth2/callback"}}},
                                         server.origin());
    outlook->oauth2()->setBrowserOpener(browser.opener());
    testing::setOutlookHelper(outlook);
    return outlook;
}

class MailProviderSignIns {
public:
    // `clientPrefix` is put before the app's client ids ("app-client", "data-client", "ms-client"), so a run's
    // identity tokens name the clients it set up.
    explicit MailProviderSignIns(const std::string& clientPrefix = "") : appClient_(clientPrefix + "app-client") {
        pointGoogleSignInAt(server_, browser_);
        std::ofstream(settings_.path() / "ConfigLocal.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>emailProviders</key><dict>)"
               "<key>gmail</key><dict><key>clientID</key><string>"
            << appClient_ << "</string><key>serverClientID</key><string>" << clientPrefix
            << "data-client</string><key>scopeAPI</key><string>https://mail.google.com/</string></dict></dict></dict></"
               "plist>";
        GmailHelper::sharedInstance()->settingsBundle = platform::Bundle::atPath(settings_.path());
        outlook_ = installOutlookSignIn(server_, browser_, clientPrefix + "ms-client");
    }
    ~MailProviderSignIns() { finish(); }
    MailProviderSignIns(const MailProviderSignIns&) = delete;
    MailProviderSignIns& operator=(const MailProviderSignIns&) = delete;

    // Waits for the browser's threads and takes the Microsoft sign-in back; safe to call more than once.
    void finish() {
        if (outlook_) {
            testing::setOutlookHelper(nullptr);
            testing::setProvidersPlayedByMock(std::nullopt);
        }
        outlook_.reset();
        browser_.joinAll();
    }

    // The next Google sign-in is `email`'s, granting the data service `serverCode`.
    void answerGoogle(const std::string& email, const std::string& accessToken = "g-access",
                      const std::string& serverCode = "4/server-code") {
        server_.script("/token", 200,
                       nlohmann::json{{"access_token", accessToken},
                                      {"server_code", serverCode},
                                      {"id_token", unsignedIdentityToken({{"aud", appClient_}, {"email", email}})}});
    }
    // The next Microsoft sign-in is `email`'s, with these tokens.
    void answerMicrosoft(const std::string& email, const std::string& accessToken = "ms-access",
                         const std::string& refreshToken = "ms-refresh") {
        server_.script("/token", 200, nlohmann::json{{"access_token", accessToken}, {"refresh_token", refreshToken}});
        server_.script("/v1.0/me", 200, nlohmann::json{{"userPrincipalName", email}});
    }

    FakeAuthorizationServer& server() { return server_; }
    FakeBrowser& browser() { return browser_; }

private:
    std::string appClient_;
    TemporaryFolder settings_;
    FakeAuthorizationServer server_;
    FakeBrowser browser_;
    std::shared_ptr<OutlookHelper> outlook_;
};

}  // namespace testsupport
