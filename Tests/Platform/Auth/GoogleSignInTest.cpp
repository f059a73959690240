/*
 * Runs the Google sign-in from the app's call to its callback against a fake authorization server
 * and a fake browser. The fixture points the shared sign-in object at the server's addresses, and
 * each test scripts the token reply before it signs in. The tests then compare the user or error
 * that comes back with the requests the server saw. They cover the identity token's audience, a
 * missing address, disconnecting and a missing client identifier.
 */
#include <gtest/gtest.h>

#include "Platform/Auth/GoogleSignIn.h"
#include "Tests/Support/FakeAuthorizationServer.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::runLoop;

namespace {

class GoogleSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sign-in object is shared by the whole process, so it is reset before shared() is
        // called; otherwise settings or a user from an earlier test could still be there.
        platform::testing::resetGoogleSignIn();
        signIn_ = platform::GoogleSignIn::shared();
        signIn_->clientID = "app-client.apps.example";
        signIn_->serverClientID = "data-service-client.apps.example";
        signIn_->scopes = {"https://mail.google.com/"};
        signIn_->authorizationEndpoint = server_.url("/authorize");
        signIn_->tokenEndpoint = server_.url("/token");
        signIn_->revocationEndpoint = server_.url("/revoke");
        signIn_->setBrowserOpener(browser_.opener());
    }
    // The browser's work has to be joined while the server and the browser still exist, since both
    // are destroyed right after this. The run loop is cleared last, so that whatever the joined
    // work left queued goes too.
    void TearDown() override {
        platform::testing::resetGoogleSignIn();
        browser_.joinAll();
        runLoop().reset();
    }

    // The call count is kept beside the result so that a callback that fires twice can be noticed.
    struct Outcome {
        int calls = 0;
        std::optional<platform::GoogleSignInUser> user;
        std::optional<platform::Error> error;
    };
    std::shared_ptr<Outcome> signIn() {
        // The callback holds its own share of the outcome, so an answer that comes after the wait
        // has given up still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        signIn_->signIn(
            [outcome](std::optional<platform::GoogleSignInUser> user, std::optional<platform::Error> error) {
                ++outcome->calls;
                outcome->user = std::move(user);
                outcome->error = std::move(error);
            });
        // The answer arrives through the run loop, so the loop has to be run here; blocking this
        // thread would keep the answer from coming. The limit is 5 seconds.
        EXPECT_TRUE(runLoop().runUntil([&] { return outcome->calls > 0; }, 5.0));
        return outcome;
    }

    testsupport::FakeAuthorizationServer server_;
    testsupport::FakeBrowser browser_;
    std::shared_ptr<platform::GoogleSignIn> signIn_;
};

TEST_F(GoogleSignInTest, TheTokenReplyGivesTheAddressAndTheDataServicesCode) {
    server_.script("/token", 200,
                   json{{"access_token", "g-access"},
                        {"refresh_token", "g-refresh"},
                        {"server_code", "4/server-code-for-the-data-service"},
                        {"id_token", testsupport::unsignedIdentityToken(
                                         {{"aud", "app-client.apps.example"}, {"email", "ann@gmail.com"}})}});
    auto outcome = signIn();
    // The message after << is evaluated only when the assertion fails, that is, when there is an
    // error to read.
    ASSERT_FALSE(outcome->error) << outcome->error->localizedDescription;
    EXPECT_EQ(outcome->user->email, "ann@gmail.com");
    EXPECT_EQ(outcome->user->serverAuthCode, "4/server-code-for-the-data-service");
    EXPECT_EQ(signIn_->currentUser(), outcome->user);

    auto authorization = server_.requests("/authorize").at(0);
    EXPECT_EQ(authorization.field("client_id"), "app-client.apps.example");
    // The data service's client identifier travels as the audience of the authorization request,
    // while client_id stays the app's own.
    EXPECT_EQ(authorization.field("audience"), "data-service-client.apps.example");
    // The sign-in puts "openid email" in front of the configured scopes, which is how it comes to
    // receive an identity token with an address.
    EXPECT_EQ(authorization.field("scope"), "openid email https://mail.google.com/");

    signIn_->disconnect();
    EXPECT_FALSE(signIn_->currentUser());
    // The user is gone as soon as disconnect returns, but the revocation is sent in the background
    // and has to be waited for.
    ASSERT_TRUE(runLoop().runUntil([&] { return !server_.requests("/revoke").empty(); }, 5.0));
    // The refresh token is the one revoked, not the access token "g-access".
    EXPECT_EQ(server_.requests("/revoke").at(0).field("token"), "g-refresh");
}

TEST_F(GoogleSignInTest, TheIdentityMustBeIssuedToThisAppAndMayLackAnAddress) {
    // The expected address counts only for cases that succeed. There, nullopt means the sign-in
    // works but the user has no address.
    struct Case {
        const char* name;
        json reply;
        bool succeeds;
        std::optional<std::string> email;
    };
    const std::vector<Case> cases = {
        {"no identity token", {{"access_token", "a"}, {"server_code", "c"}}, true, std::nullopt},
        {"identity without address",
         {{"access_token", "a"},
          {"id_token", testsupport::unsignedIdentityToken({{"aud", "app-client.apps.example"}})}},
         true,
         std::nullopt},
        {"audience in a list",
         {{"access_token", "a"},
          {"id_token", testsupport::unsignedIdentityToken(
                           {{"aud", {"other", "app-client.apps.example"}}, {"email", "bob@gmail.com"}})}},
         true,
         "bob@gmail.com"},
        {"issued to another app",
         {{"access_token", "a"},
          {"id_token", testsupport::unsignedIdentityToken({{"aud", "someone-else"}, {"email", "eve@gmail.com"}})}},
         false,
         std::nullopt},
        {"unreadable identity token", {{"access_token", "a"}, {"id_token", "not.a-token"}}, false, std::nullopt},
        {"identity token of another kind", {{"access_token", "a"}, {"id_token", 42}}, false, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case replaces the reply of the one before; the sign-in object itself is reused, so
        // a failure must not spoil the next attempt.
        server_.script("/token", 200, testCase.reply);
        auto outcome = signIn();
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(!outcome->error, testCase.succeeds);
        // The user may be read only on success. A failure must leave it unset, so that no address
        // from a rejected token gets through.
        if (testCase.succeeds) {
            EXPECT_EQ(outcome->user->email, testCase.email);
        } else {
            EXPECT_FALSE(outcome->user);
            EXPECT_EQ(outcome->error->domain, platform::OAuth2ErrorDomain);
        }
    }
}

TEST_F(GoogleSignInTest, WithoutAClientIdentifierTheSignInFailsAtOnceAndOpensNoBrowser) {
    signIn_->clientID = "";
    auto outcome = signIn();
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code, platform::OAuth2ErrorCode::invalidConfiguration);
    // The missing identifier is noticed before an address is opened, so the user never sees a page
    // that could not work.
    EXPECT_TRUE(browser_.opened().empty());
}

}  // namespace
