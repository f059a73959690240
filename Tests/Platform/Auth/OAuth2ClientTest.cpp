/*
 * Tests an OAuth 2 client that signs in through the system browser, receives the code on a local
 * listener and exchanges it for tokens. A fake server plays the provider and a fake browser
 * follows the opened address, or only notes it when a test wants to reach the listener itself.
 * Nearly every sign-in goes through authorize() and then settle(), which hold each answer to the
 * same contract: exactly one, on the test's thread, and not from inside the call. The cases cover
 * the requests sent, stray local connections, failures, timeouts, unusable settings and requests
 * signed with the token.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Platform/Auth/OAuth2Client.h"
#include "Platform/Network/URLComponents.h"
#include "Tests/Support/FakeAuthorizationServer.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::runLoop;

namespace {

// What one sign-in reported, together with how it was delivered. The two flags start false and are
// only ever switched on, so one bad delivery is enough to fail settle().
struct Answer {
    int calls = 0;
    std::optional<json> parameters;
    std::optional<platform::Error> error;
    bool offMainThread = false;
    bool duringCall = false;
};

class OAuth2ClientTest : public ::testing::Test {
protected:
    // The client goes first, so that it can start nothing new. The browser's work is then joined
    // while the server it talks to still exists, and the run loop is cleared last of what remains.
    void TearDown() override {
        client_.reset();
        browser_.joinAll();
        runLoop().reset();
    }

    // The redirect address has no port on purpose: the client adds the port its listener got,
    // which the first sign-in test checks.
    json settings() const {
        return {{"client_id", "kestrova-test-client"},
                {"authorize_uri", server_.url("/authorize")},
                {"token_uri", server_.url("/token")},
                {"scope", "offline_access User.Read"},
                {"redirect_uris", {"http://127.0.0.1/oauth2/callback"}}};
    }

    std::shared_ptr<platform::OAuth2Client> makeClient(const json& settings) {
        auto client = platform::OAuth2Client::create(settings);
        client->setBrowserOpener(browser_.opener());
        return client;
    }

    // Starts a sign-in whose answer is recorded, and notes an answer that came inside the call.
    std::shared_ptr<Answer> authorize(const std::map<std::string, std::string>& extra = {}) {
        auto answer = std::make_shared<Answer>();
        auto testThread = std::this_thread::get_id();
        // True while the client's authorize() is still on the stack and cleared right after it
        // returns. The callback shares ownership of the flag because it normally runs after this
        // function has ended.
        auto inCall = std::make_shared<bool>(true);
        client_->authorize(
            extra, [answer, testThread, inCall](std::optional<json> parameters, std::optional<platform::Error> error) {
                ++answer->calls;
                answer->parameters = std::move(parameters);
                answer->error = std::move(error);
                // Combined with |= so that a second, proper call cannot wipe out the mark left by
                // a wrong one.
                answer->offMainThread |= std::this_thread::get_id() != testThread;
                answer->duringCall |= *inCall;
            });
        *inCall = false;
        return answer;
    }

    // A sign-in whose listener waits: the browser only notes the address, and the token request succeeds.
    std::shared_ptr<Answer> authorizeWithoutVisiting() {
        server_.script("/token", 200, json{{"access_token", "a"}});
        client_ = makeClient(settings());
        // Has to be set before authorize(), which opens the address; otherwise the browser would
        // finish the sign-in by itself.
        browser_.visitOpenedAddresses = false;
        return authorize();
    }

    // Waits for the answer and checks how it was delivered. A failed ASSERT leaves only this
    // helper, not the calling test, so callers still check the answer before they read from it.
    void settle(const std::shared_ptr<Answer>& answer) {
        ASSERT_TRUE(runLoop().runUntil([&] { return answer->calls > 0; }, 5.0));
        // The condition is never true, so the loop runs for the full 0.05 seconds and gives a
        // wrong second answer the chance to show up in the count.
        runLoop().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->offMainThread);
        EXPECT_FALSE(answer->duringCall);
    }

    // Returns nullopt when the browser was given no redirect address, so that a test can stop at
    // an assertion before it takes a port from it.
    static std::optional<std::string> redirectOf(const std::map<std::string, std::string>& query) {
        auto found = query.find("redirect_uri");
        if (found == query.end()) return std::nullopt;
        return found->second;
    }

    testsupport::FakeAuthorizationServer server_;
    testsupport::FakeBrowser browser_;
    std::shared_ptr<platform::OAuth2Client> client_;
};

// The verifier and challenge are the published pair from RFC 7636. The challenge is the SHA-256 of
// the verifier in URL-safe base64 without padding, so a wrong alphabet or a trailing "=" would
// fail here.
TEST(PKCEChallenge, MatchesTheS256ExampleOfTheStandard) {
    EXPECT_EQ(platform::pkceCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(OAuth2ClientTest, TheCodeComesBackThroughTheLoopbackAndIsExchangedWithItsVerifier) {
    server_.script("/token", 200,
                   json{{"access_token", "access-1"},
                        {"refresh_token", "refresh-1"},
                        {"token_type", "Bearer"},
                        {"expires_in", 3600}});
    client_ = makeClient(settings());
    // One extra parameter is harmless and must reach the provider; the other collides with the
    // flow's own state and must lose.
    auto answer = authorize({{"prompt", "select_account"}, {"state", "forged"}});
    settle(answer);

    ASSERT_FALSE(answer->error) << answer->error->localizedDescription;
    EXPECT_EQ((*answer->parameters)["refresh_token"], "refresh-1");
    EXPECT_EQ(client_->accessToken(), "access-1");
    EXPECT_EQ(client_->refreshToken(), "refresh-1");

    auto authorization = server_.requests("/authorize");
    ASSERT_EQ(authorization.size(), 1u);
    const auto& query = authorization[0];
    EXPECT_EQ(query.field("response_type"), "code");
    EXPECT_EQ(query.field("client_id"), "kestrova-test-client");
    EXPECT_EQ(query.field("scope"), "offline_access User.Read");
    EXPECT_EQ(query.field("code_challenge_method"), "S256");
    EXPECT_EQ(query.field("prompt"), "select_account");
    EXPECT_NE(query.field("state"), "forged") << "an extra parameter never replaces the flow's own";
    EXPECT_GE(query.field("state").size(), 16u);
    auto redirect = platform::URL::fromString(query.field("redirect_uri"));
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->host(), "127.0.0.1");
    // The settings name no port, so one found here was filled in by the client.
    EXPECT_TRUE(redirect->port());
    EXPECT_EQ(redirect->path(), "/oauth2/callback");

    auto exchange = server_.requests("/token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].method, "POST");
    EXPECT_EQ(exchange[0].field("grant_type"), "authorization_code");
    EXPECT_EQ(exchange[0].field("code"), "provider-code-1");
    // The exchange has to repeat the redirect address exactly as it was sent to the provider, the
    // chosen port included.
    EXPECT_EQ(exchange[0].field("redirect_uri"), query.field("redirect_uri"));
    EXPECT_EQ(exchange[0].field("client_id"), "kestrova-test-client");
    // An installed app cannot keep a secret, so the exchange relies on the verifier and sends no
    // client_secret.
    EXPECT_FALSE(exchange[0].fields.count("client_secret"));
    // Ties the two requests together: hashing the verifier sent now must give the challenge sent
    // with the authorization.
    EXPECT_EQ(platform::pkceCodeChallenge(exchange[0].field("code_verifier")), query.field("code_challenge"));
}

TEST_F(OAuth2ClientTest, EachSignInUsesAFreshStateAndVerifier) {
    server_.script("/token", 200, json{{"access_token", "a"}});
    client_ = makeClient(settings());
    // The first sign-in has to be finished before the second begins, because a new one cancels one
    // that is still under way.
    settle(authorize());
    settle(authorize());
    auto authorization = server_.requests("/authorize");
    ASSERT_EQ(authorization.size(), 2u);
    EXPECT_NE(authorization[0].field("state"), authorization[1].field("state"));
    // The verifier is not part of this request, but the challenge is computed from it, so
    // different challenges mean different verifiers.
    EXPECT_NE(authorization[0].field("code_challenge"), authorization[1].field("code_challenge"));
}

TEST_F(OAuth2ClientTest, OtherRequestsToTheListenerAreTurnedAwayWhileItWaits) {
    auto answer = authorizeWithoutVisiting();
    auto query = browser_.lastQuery();
    ASSERT_TRUE(redirectOf(query));

    httplib::Client stray("127.0.0.1", *platform::URL::fromString(*redirectOf(query))->port());
    // Path and state are both right and only the method is wrong, so the 404 can only come from
    // the method.
    auto refused = stray.Post("/oauth2/callback?code=x&state=" + query["state"], "", "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404) << "only a GET of the redirect path counts";
    auto icon = stray.Get("/favicon.ico");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 404);
    // Leaves time for a wrong answer to arrive before the count is checked; neither stray request
    // may end the sign-in.
    runLoop().runUntil([] { return false; }, 0.05);
    EXPECT_EQ(answer->calls, 0);

    // The same listener must still be open after the two refusals and accept the genuine redirect.
    browser_.visit(query["redirect_uri"] + "?code=late-code&state=" + query["state"]);
    settle(answer);
    EXPECT_FALSE(answer->error);
    EXPECT_EQ(server_.requests("/token").at(0).field("code"), "late-code");
}

TEST_F(OAuth2ClientTest, ATricklingLocalConnectionCannotHoldTheListener) {
    auto answer = authorizeWithoutVisiting();
    auto query = browser_.lastQuery();
    auto redirect = redirectOf(query);
    ASSERT_TRUE(redirect);

    // A local program connects first and sends its request line a byte every half second.
    int trickler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port goes into the address in network byte order, like the loopback address above it.
    address.sin_port = htons(static_cast<std::uint16_t>(*platform::URL::fromString(*redirect)->port()));
    ASSERT_EQ(::connect(trickler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        // The text has 41 characters, so at half a second each it takes about 20 seconds, far
        // beyond the 5 that settle() allows. It also has no line end, so the request line is never
        // complete. A listener that served one connection at a time would fail here.
        for (char c : std::string("GET /oauth2/callback?code=stolen HTTP/1.1")) {
            if (stop) break;
            ::send(trickler, &c, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    // Gives the slow connection time to be accepted and to send its first byte before the browser
    // comes along.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    browser_.visit(query["redirect_uri"] + "?code=real-code&state=" + query["state"]);
    settle(answer);
    // Set before the join, so the thread ends after its current pause and does not send the rest
    // of the text.
    stop = true;
    trickle.join();
    ::close(trickler);
    EXPECT_FALSE(answer->error);
    // One exchange, made with the browser's code, shows that the half-sent request was not taken
    // for a redirect.
    ASSERT_EQ(server_.requests("/token").size(), 1u);
    EXPECT_EQ(server_.requests("/token").at(0).field("code"), "real-code");
}

// Eight local programs connect and say nothing: the browser's redirect beside them is served at once, not after
// each silent connection has run out its deadline in turn (which would turn them away with a 404 first).
TEST_F(OAuth2ClientTest, SilentLocalConnectionsDoNotHoldUpTheRedirect) {
    auto answer = authorizeWithoutVisiting();
    auto query = browser_.lastQuery();
    auto redirect = redirectOf(query);
    ASSERT_TRUE(redirect);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(*platform::URL::fromString(*redirect)->port()));
    // The sockets stay open until the end, so all eight are still connected when the browser's
    // redirect arrives.
    std::vector<int> silent;
    for (int i = 0; i < 8; ++i) {
        int connection = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        silent.push_back(connection);
    }

    browser_.visit(query["redirect_uri"] + "?code=real-code&state=" + query["state"]);
    settle(answer);
    EXPECT_FALSE(answer->error);
    for (int connection : silent) {
        // Limits the wait to 5 seconds. If the listener left the connection open, recv would
        // return -1, which fails the check below, and the test would not hang.
        timeval wait{5, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte = 0;
        // A result of 0 means the other side closed without sending a byte. An early 404 would
        // give 1 here.
        EXPECT_EQ(::recv(connection, &byte, 1, 0), 0) << "a silent connection was answered before the redirect";
        ::close(connection);
    }
}

TEST_F(OAuth2ClientTest, EveryFailureOfTheSignInIsOneClearErrorAndLeavesNoTokens) {
    // Each case bends one thing about the server or the browser and names the error code that must
    // come of it.
    struct Case {
        const char* name;
        std::function<void(testsupport::FakeAuthorizationServer&, testsupport::FakeBrowser&)> arrange;
        int code;
    };
    using Server = testsupport::FakeAuthorizationServer;
    using Browser = testsupport::FakeBrowser;
    const std::vector<Case> cases = {
        {"browser refused", [](Server&, Browser& browser) { browser.refuse = true; },
         platform::OAuth2ErrorCode::browserRefused},
        {"state of another sign-in",
         [](Server& server, Browser&) {
             // A code does arrive, but with a state this sign-in did not issue, so it must be
             // refused before any exchange.
             server.setRedirectRule([](const auto&) { return std::string("code=c&state=someone-else"); });
         },
         platform::OAuth2ErrorCode::stateMismatch},
        {"no state",
         [](Server& server, Browser&) { server.setRedirectRule([](const auto&) { return std::string("code=c"); }); },
         platform::OAuth2ErrorCode::stateMismatch},
        {"provider error",
         [](Server& server, Browser&) {
             // The right state is echoed, so the provider's error is what gets reported and not a
             // state mismatch. The description is percent-encoded as in a real query.
             server.setRedirectRule([](const auto& query) {
                 return "error=access_denied&error_description=User%20said%20no&state=" + query.at("state");
             });
         },
         platform::OAuth2ErrorCode::authorizationDenied},
        {"no code",
         [](Server& server, Browser&) {
             // The state is correct again, which leaves the missing code as the only fault.
             server.setRedirectRule([](const auto& query) { return "state=" + query.at("state"); });
         },
         platform::OAuth2ErrorCode::invalidRedirect},
        {"token endpoint refuses",
         [](Server& server, Browser&) {
             server.script("/token", 400, json{{"error", "invalid_grant"}});
         },
         platform::OAuth2ErrorCode::tokenRequestFailed},
        {"token reply not JSON",
         [](Server& server, Browser&) { server.script("/token", 200, std::string("<html>busy</html>")); },
         platform::OAuth2ErrorCode::invalidTokenResponse},
        {"token reply without access token",
         [](Server& server, Browser&) {
             // The refresh token in this reply must not be kept: a reply without an access token
             // is rejected as a whole, as the token checks in the loop confirm.
             server.script("/token", 200, json{{"refresh_token", "r"}});
         },
         platform::OAuth2ErrorCode::invalidTokenResponse},
        {"token reply of another token type",
         [](Server& server, Browser&) {
             // The access token is present, but the client works with bearer tokens, so a reply
             // naming another type is unusable.
             server.script("/token", 200, json{{"access_token", "a"}, {"token_type", "mac"}});
         },
         platform::OAuth2ErrorCode::invalidTokenResponse},
        {"token reply with an unreadable lifetime",
         [](Server& server, Browser&) {
             // The lifetime has to be a number; a word in its place rejects the reply even though
             // the access token itself is there.
             server.script("/token", 200, json{{"access_token", "a"}, {"expires_in", "soon"}});
         },
         platform::OAuth2ErrorCode::invalidTokenResponse},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case has its own server and browser, so a scripted reply, a redirect rule or a
        // refusal does not reach the next one.
        testsupport::FakeAuthorizationServer server;
        testsupport::FakeBrowser browser;
        testCase.arrange(server, browser);
        // Scope and redirect addresses are left out, which the client accepts: the cases below
        // fail with their own codes and not with invalidConfiguration.
        json settings = {
            {"client_id", "c"}, {"authorize_uri", server.url("/authorize")}, {"token_uri", server.url("/token")}};
        client_ = platform::OAuth2Client::create(settings);
        client_->setBrowserOpener(browser.opener());
        auto answer = authorize();
        settle(answer);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->domain, platform::OAuth2ErrorDomain);
        EXPECT_EQ(answer->error->code, testCase.code) << answer->error->localizedDescription;
        EXPECT_FALSE(answer->error->localizedDescription.empty());
        // An error comes alone, without parameters, and the client must hold no tokens and no
        // longer count as signing in.
        EXPECT_FALSE(answer->parameters);
        EXPECT_FALSE(client_->accessToken());
        EXPECT_FALSE(client_->refreshToken());
        EXPECT_FALSE(client_->isAuthorizing());
        // Both local objects are about to be destroyed. The client is dropped first and the
        // browser's work joined next, so nothing still uses the server when it goes.
        client_.reset();
        browser.joinAll();
    }
}

TEST_F(OAuth2ClientTest, AnUnansweredSignInTimesOutOrIsCancelledAndItsListenerCloses) {
    client_ = makeClient(settings());
    browser_.visitOpenedAddresses = false;
    client_->authorizationTimeout = 120;
    auto first = authorize();
    auto redirect = redirectOf(browser_.lastQuery());
    ASSERT_TRUE(redirect);
    // With a timeout of 120, nothing may happen at 119 seconds, and the single second added next
    // reaches the limit exactly.
    runLoop().advance(119);
    EXPECT_EQ(first->calls, 0);
    runLoop().advance(1);
    settle(first);
    ASSERT_TRUE(first->error);
    EXPECT_EQ(first->error->code, platform::OAuth2ErrorCode::timedOut);

    // Uses the port of the sign-in that timed out. The call below converts to false when no
    // connection could be made.
    httplib::Client late("127.0.0.1", *platform::URL::fromString(*redirect)->port());
    late.set_connection_timeout(1);
    EXPECT_FALSE(late.Get("/oauth2/callback?code=c")) << "nobody listens once the sign-in has ended";

    auto second = authorize();
    auto third = authorize();  // a new sign-in cancels the one under way
    // Cancels the third sign-in only; the second was already ended when the third began. settle()
    // then shows that each got one answer and not two.
    client_->cancel();
    settle(second);
    settle(third);
    EXPECT_EQ(second->error->code, platform::OAuth2ErrorCode::cancelled);
    EXPECT_EQ(third->error->code, platform::OAuth2ErrorCode::cancelled);
}

// Creating a client from bad settings does not fail by itself; the error comes with each sign-in.
// settle() also requires it to arrive through the run loop, like any other answer, and not inside
// the call.
TEST_F(OAuth2ClientTest, UnusableSettingsFailEverySignInWithTheSettingsError) {
    auto base = settings();
    std::vector<std::pair<const char*, json>> cases;
    // Both helpers change a copy, so a case differs from the working settings in one key and the
    // error can be blamed on that key.
    auto without = [&](const char* key) {
        auto changed = base;
        changed.erase(key);
        return changed;
    };
    auto with = [&](const char* key, json value) {
        auto changed = base;
        changed[key] = std::move(value);
        return changed;
    };
    cases = {{"no client", without("client_id")},
             {"empty client", with("client_id", "")},
             {"no authorization address", without("authorize_uri")},
             {"plain http to another machine", with("token_uri", "http://login.example.com/token")},
             {"redirect off this machine", with("redirect_uris", {"http://example.com/callback"})},
             {"redirect over https", with("redirect_uris", {"https://127.0.0.1/callback"})},
             {"redirect list empty", with("redirect_uris", json::array())},
             {"not a dictionary", json::array()}};
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        client_ = makeClient(value);
        auto answer = authorize();
        settle(answer);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->code, platform::OAuth2ErrorCode::invalidConfiguration);
    }
    // None of the cases may get as far as opening an address; the settings are checked first.
    EXPECT_TRUE(browser_.opened().empty());
}

TEST_F(OAuth2ClientTest, SignedRequestsCarryTheAccessTokenAndReadAJSONObject) {
    // The short lifetime of 60 seconds is what the clock passes near the end of the test.
    server_.script("/token", 200, json{{"access_token", "access-1"}, {"expires_in", 60}});
    server_.script("/v1.0/me", 200, json{{"userPrincipalName", "ann@outlook.com"}});
    // Valid JSON but not an object, so perform() must turn it down although the status is 200.
    server_.script("/list", 200, json::array({1, 2}));
    server_.script("/denied", 401, json{{"error", {{"code", "InvalidAuthenticationToken"}}}});
    client_ = makeClient(settings());

    struct Reply {
        int calls = 0;
        std::optional<json> object;
        std::optional<platform::Error> error;
    };
    // Builds the request and performs it in one go, so the token is whichever the client holds at
    // the time of the call.
    auto get = [&](const std::string& path) {
        auto reply = std::make_shared<Reply>();
        client_->perform(client_->request(*platform::URL::fromString(server_.url(path))),
                         [reply](std::optional<json> object, std::optional<platform::Error> error) {
                             ++reply->calls;
                             reply->object = std::move(object);
                             reply->error = std::move(error);
                         });
        EXPECT_TRUE(runLoop().runUntil([&] { return reply->calls > 0; }, 5.0));
        return reply;
    };

    auto before = get("/v1.0/me");
    ASSERT_TRUE(before->error);
    EXPECT_EQ(before->error->code, platform::OAuth2ErrorCode::notAuthorized);
    // Without a token the request is turned down locally and nothing is sent. That is also why the
    // first request logged for this path, further down, is the signed one.
    EXPECT_TRUE(server_.requests("/v1.0/me").empty());

    settle(authorize());
    // The header is already there when request() returns; perform() is not needed to add it.
    EXPECT_EQ(client_->request(*platform::URL::fromString(server_.url("/x"))).value("Authorization"),
              "Bearer access-1");
    auto profile = get("/v1.0/me");
    ASSERT_FALSE(profile->error);
    EXPECT_EQ((*profile->object)["userPrincipalName"], "ann@outlook.com");
    EXPECT_EQ(server_.requests("/v1.0/me").at(0).header("Authorization"), "Bearer access-1");

    auto list = get("/list");
    ASSERT_TRUE(list->error);
    EXPECT_EQ(list->error->code, platform::OAuth2ErrorCode::invalidResponse);
    // An error status fails the call even though its body is a proper JSON object.
    auto denied = get("/denied");
    ASSERT_TRUE(denied->error);
    EXPECT_EQ(denied->error->code, platform::OAuth2ErrorCode::invalidResponse);

    // 61 seconds is one past the lifetime of 60. The token then disappears by the clock alone, and
    // the next request is refused just as it was before the sign-in.
    runLoop().advance(61);
    EXPECT_FALSE(client_->accessToken()) << "the token's lifetime has run out";
    auto expired = get("/v1.0/me");
    ASSERT_TRUE(expired->error);
    EXPECT_EQ(expired->error->code, platform::OAuth2ErrorCode::notAuthorized);

    client_->forgetTokens();
    EXPECT_FALSE(client_->refreshToken());
}

}  // namespace
