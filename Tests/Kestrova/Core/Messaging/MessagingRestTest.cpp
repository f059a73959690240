#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Messaging/MessagingRest.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/Ports.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::closedPort;
using testsupport::runLoop;

namespace {

constexpr const char* storedToken = "stored-access-token-5f2c";

struct RestOutcome {
    int calls = 0;
    std::optional<int> status;
    std::optional<json> reply;
    std::optional<platform::Error> error;
};

class MessagingRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        keychain_->set(storedToken, ACCESS_TOKEN);

        server_.set_keep_alive_max_count(1);
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            json headers = json::object();
            for (const auto& [name, value] : request.headers) headers[name] = value;
            json query = json::object();
            for (const auto& [name, value] : request.params) query[name] = value;
            json reply = {{"method", request.method}, {"body", request.body}, {"headers", headers}, {"query", query}};
            response.set_content(reply.dump(), "application/json");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Patch("/echo", echo);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content(R"({"code":"AGEP4092","description":["taken"]})", "application/json");
        });
        server_.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server_.Get("/fragment", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("42", "application/json");
        });
        server_.Get("/html", [](const httplib::Request&, httplib::Response& response) {
            response.status = 502;
            response.set_content("<html>Bad gateway, token=leaked-in-html</html>", "text/html");
        });
        server_.Post("/login", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"access_token":"reply-access-91","refresh_token":"reply-refresh-92",)"
                                 R"("expires_in":3600})",
                                 "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        rest_ = MessagingRest::create({base() + "/%@", base()});
    }

    void TearDown() override {
        server_.stop();
        serverThread_.join();
        platform::testing::setStandardKeychain(nullptr);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::shared_ptr<RestOutcome> send(MessagingRest& rest, const std::string& url,
                                      MessagingRestHttpMethod method = MessagingRestHttpMethod::get,
                                      std::optional<json> body = std::nullopt,
                                      std::optional<MessagingRest::Headers> headers = std::nullopt,
                                      std::optional<MessagingRest::Params> params = std::nullopt) {
        auto outcome = std::make_shared<RestOutcome>();
        rest.send(
            url, headers, params, body, method,
            [outcome](int status, std::optional<JSONText> reply) {
                ++outcome->calls;
                outcome->status = status;
                if (reply) outcome->reply = reply->json();
            },
            [outcome](platform::Error error) {
                ++outcome->calls;
                outcome->error = std::move(error);
            },
            "testCall(request:successCompletion:errorCompletion:)");
        EXPECT_EQ(outcome->calls, 0) << "answered inside the call";
        EXPECT_TRUE(runLoop().runUntil([&] { return outcome->calls > 0; }, 5.0));
        runLoop().runUntilIdle();
        EXPECT_EQ(outcome->calls, 1);
        return outcome;
    }
    std::shared_ptr<RestOutcome> send(const std::string& url,
                                      MessagingRestHttpMethod method = MessagingRestHttpMethod::get,
                                      std::optional<json> body = std::nullopt,
                                      std::optional<MessagingRest::Headers> headers = std::nullopt,
                                      std::optional<MessagingRest::Params> params = std::nullopt) {
        return send(*rest_, url, method, std::move(body), std::move(headers), std::move(params));
    }

    static const json& seenHeaders(const RestOutcome& outcome) { return outcome.reply->at("headers"); }

    std::shared_ptr<platform::Keychain> keychain_;
    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    std::shared_ptr<MessagingRest> rest_;
};

TEST_F(MessagingRestTest, GetSendsAcceptQueryItemsAndTheStoredBearerToken) {
    auto outcome = send(base() + "/echo", MessagingRestHttpMethod::get, std::nullopt, std::nullopt,
                        MessagingRest::Params{{"username", "ann lee"}, {"mode", "a&b"}});
    ASSERT_TRUE(outcome->reply);
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(outcome->reply->at("method"), "GET");
    EXPECT_EQ(outcome->reply->at("query"), (json{{"username", "ann lee"}, {"mode", "a&b"}}));
    const auto& headers = seenHeaders(*outcome);
    EXPECT_EQ(headers.value("Accept", ""), "application/json");
    EXPECT_FALSE(headers.contains("Content-Type"));
    EXPECT_EQ(headers.value("Authorization", ""), std::string("Bearer ") + storedToken);
}

TEST_F(MessagingRestTest, PostAndPatchSendContentTypeAndTheJsonBody) {
    const json body = {{"username", "ann"}, {"user_metadata", {{"firstname", "Ann"}}}};
    for (auto method : {MessagingRestHttpMethod::post, MessagingRestHttpMethod::patch}) {
        auto outcome = send(base() + "/echo", method, body, MessagingRest::Headers{{"X-Extra", "1"}});
        ASSERT_TRUE(outcome->reply);
        EXPECT_EQ(outcome->reply->at("method"), toString(method));
        EXPECT_EQ(json::parse(outcome->reply->at("body").get<std::string>()), body);
        const auto& headers = seenHeaders(*outcome);
        EXPECT_EQ(headers.value("Content-Type", ""), "application/json");
        EXPECT_EQ(headers.value("X-Extra", ""), "1");
        EXPECT_EQ(headers.value("Authorization", ""), std::string("Bearer ") + storedToken);
    }
}

TEST_F(MessagingRestTest, BearerRules) {
    // The request's own authorization is sent as it is, in place of the stored token.
    auto own = send(base() + "/echo", MessagingRestHttpMethod::post, json::object(),
                    MessagingRest::Headers{{"authorization", "Bearer transaction-7"}});
    EXPECT_EQ(seenHeaders(*own).value("authorization", ""), "Bearer transaction-7");
    EXPECT_FALSE(seenHeaders(*own).contains("Authorization"));

    // Another host, even the same machine under another name or port, never gets the stored token.
    auto elsewhere = MessagingRest::create({"https://api.kestrova.app/%@", "http://127.0.0.1:1"});
    auto other = send(*elsewhere, base() + "/echo");
    EXPECT_FALSE(seenHeaders(*other).contains("Authorization"));
    auto byName = send("http://localhost:" + std::to_string(port_) + "/echo");
    EXPECT_FALSE(seenHeaders(*byName).contains("Authorization"));

    // Without a stored token there is nothing to add.
    keychain_->removeObject(ACCESS_TOKEN);
    auto none = send(base() + "/echo");
    EXPECT_FALSE(seenHeaders(*none).contains("Authorization"));
}

TEST_F(MessagingRestTest, EveryStatusIsAnAnswerWithItsJson) {
    for (int status : {200, 400, 401, 404, 500}) {
        auto outcome = send(base() + "/status/" + std::to_string(status));
        EXPECT_EQ(outcome->status, status);
        EXPECT_EQ(outcome->reply, (json{{"code", "AGEP4092"}, {"description", {"taken"}}})) << status;
        EXPECT_FALSE(outcome->error);
    }
    auto empty = send(base() + "/empty");
    EXPECT_EQ(empty->status, 204);
    EXPECT_FALSE(empty->reply);
    auto fragment = send(base() + "/fragment");
    EXPECT_EQ(fragment->reply, json(42));
}

TEST_F(MessagingRestTest, FailuresReachTheErrorCallbackWithTheirCodes) {
    auto html = send(base() + "/html");
    ASSERT_TRUE(html->error);
    EXPECT_EQ(html->error->code, MessagingRest::jsonParseErrorCode);

    auto refused = send("http://127.0.0.1:" + std::to_string(closedPort()) + "/echo");
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain, platform::URLErrorDomain);
    EXPECT_EQ(refused->error->code, platform::URLErrorCode::CannotConnectToHost);

    for (const std::string address : {"", "http://bad host/%@", "http://[::1"}) {
        auto unparsable = send(address);
        ASSERT_TRUE(unparsable->error) << address;
        EXPECT_EQ(unparsable->error->domain, "Failed to create URLComponents");
        EXPECT_EQ(unparsable->error->code, MessagingRest::unknownErrorCode);
    }
}

TEST_F(MessagingRestTest, LogLinesCarryTheCallButNoSecret) {
    platform::testing::ConsoleCapture console;
    const json body = {{"username", "ann"},
                       {"password", "hunter2-secret"},
                       {"code", "731904"},
                       {"refresh_token", "request-refresh-55"},
                       {"nested", {{"authorizationCode", "google-auth-66"}, {"serverAuthCode", "google-auth-67"}}}};
    send(base() + "/login", MessagingRestHttpMethod::post, body);
    send(base() + "/echo", MessagingRestHttpMethod::post, json::object(),
         MessagingRest::Headers{{"Authorization", "Bearer transaction-token-77"}});
    send(base() + "/html");

    bool sawBegin = false, sawComplete = false, sawEnd = false, sawUser = false;
    for (const auto& line : console.lines()) {
        for (const char* secret :
             {"hunter2-secret", "731904", "request-refresh-55", "google-auth-66", "google-auth-67", "reply-access-91",
              "reply-refresh-92", storedToken, "transaction-token-77", "Bearer", "leaked-in-html"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        sawBegin |= line.find("]: BEGIN: testCall(request:successCompletion:errorCompletion:)") != std::string::npos;
        sawComplete |= line.find("]: COMPLETE: testCall(") != std::string::npos;
        sawEnd |= line.find("]: ## END: testCall(request:successCompletion:errorCompletion:) ##") != std::string::npos;
        sawUser |= line.find("\"ann\"") != std::string::npos;
    }
    EXPECT_TRUE(sawBegin);
    EXPECT_TRUE(sawComplete);
    EXPECT_TRUE(sawEnd);
    EXPECT_TRUE(sawUser) << "what is not secret is still logged";
    ASSERT_FALSE(console.lines().empty());
    EXPECT_EQ(console.lines().front(), std::string(55, '#'));
}

TEST(MessagingRest, RedactsSecretsAtAnyDepthAndKeepsTheRest) {
    const json body = {{"Password", "a"},         {"newPassword", "b"}, {"access_token", "c"},
                       {"transactionToken", "d"}, {"otp", "e"},         {"email", "x@y.z"},
                       {"zip", "02110"},          {"footprint", "f"},   {"list", {{{"code", "1"}, {"scanId", "s"}}}}};
    const json expected = {{"Password", "<hidden>"},
                           {"newPassword", "<hidden>"},
                           {"access_token", "<hidden>"},
                           {"transactionToken", "<hidden>"},
                           {"otp", "<hidden>"},
                           {"email", "x@y.z"},
                           {"zip", "02110"},
                           {"footprint", "f"},
                           {"list", {{{"code", "<hidden>"}, {"scanId", "s"}}}}};
    EXPECT_EQ(json::parse(MessagingRest::redactedForLog(body)), expected);
    EXPECT_EQ(MessagingRest::redactedForLog(json("plain")), "\"plain\"");
}

TEST(MessagingRestHttpMethod, RawTextsInOrder) {
    EXPECT_EQ(toString(MessagingRestHttpMethod::post), "POST");
    EXPECT_EQ(toString(MessagingRestHttpMethod::get), "GET");
    EXPECT_EQ(toString(MessagingRestHttpMethod::patch), "PATCH");
    EXPECT_EQ(fromString<MessagingRestHttpMethod>("PATCH"), MessagingRestHttpMethod::patch);
    EXPECT_EQ(fromString<MessagingRestHttpMethod>("get"), std::nullopt);
}

}  // namespace
