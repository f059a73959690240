/*
 * Checks the URL session against real servers on the loopback address. The fixture runs an HTTP
 * server on its own thread with routes that echo, stall, redirect or send much data, while a small
 * raw socket server supplies replies that a proper server would not send. Completions are recorded
 * in a shared outcome, and they run only while the test runs the main loop, so each test sends,
 * waits for the outcome and then inspects it. Teardown first frees any stalled handler, then drops
 * the session, and stops the server last.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Network/URLError.h"
#include "Platform/Network/URLSession.h"
#include "Tests/Support/Ports.h"
#include "Tests/Support/TestSupport.h"

using platform::Error;
using platform::HTTPURLResponse;
using platform::URL;
using platform::URLRequest;
using platform::URLSession;
using platform::URLSessionConfiguration;
using platform::URLSessionDataTask;
using testsupport::closedPort;
namespace URLErrorCode = platform::URLErrorCode;
using testsupport::runLoop;

namespace {

// Counts the calls instead of keeping a flag, so a completion that runs twice is noticed.
struct Outcome {
    int calls = 0;
    std::string body;
    std::optional<HTTPURLResponse> response;
    std::optional<Error> error;
    std::thread::id thread;
};

// The handler shares ownership of the outcome, so one that runs late still writes to live memory.
// The extra reference also lets a test see through use_count whether the handler has been
// released.
URLSessionDataTask::CompletionHandler recordInto(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](std::string body, std::optional<HTTPURLResponse> response, std::optional<Error> error) {
        ++outcome->calls;
        outcome->body = std::move(body);
        outcome->response = std::move(response);
        outcome->error = std::move(error);
        outcome->thread = std::this_thread::get_id();
    };
}

// Returns false if nothing was called within five seconds, which callers assert on before they
// read the outcome.
bool waitFor(const std::shared_ptr<Outcome>& outcome) {
    return runLoop().runUntil([&] { return outcome->calls > 0; }, 5.0);
}

// Zero means there was no error, so success and failure cases can share one table.
int errorCode(const Outcome& outcome) { return outcome.error ? outcome.error->code : 0; }

// Answers one connection with fixed bytes, for replies no HTTP server would send; then sends `drip` a byte
// at a time, `pause` apart, until the client goes away.
class RawReplyServer {
public:
    // Binds and listens before the thread starts. The port is therefore known when the constructor
    // returns, and a client that connects before accept waits in the backlog.
    explicit RawReplyServer(std::string reply, std::string drip = {},
                            std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, so the system picks a free one; getsockname reads it back
        // below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, reply = std::move(reply), drip = std::move(drip), pause] {
            // The wait is bounded because the destructor joins this thread, and a client that
            // never connects would otherwise block it for good.
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 5000) <= 0) return;
            int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the request header. Closing a socket with
            // unread input can reset the connection, and the client might then lose the reply.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{connection, POLLIN, 0};
                if (::poll(&readable, 1, 5000) <= 0) break;
                auto count = ::recv(connection, buffer, sizeof buffer, 0);
                if (count <= 0) break;
                request.append(buffer, static_cast<std::size_t>(count));
            }
            ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            for (char byte : drip) {
                std::this_thread::sleep_for(pause);
                // A send fails once the client has gone, which ends the drip early. MSG_NOSIGNAL
                // turns the broken pipe into an error result instead of a signal that would end
                // the process.
                if (::send(connection, &byte, 1, MSG_NOSIGNAL) != 1) break;
            }
            ::close(connection);
        });
    }
    ~RawReplyServer() {
        // The thread still uses the listener, so it has to finish before the socket is closed.
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A zlib-wrapped deflate stream ("Content-Encoding: deflate") of `length` zero bytes: one literal, then
// copies of the byte before, 258 at a time, in one block of fixed Huffman codes. 13 KB hold 2 MB.
std::string deflatedZeros(std::size_t length) {
    // The two header bytes read as one number give 30721, which is 31 × 991; a zlib header has to
    // be a multiple of 31.
    std::string out = "\x78\x01";
    std::uint32_t bits = 0;
    int count = 0;
    // Collects bits from the low end and writes out each full byte, so fewer than eight remain
    // between calls. The two header fields and the first literal together give 0x63 as the first
    // byte.
    auto put = [&](std::uint32_t value, int width) {  // header fields go least significant bit first
        bits |= value << count;
        count += width;
        for (; count >= 8; count -= 8, bits >>= 8) out += static_cast<char>(bits & 0xFF);
    };
    auto code = [&](std::uint32_t value, int width) {  // Huffman codes go most significant bit first
        for (int bit = width - 1; bit >= 0; --bit) put((value >> bit) & 1, 1);
    };
    put(1, 1);      // the last block
    put(1, 2);      // fixed codes
    code(0x30, 8);  // literal 0
    // One zero byte has been written as the literal. For 524288 bytes, 524287 are left: 2032
    // copies of 258, then 31 single literals.
    std::size_t left = length - 1;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    // Fills the last byte with zero bits, because the checksum that follows starts on a byte
    // boundary.
    if (count > 0) put(0, 8 - count);
    // Adler-32 of zero bytes: the low sum stays at its starting 1, and the high sum grows by 1 for
    // each byte. For 524288 bytes that is 120, giving 0x00780001.
    std::uint32_t adler = (static_cast<std::uint32_t>(length % 65521) << 16) | 1;
    // The checksum goes out with its most significant byte first, unlike the bit order of the
    // block.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
}

class URLSessionTest : public ::testing::Test {
protected:
    // Registers the routes, binds a free port, starts the server thread and waits until it is
    // running, so that a test's first request finds a server.
    void SetUp() override {
        // One request per connection, so stopping the server never waits on an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        // Returns what the server received as JSON, so a test can check the request from the
        // receiving side.
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            ++requestsSeen_;
            nlohmann::json headers = nlohmann::json::object();
            // A header sent twice keeps only one value here, because the name is the key.
            for (const auto& [name, value] : request.headers) headers[name] = value;
            nlohmann::json reply = {{"method", request.method},
                                    {"body", request.body},
                                    {"headers", headers},
                                    {"query", request.params.count("q") ? request.get_param_value("q") : ""}};
            response.set_header("X-Reply", "echo");
            response.set_content(reply.dump(), "application/json");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Patch("/echo", echo);
        server_.Delete("/echo", echo);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content(R"({"code":"status )" + std::string(request.matches[1]) + R"("})", "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            ++requestsSeen_;
            std::unique_lock lock(mutex_);
            // Waiting releases the mutex, so releaseSlowHandlers can take it. The condition covers
            // a release that came before the wait, and the five seconds bound a handler nobody
            // releases.
            released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
            response.set_content("late", "text/plain");
        });
        server_.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            std::string body(8 * 1024 * 1024, 'x');
            // Marks the start of each 4096-byte block with a letter that runs through the
            // alphabet, so a lost or shifted block changes the content and not just the length.
            for (std::size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + (i / 4096) % 26);
            response.set_content(body, "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/echo?q=moved");
        });
        // Binds on this thread, so the port is known before the server thread starts and is not
        // written while handlers run.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        session_ = URLSession::create();
    }

    void TearDown() override {
        // Must come before the stop and the join, which would otherwise wait for a stalled handler
        // to run out its five seconds.
        releaseSlowHandlers();
        session_.reset();
        server_.stop();
        serverThread_.join();
    }

    void releaseSlowHandlers() {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler cannot check the flag and then miss the notification.
        // It stays set for the rest of the test.
        release_ = true;
        released_.notify_all();
    }

    URL address(const std::string& path, const std::string& scheme = "http") const {
        return *URL::fromString(scheme + "://127.0.0.1:" + std::to_string(port_) + path);
    }

    // The task is not kept by the caller, so a request has to finish on the session's own hold of
    // it.
    std::shared_ptr<Outcome> send(URLSession& session, URLRequest request) {
        auto outcome = std::make_shared<Outcome>();
        session.dataTask(std::move(request), recordInto(outcome))->resume();
        return outcome;
    }
    std::shared_ptr<Outcome> send(URLRequest request) { return send(*session_, std::move(request)); }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    std::shared_ptr<URLSession> session_;
    // Atomic because handlers count on server threads while the test reads. Only the echo and slow
    // routes count.
    std::atomic<int> requestsSeen_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_.
    bool release_ = false;
};

TEST_F(URLSessionTest, SendsMethodHeadersAndBodyAndReceivesTheReply) {
    struct Case {
        const char* method;
        std::optional<std::string> body;
        std::optional<std::string> contentType;
    };
    const Case cases[] = {
        {"GET", std::nullopt, std::nullopt},
        {"POST", R"({"username":"jane"})", "application/json"},
        {"PATCH", R"({"password":"n3w"})", "application/json"},
        {"DELETE", std::nullopt, std::nullopt},
        // Without a content type of its own a body goes without one (no form type added).
        {"POST", "raw", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // The escaped space has to reach the server as written and be decoded there to "a b".
        URLRequest request(address("/echo?q=a%20b"));
        request.httpMethod = c.method;
        request.httpBody = c.body;
        request.setValue("Bearer token-123", "Authorization");
        request.setValue("application/json", "Accept");
        if (c.contentType) request.setValue(*c.contentType, "Content-Type");
        auto outcome = send(request);
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_FALSE(outcome->error) << outcome->error->localizedDescription;
        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->statusCode(), 200);
        // Asked for in lower case although the server sends "X-Reply": field names are matched
        // without regard to case.
        EXPECT_EQ(outcome->response->value("x-reply"), "echo");
        EXPECT_EQ(outcome->response->value("Content-Type"), "application/json");
        EXPECT_EQ(outcome->response->url(), request.url);
        auto echoed = nlohmann::json::parse(outcome->body);
        EXPECT_EQ(echoed["method"], c.method);
        EXPECT_EQ(echoed["body"], c.body.value_or(""));
        EXPECT_EQ(echoed["query"], "a b");
        EXPECT_EQ(echoed["headers"]["Authorization"], "Bearer token-123");
        EXPECT_EQ(echoed["headers"]["Accept"], "application/json");
        // "none" stands for an absent header on both sides, so a content type added by the client
        // would show as a difference.
        EXPECT_EQ(echoed["headers"].value("Content-Type", "none"), c.contentType.value_or("none"));
        // An Expect header would ask the server for an interim reply before the body is sent.
        EXPECT_FALSE(echoed["headers"].contains("Expect"));
    }
}

TEST_F(URLSessionTest, EveryHTTPStatusArrivesAsAResponseWithItsBody) {
    // A 401 or 500 is still a complete HTTP exchange, so it arrives as a response with its body
    // and without an error.
    for (int status : {200, 401, 500}) {
        SCOPED_TRACE(status);
        auto outcome = send(URLRequest(address("/status/" + std::to_string(status))));
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_FALSE(outcome->error);
        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->statusCode(), status);
        EXPECT_EQ(outcome->body, R"({"code":"status )" + std::to_string(status) + R"("})");
    }
}

TEST_F(URLSessionTest, CompletionRunsOnTheMainQueueOnlyWhenTheRunLoopRuns) {
    auto outcome = send(URLRequest(address("/echo")));
    // Wait (in real time) until the network thread has posted the completion.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!runLoop().hasPendingWork() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(runLoop().hasPendingWork());
    // The completion is already queued here but has not run, since yielding in the loop above does
    // not run the main loop.
    EXPECT_EQ(outcome->calls, 0);
    runLoop().runUntilIdle();
    EXPECT_EQ(outcome->calls, 1);
    // The loop was run from this thread, so the completion ran here and not on the network thread.
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
}

TEST_F(URLSessionTest, ASilentServerTimesOutAfterTheShorterTimeout) {
    URLRequest shortRequest(address("/slow"));
    // Here the request has the shorter limit; in the second case the configuration has it. Each
    // must win over the other side's default.
    shortRequest.timeoutInterval = 0.2;
    auto byRequest = send(shortRequest);

    auto quickSession = URLSession::create(URLSessionConfiguration{0.2});
    auto byConfiguration = send(*quickSession, URLRequest(address("/slow")));

    ASSERT_TRUE(waitFor(byRequest));
    ASSERT_TRUE(waitFor(byConfiguration));
    EXPECT_EQ(errorCode(*byRequest), URLErrorCode::TimedOut);
    EXPECT_EQ(errorCode(*byConfiguration), URLErrorCode::TimedOut);
    EXPECT_EQ(byRequest->error->domain, "NSURLErrorDomain");
    EXPECT_EQ(byRequest->error->localizedDescription, "The request timed out.");
    EXPECT_FALSE(byRequest->response);
    EXPECT_TRUE(byRequest->body.empty());
}

TEST_F(URLSessionTest, AnUnboundedTimeoutNeverExpiresEarly) {
    // Infinity has no integer form, so a conversion to whole milliseconds has to treat it as "no
    // limit" and not as some small or negative number.
    auto unbounded = URLSession::create(URLSessionConfiguration{std::numeric_limits<double>::infinity()});
    URLRequest request(address("/echo"));
    request.timeoutInterval = std::numeric_limits<double>::infinity();
    auto outcome = send(*unbounded, request);
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(outcome->response->statusCode(), 200);
}

TEST_F(URLSessionTest, TransportFailuresCarryThePlatformCodes) {
    struct Case {
        const char* name;
        std::string address;
        int code;
    };
    // The ".invalid" top-level domain is reserved and never resolves. The last three addresses
    // fail on their form, before any connection.
    const Case cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/",
         URLErrorCode::CannotConnectToHost},
        {"host not found", "http://kestrova-test.invalid/", URLErrorCode::CannotFindHost},
        {"TLS to a plain HTTP server", address("/echo", "https").absoluteString(),
         URLErrorCode::SecureConnectionFailed},
        {"unsupported scheme", "ftp://127.0.0.1:" + std::to_string(port_) + "/", URLErrorCode::UnsupportedURL},
        {"relative address", "/echo", URLErrorCode::UnsupportedURL},
        {"no host", "http:/echo", URLErrorCode::BadURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = send(URLRequest(*URL::fromString(c.address)));
        // Even an address that can never be used reports through the completion, so callers have a
        // single path for errors.
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(errorCode(*outcome), c.code);
        EXPECT_EQ(outcome->error->domain, platform::URLErrorDomain);
        EXPECT_FALSE(outcome->response);
    }
}

TEST_F(URLSessionTest, HeaderOrMethodThatWouldSplitTheRequestIsRefusedUnsent) {
    URLRequest injectedValue(address("/echo"));
    // A line break inside a value would end that header line and turn the rest into a header of
    // its own. The same is tried below through the name and the method.
    injectedValue.setValue("Bearer x\r\nX-Admin: yes", "Authorization");
    URLRequest injectedName(address("/echo"));
    injectedName.setValue("1", "X-Evil: 1\r\nX-Other");
    URLRequest injectedMethod(address("/echo"));
    injectedMethod.httpMethod = "GET /admin HTTP/1.1\r\n";
    for (const auto& request : {injectedValue, injectedName, injectedMethod}) {
        auto outcome = send(request);
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(errorCode(*outcome), URLErrorCode::Unknown);
    }
    // The refusal happens before sending: the echo route was never reached.
    EXPECT_EQ(requestsSeen_, 0);
}

TEST_F(URLSessionTest, MalformedRepliesBecomeErrors) {
    struct Case {
        const char* name;
        std::string reply;
        int code;
    };
    // The third reply announces 100 bytes and sends 5. In the last one "zz" is not a hexadecimal
    // chunk size.
    const Case cases[] = {
        {"not HTTP", "garbage\r\n\r\n", URLErrorCode::BadServerResponse},
        {"bad status line", "HTTP/1.1 abc\r\n\r\n", URLErrorCode::BadServerResponse},
        {"body shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort",
         URLErrorCode::NetworkConnectionLost},
        {"closed without reply", "", URLErrorCode::NetworkConnectionLost},
        {"broken chunking", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
         URLErrorCode::NetworkConnectionLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, since it answers a single connection. Its destructor at the
        // end of the round joins the thread.
        RawReplyServer raw(c.reply);
        auto outcome = send(URLRequest(*URL::fromString("http://127.0.0.1:" + std::to_string(raw.port()) + "/")));
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(errorCode(*outcome), c.code);
        // Holds even where a valid status line had arrived: a reply that breaks off is given as an
        // error alone.
        EXPECT_FALSE(outcome->response);
    }
}

TEST_F(URLSessionTest, RepliesPastTheLimitsFailInsteadOfFillingMemory) {
    URLSessionConfiguration limited;
    limited.maximumResponseBodyLength = 1024 * 1024;
    auto session = URLSession::create(limited);
    // Content-Length counts the bytes as sent, which for a deflated body is far less than the
    // decoded length.
    auto reply = [](const std::string& headers, const std::string& body) {
        return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    std::string manyFields;
    // Each field is short, but 30000 of them add up to about 529 KB of header.
    for (int i = 0; i < 30000; ++i) manyFields += "X-Field-" + std::to_string(i) + ": v\r\n";
    struct Case {
        const char* name;
        std::string reply;
        int code;
        std::size_t bodyLength;
    };
    // The 8 MiB of zeros travel as about 53 KB, far below the 1 MiB limit, so only counting
    // decoded bytes catches them. The plain body is one byte too long. The three large fields
    // share a name and hold 270 KiB together.
    const Case cases[] = {
        {"decoded within the limit", reply("Content-Encoding: deflate\r\n", deflatedZeros(512 * 1024)), 0, 512 * 1024},
        {"inflates past the limit", reply("Content-Encoding: deflate\r\n", deflatedZeros(8 * 1024 * 1024)),
         URLErrorCode::DataLengthExceedsMaximum, 0},
        {"plain body past the limit", reply("", std::string(1024 * 1024 + 1, 'x')),
         URLErrorCode::DataLengthExceedsMaximum, 0},
        {"thousands of header fields", reply(manyFields, "{}"), URLErrorCode::BadServerResponse, 0},
        {"one enormous header field",
         reply("X-Big: " + std::string(90 * 1024, 'v') + "\r\nX-Big: " + std::string(90 * 1024, 'v') +
                   "\r\nX-Big: " + std::string(90 * 1024, 'v') + "\r\n",
               "{}"),
         URLErrorCode::BadServerResponse, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawReplyServer raw(c.reply);
        auto outcome =
            send(*session, URLRequest(*URL::fromString("http://127.0.0.1:" + std::to_string(raw.port()) + "/")));
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(errorCode(*outcome), c.code);
        // The deflated body decodes to zero bytes; in the failing cases the length is 0, so no
        // partial body may be handed over.
        EXPECT_EQ(outcome->body, std::string(c.bodyLength, '\0'));
        EXPECT_EQ(outcome->response.has_value(), c.code == 0);
    }
}

TEST_F(URLSessionTest, AServerTricklingItsReplyHitsTheOverallDeadline) {
    // Each byte comes well inside the idle time-out; the whole reply would take half a minute.
    URLSessionConfiguration configuration;
    // Bytes arrive 0.3 seconds apart, inside this idle limit of 1 second. A time-out can therefore
    // only come from the overall limit of 1.5 seconds.
    configuration.timeoutIntervalForRequest = 1.0;
    configuration.timeoutIntervalForResource = 1.5;
    auto session = URLSession::create(configuration);
    RawReplyServer raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", std::string(100, 'x'),
                       std::chrono::milliseconds(300));
    auto outcome = send(*session, URLRequest(*URL::fromString("http://127.0.0.1:" + std::to_string(raw.port()) + "/")));
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(errorCode(*outcome), URLErrorCode::TimedOut);
    EXPECT_FALSE(outcome->response);
}

TEST_F(URLSessionTest, CancelEndsTheTaskWithTheCancelledErrorOnce) {
    auto beforeResume = std::make_shared<Outcome>();
    auto suspended = session_->dataTask(URLRequest(address("/slow")), recordInto(beforeResume));
    // Cancelled while still suspended. The resume that follows must not send it, yet the
    // completion still has to report the cancellation.
    suspended->cancel();
    suspended->resume();

    auto inFlight = std::make_shared<Outcome>();
    auto running = session_->dataTask(URLRequest(address("/slow")), recordInto(inFlight));
    running->resume();
    // Waits until the server has the request, so the cancel meets a task in flight. The count of
    // one also shows that the suspended task was not sent.
    ASSERT_TRUE(runLoop().runUntil([&] { return requestsSeen_ == 1; }, 5.0));
    running->cancel();
    // A second cancel must not produce a second completion, which the call counts below check.
    running->cancel();

    ASSERT_TRUE(waitFor(beforeResume));
    ASSERT_TRUE(waitFor(inFlight));
    EXPECT_EQ(errorCode(*beforeResume), URLErrorCode::Cancelled);
    EXPECT_EQ(errorCode(*inFlight), URLErrorCode::Cancelled);
    EXPECT_EQ(inFlight->error->localizedDescription, "cancelled");
    releaseSlowHandlers();
    // The condition is never true, so this runs the loop for the full 0.2 seconds and gives a late
    // second completion the chance to appear.
    runLoop().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(beforeResume->calls, 1);
    EXPECT_EQ(inFlight->calls, 1);
    EXPECT_EQ(requestsSeen_, 1) << "a task cancelled before resume sends nothing";
}

TEST_F(URLSessionTest, DestroyingASessionDropsItsUnfinishedTasks) {
    auto session = URLSession::create();
    auto inFlight = std::make_shared<Outcome>();
    auto notResumed = std::make_shared<Outcome>();
    auto task = session->dataTask(URLRequest(address("/slow")), recordInto(inFlight));
    auto neverStarted = session->dataTask(URLRequest(address("/echo")), recordInto(notResumed));
    task->resume();
    ASSERT_TRUE(runLoop().runUntil([&] { return requestsSeen_ == 1; }, 5.0));

    session.reset();
    // One reference is the test's own pointer. The handler's copy is gone although the test still
    // holds the task.
    EXPECT_EQ(inFlight.use_count(), 1) << "the in-flight completion is released with the session";
    // Tasks may outlive their session: cancelling or resuming one afterwards does nothing and
    // calls no completion.
    task->cancel();
    neverStarted->resume();
    EXPECT_EQ(notResumed.use_count(), 1);
    runLoop().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(inFlight->calls, 0);
    EXPECT_EQ(notResumed->calls, 0);
    EXPECT_EQ(requestsSeen_, 1);
}

TEST_F(URLSessionTest, LargeBodiesArriveWhole) {
    // Download and upload are under way in one session at the same time, so neither may disturb
    // the other's data.
    auto download = send(URLRequest(address("/large")));
    URLRequest upload(address("/echo"));
    upload.httpMethod = "POST";
    upload.httpBody = std::string(3 * 1024 * 1024, 'u');
    auto uploaded = send(upload);

    ASSERT_TRUE(waitFor(download));
    ASSERT_TRUE(waitFor(uploaded));
    ASSERT_EQ(download->body.size(), 8u * 1024 * 1024);
    // Block 27 starts with the letter at 27 mod 26 = 1, which is 'b'; a body put together wrongly
    // would likely show 'x' here.
    EXPECT_EQ(download->body[4096 * 27], 'b');
    EXPECT_EQ(nlohmann::json::parse(uploaded->body)["body"].get<std::string>().size(), upload.httpBody->size());
}

TEST_F(URLSessionTest, FollowsRedirectionsAndReportsTheFinalAddress) {
    auto outcome = send(URLRequest(address("/redirect")));
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(outcome->response->statusCode(), 200);
    // The server redirects with a relative address, so it has to be resolved against the original
    // one before it is followed and reported.
    EXPECT_EQ(outcome->response->url(), address("/echo?q=moved"));
    EXPECT_EQ(nlohmann::json::parse(outcome->body)["query"], "moved");
}

TEST_F(URLSessionTest, TheSharedSessionSendsAPlainGet) {
    auto outcome = std::make_shared<Outcome>();
    // Passes an address instead of a request, so the method is the default one.
    URLSession::shared().dataTask(address("/echo"), recordInto(outcome))->resume();
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(nlohmann::json::parse(outcome->body)["method"], "GET");
}

}  // namespace
