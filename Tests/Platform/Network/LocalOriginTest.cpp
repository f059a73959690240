/*
 * Checks that a web origin can be served by a function inside the process while clients go on
 * using the ordinary URL session. A responder is registered for a scheme, host and port; the
 * session then delivers its reply on the main queue like any other. Registrations outlive the call
 * that made them, so each test stops serving the origin it registered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Network/LocalOrigin.h"
#include "Platform/Network/URLSession.h"
#include "Tests/Support/TestSupport.h"

namespace {

using platform::LocalOrigin;
using platform::LocalReply;
using platform::URL;

struct OriginAnswer {
    std::optional<int> status;
    std::string body;
    std::optional<std::string> contentType;
    bool error = false;
};

// Sends a GET through the shared session and runs the main loop until the completion has set done,
// for five seconds at most.
OriginAnswer fetch(const std::string& address) {
    OriginAnswer answer;
    bool done = false;
    auto task = platform::URLSession::shared().dataTask(
        *URL::fromString(address),
        [&](std::string body, std::optional<platform::HTTPURLResponse> response, std::optional<platform::Error> error) {
            done = true;
            answer.error = error.has_value();
            answer.body = std::move(body);
            // Without a response the status stays empty, so a comparison with 200 fails instead of
            // reading a missing value.
            if (response) {
                answer.status = response->statusCode();
                answer.contentType = response->value("Content-Type");
            }
        });
    task->resume();
    EXPECT_FALSE(done) << "the reply comes on the main queue, never inside resume()";
    testsupport::runLoop().runUntil([&] { return done; }, 5.0);
    return answer;
}

TEST(LocalOriginTest, AnOriginIsAnsweredInTheProcessWithItsResponderWhatTheRequestAsked) {
    std::vector<std::string> asked;
    // Registered with capitals in the host and fetched below in other spellings, so matching has
    // to ignore case.
    ASSERT_TRUE(LocalOrigin::serve("https://Docs.Example.org", [&](const platform::URLRequest& request) {
        asked.push_back(request.url.path());
        LocalReply reply;
        // The path chooses the reply, which shows that the responder sees the actual request:
        // "/terms" gives 200, "/missing" gives 404.
        reply.statusCode = request.url.path() == "/terms" ? 200 : 404;
        reply.body = reply.statusCode == 200 ? "the terms" : "";
        reply.headers.setValue("text/plain", "Content-Type");
        return reply;
    }));
    auto terms = fetch("https://docs.example.org/terms");
    EXPECT_EQ(terms.status, 200);
    EXPECT_EQ(terms.body, "the terms");
    EXPECT_EQ(terms.contentType, "text/plain");
    EXPECT_FALSE(terms.error);
    EXPECT_EQ(fetch("https://DOCS.example.org:443/missing").status, 404) << "host case and the default port match";
    // Exactly two entries, so each fetch called the responder once, in order.
    EXPECT_EQ(asked, (std::vector<std::string>{"/terms", "/missing"}));

    // Another scheme or port is another origin.
    for (const char* other : {"http://docs.example.org/terms", "https://docs.example.org:8443/terms",
                              "https://www.docs.example.org/terms"}) {
        EXPECT_FALSE(LocalOrigin::responderFor(*URL::fromString(other))) << other;
    }
    // Ends the registration under a different spelling from the one it was made with. The
    // responder refers to the local asked, so it must not stay registered after this test.
    LocalOrigin::stopServing("https://docs.example.org");
    EXPECT_FALSE(LocalOrigin::responderFor(*URL::fromString("https://docs.example.org/terms")));
}

TEST(LocalOriginTest, OnlyAWebOriginCanBeServed) {
    auto responder = [](const platform::URLRequest&) { return LocalReply{}; };
    // An origin is a scheme, host and port. These carry a path or a query, use another scheme,
    // lack a scheme, or are empty.
    for (const char* refused : {"https://docs.example.org/legal", "https://docs.example.org?x=1",
                                "ftp://docs.example.org", "file:///etc", "docs.example.org", ""}) {
        EXPECT_FALSE(LocalOrigin::serve(refused, responder)) << refused;
    }
    EXPECT_FALSE(LocalOrigin::serve("https://docs.example.org", nullptr)) << "a responder is needed";
    // A lone trailing slash still counts as a bare origin, and stopServing below finds it without
    // the slash.
    EXPECT_TRUE(LocalOrigin::serve("http://127.0.0.1:8080/", responder));
    EXPECT_TRUE(LocalOrigin::responderFor(*URL::fromString("http://127.0.0.1:8080/any")));
    LocalOrigin::stopServing("http://127.0.0.1:8080");
    EXPECT_FALSE(LocalOrigin::responderFor(*URL::fromString("http://127.0.0.1:8080/any")));
}

}  // namespace
