/*
 * Runs two loopback listeners so that client code can be tested over real sockets. The HTTP server
 * records a request and picks its scripted reply under one mutex, on its own threads, while the
 * test thread scripts paths and reads the records through the same mutex. The second listener
 * reads a request head, counts it and hangs up, to produce transport failures. Both are up when
 * the constructor returns, and the destructor stops and joins their threads. The free functions
 * point a client at the server and script the replies that follow a login, which should be in
 * place before the client asks for them.
 */
#pragma once
// A local HTTP server on 127.0.0.1 that plays both services for the client's
// tests: each path answers from a queue of scripted replies (the last one
// repeats) and every request is recorded. A second listener takes requests
// and closes the connection without a reply.

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingRest.h"

namespace testsupport {

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string location;  // a redirection target

    static ScriptedReply json(int status, const nlohmann::json& body) { return raw(status, body.dump()); }
    // The content type stays application/json even for a body that is not JSON, so malformed
    // replies still reach the client's JSON handling.
    static ScriptedReply raw(int status, std::string body) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static ScriptedReply redirect(std::string location) {
        ScriptedReply reply = raw(302, "");
        reply.location = std::move(location);
        return reply;
    }
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::map<std::string, std::string> query;
    std::string body;

    // Parses without exceptions: a malformed or empty body gives a discarded value, which the
    // caller can test with is_discarded().
    nlohmann::json jsonBody() const { return nlohmann::json::parse(body, nullptr, false); }
    // HTTP header names ignore case but the map's keys do not, hence the scan instead of a lookup.
    std::optional<std::string> header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
        }
        return std::nullopt;
    }
};

class ServiceTestServer {
public:
    ServiceTestServer() {
        // Limits a connection to one request, so no idle connection is held open between requests.
        server_.set_keep_alive_max_count(1);
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            // The answer for a path with no script; such a request is still recorded.
            auto reply = ScriptedReply::raw(404, "");
            {
                std::lock_guard lock(mutex_);
                RecordedRequest recorded{request.method, request.path, {}, {}, request.body};
                // The maps hold one value per name, so a repeated header or query parameter keeps
                // the last one seen.
                for (const auto& [name, value] : request.headers) recorded.headers[name] = value;
                for (const auto& [name, value] : request.params) recorded.query[name] = value;
                requests_.push_back(std::move(recorded));
                auto found = replies_.find(request.path);
                if (found != replies_.end() && !found->second.empty()) {
                    reply = found->second.front();
                    // The final reply stays in the queue. With replies A and B scripted, four
                    // requests get A, B, B, B.
                    if (found->second.size() > 1) found->second.pop_front();
                }
            }
            response.status = reply.status;
            if (!reply.location.empty()) response.set_header("Location", reply.location);
            if (!reply.body.empty()) response.set_content(reply.body, reply.contentType);
        };
        // Matches any path, but only for the three methods registered below; a request with
        // another method does not reach the handler and is not recorded.
        const char* pattern = R"(/.*)";
        server_.Get(pattern, handle);
        server_.Post(pattern, handle);
        server_.Patch(pattern, handle);
        // Binding happens before the thread starts, so port_ is already set when the listener runs
        // and when the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        startDropper();
    }

    ~ServiceTestServer() {
        // Stopping the server makes listen_after_bind() return, which lets the join finish. The
        // drop listener is closed last, because its thread uses the descriptor until it has been
        // joined.
        server_.stop();
        thread_.join();
        stopDropper_ = true;
        dropper_.join();
        ::close(dropListener_);
    }

    // The handler and both threads capture this, so the object must stay at one address.
    ServiceTestServer(const ServiceTestServer&) = delete;
    ServiceTestServer& operator=(const ServiceTestServer&) = delete;

    // The data service's base-URL setting and the identity service's base address.
    std::string dataBase() const { return origin() + "/data/%@"; }
    std::string identityBase() const { return origin() + "/auth"; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A base on which every connection is closed without a reply.
    std::string droppingOrigin() const { return "http://127.0.0.1:" + std::to_string(dropPort_); }

    // Replies for a path, in order; the last one answers every later request.
    void script(const std::string& path, std::vector<ScriptedReply> replies) {
        std::lock_guard lock(mutex_);
        // Replaces whatever was left of an earlier script for the path. An empty list makes the
        // path answer 404.
        replies_[path] = std::deque<ScriptedReply>(replies.begin(), replies.end());
    }

    // Returns a copy, since the handler may append to the list while the caller is looking at it.
    std::vector<RecordedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t requestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    int droppedConnections() const { return dropped_; }

private:
    void startDropper() {
        dropListener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(dropListener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(dropListener_, 8);
        // The address was bound with port 0, so the system chose a free one; getsockname() reads
        // it back.
        socklen_t length = sizeof address;
        ::getsockname(dropListener_, reinterpret_cast<sockaddr*>(&address), &length);
        dropPort_ = ntohs(address.sin_port);
        dropper_ = std::thread([this] {
            while (!stopDropper_) {
                pollfd waiting{dropListener_, POLLIN, 0};
                // The 50 ms timeout lets the loop notice stopDropper_ even when no client
                // connects.
                if (::poll(&waiting, 1, 50) <= 0) continue;
                int connection = ::accept(dropListener_, nullptr, nullptr);
                if (connection < 0) continue;
                // Read the request head so the client has sent it, then hang up.
                std::string request;
                char buffer[4096];
                // A blank line ends the request head. The body is not waited for, and a client
                // that sends nothing for two seconds is dropped as well.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    pollfd readable{connection, POLLIN, 0};
                    if (::poll(&readable, 1, 2000) <= 0) break;
                    auto count = ::recv(connection, buffer, sizeof buffer, 0);
                    if (count <= 0) break;
                    request.append(buffer, static_cast<std::size_t>(count));
                }
                // Counted before the close, so a client that has seen the hang-up finds its
                // connection already in droppedConnections().
                ++dropped_;
                ::close(connection);
            }
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards replies_ and requests_; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<ScriptedReply>> replies_;
    std::vector<RecordedRequest> requests_;

    int dropListener_ = -1;
    int dropPort_ = 0;
    std::thread dropper_;
    std::atomic<bool> stopDropper_{false};
    std::atomic<int> dropped_{0};
};

// Points the client's data and identity services, and its HTTP layer, at the server.
inline void connectToServer(MessagingApigee& client, const ServiceTestServer& server) {
    // Only the addresses are passed on, so the server must stay alive for as long as the client
    // sends requests.
    client.apigeeBaseURL = server.dataBase();
    client.auth0BaseUrl = server.identityBase();
    client.messagingRest = MessagingRest::create({server.dataBase(), server.identityBase()});
}

// What the services answer after a login, for a user with the given profile, one active mailbox, no terms to
// accept and the given accounts. The login's own replies are left to the caller.
inline void scriptSignedInUser(ServiceTestServer& server, const nlohmann::json& profile,
                               const nlohmann::json& accounts) {
    using nlohmann::json;
    // The profile sits inside a one-element list under "description", not at the top level of the
    // reply.
    server.script("/auth/userinfo",
                  {ScriptedReply::json(200, {{"description", json::array({{{"userinfo", profile}}})}})});
    // The profile must be a JSON object, because value() throws on other types. Without an "email"
    // member the mailbox address is empty.
    server.script(
        "/data/EmailAccounts",
        {ScriptedReply::json(200, {{"emailAccounts", json::array({{{"emailAccountId", 1},
                                                                   {"emailAddress", profile.value("email", "")},
                                                                   {"status", "Active"},
                                                                   {"lastScanTime", "2019-01-02T03:04:05.000Z"}}})},
                                   {"maxAccountsAllowed", 3},
                                   {"isPremium", false},
                                   {"hashCode", "h"}})});
    server.script("/data/TermsAndConditions", {ScriptedReply::json(200, json::object())});
    server.script("/data/UserAccounts", {ScriptedReply::json(200, {{"brandDetails", accounts}})});
}

}  // namespace testsupport
