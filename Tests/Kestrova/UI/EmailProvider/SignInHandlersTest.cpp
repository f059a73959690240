/*
 * Drives the Gmail and Outlook sign-ins from start to finish against a local authorization server
 * and a fake browser, and checks the single EmailProviderModel that each one delivers. A test
 * scripts the server's replies, calls performSignIn with a recorder, and then turns the run loop
 * until the answer arrives. The last fixture carries a Gmail sign-in on into OAuthWorker and reads
 * the request that reaches the data service. Helpers, application and run loop are shared by the
 * process, so replies and settings have to be in place before a sign-in starts, and the fixtures
 * clear the shared state afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/OAuthWorker.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Kestrova/Core/Workers/LocalDataServiceFixture.h"
#include "Tests/Support/FakeAuthorizationServer.h"
#include "Tests/Support/MailProviderSignIns.h"

using nlohmann::json;
using testsupport::runLoop;

namespace {

// What a handler delivered, and how.
struct Delivery {
    // A count instead of a flag, so that a second, unwanted answer shows up as 2.
    int calls = 0;
    std::optional<EmailProviderModel> model;
    // Set with |=, so one answer on a wrong thread stays visible even if a later one comes on the
    // right thread.
    bool offMainThread = false;
};

// Has to be called on the test's thread, because the id taken here is the one later answers are
// compared with. The callback shares ownership of the delivery, so an answer that arrives after
// the test has dropped its own pointer still writes to a live object.
EmailProviderGenericInterface::CallBack recorder(const std::shared_ptr<Delivery>& delivery) {
    auto testThread = std::this_thread::get_id();
    return [delivery, testThread](EmailProviderModel model) {
        ++delivery->calls;
        delivery->model = std::move(model);
        delivery->offMainThread |= std::this_thread::get_id() != testThread;
    };
}

// The entry is inserted as it stands under emailProviders, so a caller can also pass an entry for
// another provider or one that lacks keys.
std::string configLocal(const std::string& gmailEntry) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>emailProviders</key><dict>)" +
           gmailEntry + "</dict></dict></plist>";
}

// Holds the values a Gmail sign-in asks for. The incomplete settings further down leave out the
// scope or the server client to show that neither is optional.
const std::string completeGmailEntry =
    "<key>gmail</key><dict><key>clientID</key><string>app-client</string>"
    "<key>serverClientID</key><string>data-client</string>"
    "<key>scopeAPI</key><string>https://mail.google.com/</string></dict>";

class GmailHelperTest : public ::testing::Test {
protected:
    // Earlier sign-in state is cleared before the library is pointed at the local server; a reset
    // done later could undo that set-up. The settings file is written before the helper is given
    // the folder as its bundle.
    void SetUp() override {
        platform::testing::resetGoogleSignIn();
        testing::resetGmailHelper();
        ui::testing::resetApplication();
        testsupport::pointGoogleSignInAt(provider_, browser_);
        writeSettings(configLocal(completeGmailEntry));
        helper()->settingsBundle = platform::Bundle::atPath(folder_.path());
    }
    // The helper and the library are reset first, then the browser's visits are joined while the
    // server and browser members still exist. The run loop is cleared last, so nothing left over
    // from this test runs in the next one.
    void TearDown() override {
        testing::resetGmailHelper();
        platform::testing::resetGoogleSignIn();
        browser_.joinAll();
        ui::testing::resetApplication();
        runLoop().reset();
    }

    // Opening the stream empties an existing file, and the temporary stream is closed at the end
    // of the statement, so the new settings are complete on disk before the next line runs.
    void writeSettings(const std::string& text) { std::ofstream(folder_.path() / "ConfigLocal.plist") << text; }
    std::shared_ptr<GmailHelper> helper() { return GmailHelper::sharedInstance(); }
    // The address travels as a claim inside the identity token, while the server code is a field
    // of the reply. With no code given the field is left out altogether, not sent as null.
    void scriptSignedIn(const json& claims, const std::optional<std::string>& serverCode) {
        json reply = {{"access_token", "g-access"}, {"id_token", testsupport::unsignedIdentityToken(claims)}};
        if (serverCode) reply["server_code"] = *serverCode;
        provider_.script("/token", 200, reply);
    }

    // Members are destroyed in reverse order: the browser goes before the server it visits, and
    // the folder goes last.
    testsupport::TemporaryFolder folder_;
    testsupport::FakeAuthorizationServer provider_;
    testsupport::FakeBrowser browser_;
};

TEST_F(GmailHelperTest, ASignedInAccountGivesItsAddressAndServerCode) {
    scriptSignedIn({{"aud", "app-client"}, {"email", "ann@gmail.com"}}, "4/server-code");
    auto delivery = std::make_shared<Delivery>();
    helper()->performSignIn(nullptr, recorder(delivery));
    ASSERT_TRUE(runLoop().runUntil([&] { return delivery->calls > 0; }, 5.0));
    // The condition is never true, so the loop runs for the full time. A second answer would
    // arrive here and make the count 2.
    runLoop().runUntil([] { return false; }, 0.05);

    EXPECT_EQ(delivery->calls, 1);
    EXPECT_FALSE(delivery->offMainThread);
    const auto& model = *delivery->model;
    EXPECT_TRUE(model.isSuccess);
    EXPECT_EQ(model.emailId, "ann@gmail.com");
    EXPECT_EQ(model.serverAuthCode, "4/server-code");
    EXPECT_EQ(model.emailProvider, EmailProvider::gmail);
    EXPECT_FALSE(model.errorMessage);
    EXPECT_FALSE(model.refreshToken);

    auto authorization = provider_.requests("/authorize").at(0);
    EXPECT_EQ(authorization.field("client_id"), "app-client");
    // The server client's id goes out as the audience, next to the app's own client id. Swapping
    // the two settings would fail these checks.
    EXPECT_EQ(authorization.field("audience"), "data-client");
    // Searched for instead of compared, since the request may ask for further scopes beside this
    // one.
    EXPECT_NE(authorization.field("scope").find("https://mail.google.com/"), std::string::npos);

    // The next sign-in starts from a signed-out library.
    EXPECT_TRUE(platform::GoogleSignIn::shared()->currentUser());
    // With the browser no longer visiting pages, the second sign-in cannot finish. The missing
    // user right after the call therefore comes from the start of the sign-in, not from its
    // result.
    browser_.visitOpenedAddresses = false;
    helper()->performSignIn(nullptr, recorder(delivery));
    EXPECT_FALSE(platform::GoogleSignIn::shared()->currentUser());
}

TEST_F(GmailHelperTest, AnAccountWithoutAddressOrCodeStillSignsIn) {
    // Neither an email claim nor a server code is sent. Both stay empty in the model, and the
    // sign-in still counts as a success.
    scriptSignedIn({{"aud", "app-client"}}, std::nullopt);
    auto delivery = std::make_shared<Delivery>();
    helper()->performSignIn(nullptr, recorder(delivery));
    ASSERT_TRUE(runLoop().runUntil([&] { return delivery->calls > 0; }, 5.0));
    EXPECT_TRUE(delivery->model->isSuccess);
    EXPECT_FALSE(delivery->model->emailId);
    EXPECT_FALSE(delivery->model->serverAuthCode);
}

TEST_F(GmailHelperTest, AFailedSignInReportsTheErrorTextAndLightensTheStatusBar) {
    // The state is echoed back as in a real redirect, so the sign-in fails because of the refusal
    // and not because of a state that doesn't match.
    provider_.setRedirectRule([](const auto& query) { return "error=access_denied&state=" + query.at("state"); });
    auto delivery = std::make_shared<Delivery>();
    helper()->performSignIn(nullptr, recorder(delivery));
    ASSERT_TRUE(runLoop().runUntil([&] { return delivery->calls > 0; }, 5.0));
    const auto& model = *delivery->model;
    EXPECT_FALSE(model.isSuccess);
    EXPECT_EQ(model.emailProvider, EmailProvider::gmail);
    EXPECT_FALSE(model.emailId);
    EXPECT_FALSE(model.serverAuthCode);
    ASSERT_TRUE(model.errorMessage);
    // Just the error code is looked for, which leaves the wording around it free.
    EXPECT_NE(model.errorMessage->find("access_denied"), std::string::npos);
    EXPECT_EQ(ui::Application::shared().statusBarStyle, ui::StatusBarStyle::lightContent);
}

TEST_F(GmailHelperTest, IncompleteSettingsStartNoSignInAndNeverAnswer) {
    // An empty optional stands for a missing file; the other rows write a readable file that lacks
    // something a sign-in needs.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"no scope", configLocal("<key>gmail</key><dict><key>clientID</key><string>a</string>"
                                 "<key>serverClientID</key><string>b</string></dict>")},
        {"no server client", configLocal("<key>gmail</key><dict><key>clientID</key><string>a</string>"
                                         "<key>scopeAPI</key><string>s</string></dict>")},
        {"no gmail entry", configLocal("<key>yahoo</key><dict></dict>")},
        {"no providers", std::string(R"(<?xml version="1.0"?><plist version="1.0"><dict/></plist>)")},
        {"no file", std::nullopt},
    };
    for (const auto& [name, settings] : cases) {
        SCOPED_TRACE(name);
        // Clears the previous case's file, so the "no file" case really finds none. The helper
        // keeps the bundle it got in SetUp, which means changed settings have to be picked up when
        // the sign-in starts.
        std::filesystem::remove(folder_.path() / "ConfigLocal.plist");
        if (settings) writeSettings(*settings);
        auto delivery = std::make_shared<Delivery>();
        helper()->performSignIn(nullptr, recorder(delivery));
        runLoop().runUntil([] { return false; }, 0.05);
        // Moves the loop's time far ahead, so that an answer held back by a timer would be counted
        // too.
        runLoop().advance(600);
        EXPECT_EQ(delivery->calls, 0);
    }
    // Checked once for all cases: no authorization page was opened for any of them.
    EXPECT_TRUE(browser_.opened().empty());
}

class OutlookHelperTest : public ::testing::Test {
protected:
    void SetUp() override { helper_ = testsupport::installOutlookSignIn(provider_, browser_); }
    void TearDown() override {
        // The shared reference and the fixture's own are both dropped before the browser is joined
        // and the loop reset, so neither keeps the helper alive past its test.
        testing::setOutlookHelper(nullptr);
        helper_.reset();
        browser_.joinAll();
        runLoop().reset();
    }

    // Runs one complete sign-in and checks the rules that hold for success and failure alike: no
    // answer inside the call, exactly one afterwards, and that one on the test's thread. The
    // replies for the token and the profile must be scripted beforehand. EXPECT is used throughout
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    std::shared_ptr<Delivery> signIn() {
        auto delivery = std::make_shared<Delivery>();
        helper_->performSignIn(nullptr, recorder(delivery));
        EXPECT_EQ(delivery->calls, 0) << "never answered inside the call";
        EXPECT_TRUE(runLoop().runUntil([&] { return delivery->calls > 0; }, 5.0));
        runLoop().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(delivery->calls, 1);
        EXPECT_FALSE(delivery->offMainThread);
        return delivery;
    }

    testsupport::FakeAuthorizationServer provider_;
    testsupport::FakeBrowser browser_;
    std::shared_ptr<OutlookHelper> helper_;
};

TEST_F(OutlookHelperTest, ASignInGivesTheRefreshTokenAndTheProfilesAddressAsOutlook) {
    provider_.script("/token", 200, json{{"access_token", "ms-access"}, {"refresh_token", "ms-refresh"}});
    // The profile holds two addresses to show which one counts: userPrincipalName is taken and
    // mail is ignored. The model names outlook as its provider even though the address ends in
    // hotmail.com.
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "ann@hotmail.com"}, {"mail", "other@x.com"}});
    auto model = *signIn()->model;
    EXPECT_TRUE(model.isSuccess);
    EXPECT_EQ(model.emailId, "ann@hotmail.com");
    EXPECT_EQ(model.refreshToken, "ms-refresh");
    EXPECT_EQ(model.emailProvider, EmailProvider::outlook);
    EXPECT_FALSE(model.errorMessage);
    EXPECT_FALSE(model.serverAuthCode);
    EXPECT_EQ(helper_->userEmail, "ann@hotmail.com");
    EXPECT_TRUE(helper_->isLoggedIn());

    auto profile = provider_.requests("/v1.0/me");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0].method, "GET");
    EXPECT_EQ(profile[0].header("Accept"), "application/json");
    EXPECT_EQ(profile[0].header("Authorization"), "Bearer ms-access");
    EXPECT_FALSE(profile[0].header("X-AnchorMailbox")) << "the sign-in forgets the address before asking";

    helper_->performSignOut();
    EXPECT_FALSE(helper_->userEmail);
    EXPECT_FALSE(helper_->isLoggedIn());
}

TEST_F(OutlookHelperTest, EveryWayTheSignInFallsShortIsAFailedRecord) {
    // Looked up the same way the app looks up its texts, so the comparison doesn't depend on the
    // language in use.
    const std::string emailError = localizedString("QK_EMAIL_ERROR", "Email Error");
    struct Case {
        const char* name;
        int tokenStatus;
        json tokenReply;
        int profileStatus;
        json profile;
        // What the failed record should still carry. A token that was received is kept when only
        // the profile falls short, so "profile refused" expects "r", while a token of the wrong
        // type counts as none.
        std::optional<std::string> refreshToken;
        std::optional<std::string> errorMessage;  // absent: the client's own text
    };
    // Most rows spoil a single thing. In the first row the profile is good and only the refresh
    // token is missing, and that alone makes the sign-in fail. A token of 7 is not turned into the
    // text "7", and a profile with just a mail field is not accepted as a substitute for
    // userPrincipalName.
    const std::vector<Case> cases = {
        {"no refresh token",
         200,
         {{"access_token", "a"}},
         200,
         {{"userPrincipalName", "ann@outlook.com"}},
         std::nullopt,
         emailError},
        {"refresh token of another kind",
         200,
         {{"access_token", "a"}, {"refresh_token", 7}},
         200,
         {{"userPrincipalName", "ann@outlook.com"}},
         std::nullopt,
         emailError},
        {"profile without the address",
         200,
         {{"access_token", "a"}, {"refresh_token", "r"}},
         200,
         {{"mail", "ann@outlook.com"}},
         "r",
         emailError},
        {"profile that is a list",
         200,
         {{"access_token", "a"}, {"refresh_token", "r"}},
         200,
         json::array({"ann@outlook.com"}),
         "r",
         emailError},
        {"profile refused",
         200,
         {{"access_token", "a"}, {"refresh_token", "r"}},
         401,
         {{"error", {{"code", "InvalidAuthenticationToken"}}}},
         "r",
         emailError},
        {"token request refused", 400, {{"error", "invalid_grant"}}, 200, json::object(), std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both replies are scripted anew for each case. The helper stays the same, so a failed
        // sign-in must also leave it able to start the next one.
        provider_.script("/token", testCase.tokenStatus, testCase.tokenReply);
        provider_.script("/v1.0/me", testCase.profileStatus, testCase.profile);
        auto model = *signIn()->model;
        EXPECT_FALSE(model.isSuccess);
        EXPECT_FALSE(model.emailId);
        EXPECT_EQ(model.emailProvider, EmailProvider::outlook);
        EXPECT_EQ(model.refreshToken, testCase.refreshToken);
        ASSERT_TRUE(model.errorMessage);
        if (testCase.errorMessage) {
            EXPECT_EQ(model.errorMessage, testCase.errorMessage);
        } else {
            EXPECT_NE(model.errorMessage->find("invalid_grant"), std::string::npos) << *model.errorMessage;
        }
    }
}

TEST_F(OutlookHelperTest, OnlyTheLatestOfTwoSignInsAnswers) {
    provider_.script("/token", 200, json{{"access_token", "a"}, {"refresh_token", "second"}});
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "bob@outlook.com"}});
    // Leaves the first sign-in waiting for its redirect, so that the second begins while the first
    // is still open.
    browser_.visitOpenedAddresses = false;
    auto first = std::make_shared<Delivery>();
    helper_->performSignIn(nullptr, recorder(first));
    // Kept because the second sign-in replaces the browser's last query, and the late redirect
    // needs the first one's address and state.
    auto firstQuery = browser_.lastQuery();
    browser_.visitOpenedAddresses = true;
    auto second = std::make_shared<Delivery>();
    helper_->performSignIn(nullptr, recorder(second));
    // The first sign-in's page comes back late: its listener is gone and nobody is told.
    browser_.visit(firstQuery["redirect_uri"] + "?code=old&state=" + firstQuery["state"]);
    ASSERT_TRUE(runLoop().runUntil([&] { return second->calls > 0; }, 5.0));
    runLoop().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(second->model->refreshToken, "second");
    // A single token request proves that the late code "old" was never exchanged; the one request
    // belongs to the second sign-in.
    EXPECT_EQ(provider_.requests("/token").size(), 1u);
}

TEST_F(OutlookHelperTest, TheCachedAddressAnswersAtOnceAndAnchorsGraphRequests) {
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "fresh@outlook.com"}});
    provider_.script("/v1.0/me/messages", 200, json{{"value", json::array()}});
    provider_.script("/token", 200, json{{"access_token", "a"}, {"refresh_token", "r"}});
    // Gives the helper an access token and makes the first profile request, which is why the count
    // below is 1.
    signIn();

    // An address the server never sends, so an answer shows whether it came from the cache or from
    // a request.
    helper_->userEmail = "cached@outlook.com";
    std::optional<std::string> answered;
    helper_->getUserEmail([&](std::optional<std::string> email) { answered = email; });
    EXPECT_EQ(answered, "cached@outlook.com") << "answered inside the call";
    // Still the one request made by the sign-in: the cached answer caused no new one.
    EXPECT_EQ(provider_.requests("/v1.0/me").size(), 1u);

    int calls = 0;
    helper_->makeApiCall("/v1.0/me/messages", std::map<std::string, std::string>{{"$top", "5"}},
                         [&](std::optional<json> object, std::optional<platform::Error> error) {
                             ++calls;
                             EXPECT_TRUE(object);
                             EXPECT_FALSE(error);
                         });
    ASSERT_TRUE(runLoop().runUntil([&] { return calls > 0; }, 5.0));
    auto messages = provider_.requests("/v1.0/me/messages").at(0);
    // Here the header is present because an address is cached; during the sign-in itself it is
    // absent.
    EXPECT_EQ(messages.header("X-AnchorMailbox"), "cached@outlook.com");
    EXPECT_EQ(messages.field("$top"), "5");

    helper_->userEmail = "";
    // Drops the earlier answer, so that the next check can tell whether the callback ran inside
    // the call. This time it doesn't, and the address arrives later from the server.
    answered.reset();
    helper_->getUserEmail([&](std::optional<std::string> email) { answered = email; });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(runLoop().runUntil([&] { return answered.has_value(); }, 5.0));
    EXPECT_EQ(answered, "fresh@outlook.com");
}

TEST(OutlookHelper, SignOutBeforeAnySignInAndMissingSettingsAreHarmless) {
    auto helper = OutlookHelper::create(json::object());
    helper->performSignOut();
    EXPECT_FALSE(helper->isLoggedIn());
    // Without a client id nothing starts and nothing answers: over a screen, an alert says what is missing.
    auto delivery = std::make_shared<Delivery>();
    // The null argument means there is no screen to show an alert over, so the call has to end
    // without any visible effect.
    helper->performSignIn(nullptr, recorder(delivery));
    runLoop().runUntil([] { return false; }, 0.05);
    runLoop().advance(600);
    EXPECT_EQ(delivery->calls, 0);
    EXPECT_FALSE(helper->oauth2()->isAuthorizing());
    // This test has no fixture to clean up after it, and it has moved the loop's time on.
    runLoop().reset();
}

// The credential the scan worker sends is exactly what the Google sign-in produced.
class SignInToScanTest : public LocalDataServiceFixture {
protected:
    // The base fixture is set up first and taken down last, so the data service it provides is
    // there for as long as the sign-in parts are.
    void SetUp() override {
        LocalDataServiceFixture::SetUp();
        platform::testing::resetGoogleSignIn();
        testing::resetGmailHelper();
        testsupport::pointGoogleSignInAt(provider_, browser_);
        std::ofstream(settings_.path() / "ConfigLocal.plist") << configLocal(completeGmailEntry);
        GmailHelper::sharedInstance()->settingsBundle = platform::Bundle::atPath(settings_.path());
    }
    void TearDown() override {
        testing::resetGmailHelper();
        platform::testing::resetGoogleSignIn();
        browser_.joinAll();
        LocalDataServiceFixture::TearDown();
    }

    testsupport::TemporaryFolder settings_;
    testsupport::FakeAuthorizationServer provider_;
    testsupport::FakeBrowser browser_;
};

// Two servers take part: provider_ answers the sign-in and server_ the scan request. The code
// contains "+", "/" and "=", which a careless round of URL encoding would change, so an exact
// match shows that it passes through the whole path untouched.
TEST_F(SignInToScanTest, TheIngestRequestCarriesTheServerCodeTheSignInReturned) {
    provider_.script(
        "/token", 200,
        json{{"access_token", "g-access"},
             {"server_code", "4/0AX4XfWh-exact+code/with=chars"},
             {"id_token", testsupport::unsignedIdentityToken({{"aud", "app-client"}, {"email", "ann@gmail.com"}})}});
    server_.script("/data/IngestEmailScan", {testsupport::ScriptedReply::json(200, {{"scanId", "scan-77"}})});

    std::optional<EmailProviderModel> signedIn;
    GmailHelper::sharedInstance()->performSignIn(nullptr, [&](EmailProviderModel model) { signedIn = model; });
    ASSERT_TRUE(runLoop().runUntil([&] { return signedIn.has_value(); }, 5.0));
    ASSERT_TRUE(signedIn->isSuccess);

    // A process-wide flag, set for this request and put back to true at the end of the test.
    GlobalVariables::isSignUpFlow() = false;
    KestrovaManager::connectedEmail() = ConnectedEmail("ann@gmail.com");
    // The connected account has to exist before the model can be attached to it, so the order of
    // these two assignments matters.
    KestrovaManager::connectedEmail()->emailProviderModel = *signedIn;
    std::optional<ScanIdRetrievalResponseModel> reply;
    // The worker is a temporary that is gone when this statement ends, while the reply is awaited
    // in the next one. The request therefore can't rely on the worker object staying alive.
    OAuthWorker().passOAuth([&](std::optional<ScanIdRetrievalResponseModel> response) { reply = response; });
    settle([&] { return reply.has_value(); });

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole body is compared, so an extra field, such as an empty refresh token or password,
    // would fail as well.
    EXPECT_EQ(requests[0].jsonBody(), (json{{"emailAddress", "ann@gmail.com"},
                                            {"emailProvider", "gmail"},
                                            {"authorizationCode", "4/0AX4XfWh-exact+code/with=chars"}}));
    EXPECT_EQ(reply->scanId, "scan-77");
    // The scan id is delivered to the callback and also recorded in the session.
    EXPECT_EQ(KestrovaManager::scanId(), "scan-77");
    GlobalVariables::isSignUpFlow() = true;
}

}  // namespace
