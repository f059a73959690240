#pragma once
// A sign-in provider on 127.0.0.1 for the OAuth 2 tests, and a browser that a test installs as the client's
// opener. The provider's "/authorize" redirects to the request's redirect_uri with a code and the request's
// state (or whatever the test's redirect rule says); every other path answers from scripted replies. Every
// request is recorded with its query or form fields. The browser follows redirects on a thread of its own,
// as a real one runs beside the app.

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Network/URL.h"
#include "Platform/Network/URLComponents.h"

namespace testsupport {

struct ProviderRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::map<std::string, std::string> fields;  // the query, or the form body of a POST

    std::optional<std::string> header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
        }
        return std::nullopt;
    }
    std::string field(const std::string& name) const {
        auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    }
};

class FakeAuthorizationServer {
public:
    // Builds the redirect's query from the authorization request's fields; by default a code and the state.
    using RedirectRule = std::function<std::string(const std::map<std::string, std::string>& query)>;

    FakeAuthorizationServer() {
        // One request per connection, so that stopping never waits on a client's idle connection.
        server_.set_keep_alive_max_count(1);
        auto record = [this](const httplib::Request& request) {
            ProviderRequest recorded{request.method, request.path, {}, {}};
            for (const auto& [name, value] : request.headers) recorded.headers.emplace(name, value);
            for (const auto& [name, value] : request.params) recorded.fields[name] = value;
            std::lock_guard lock(mutex_);
            requests_.push_back(recorded);
            return recorded;
        };
        server_.Get("/authorize", [this, record](const httplib::Request& request, httplib::Response& response) {
            auto recorded = record(request);
            RedirectRule rule;
            {
                std::lock_guard lock(mutex_);
                rule = redirectRule_;
            }
            auto query = rule ? rule(recorded.fields)
                              : "code=" + httplib::detail::encode_query_param(code) +
                                    "&state=" + httplib::detail::encode_query_param(recorded.field("state"));
            response.status = 302;
            response.set_header("Location", recorded.field("redirect_uri") + "?" + query);
        });
        auto scripted = [this, record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            std::lock_guard lock(mutex_);
            auto found = replies_.find(request.path);
            if (found == replies_.end()) {
                response.status = 404;
                return;
            }
            response.status = found->second.first;
            response.set_content(found->second.second, "application/json");
        };
        server_.Get(R"(/.*)", scripted);
        server_.Post(R"(/.*)", scripted);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~FakeAuthorizationServer() {
        server_.stop();
        thread_.join();
    }

    FakeAuthorizationServer(const FakeAuthorizationServer&) = delete;
    FakeAuthorizationServer& operator=(const FakeAuthorizationServer&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return origin() + path; }

    // The code the default redirect carries.
    std::string code = "provider-code-1";

    void setRedirectRule(RedirectRule rule) {
        std::lock_guard lock(mutex_);
        redirectRule_ = std::move(rule);
    }
    void script(const std::string& path, int status, const std::string& body) {
        std::lock_guard lock(mutex_);
        replies_[path] = {status, body};
    }
    void script(const std::string& path, int status, const nlohmann::json& body) { script(path, status, body.dump()); }

    std::vector<ProviderRequest> requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        std::vector<ProviderRequest> found;
        for (const auto& request : requests_) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    RedirectRule redirectRule_;
    std::map<std::string, std::pair<int, std::string>> replies_;
    std::vector<ProviderRequest> requests_;
};

// Stands in for the system browser: opens each address on a thread of its own and follows redirects. A test
// makes it refuse, or only note the address (and visit something else itself).
class FakeBrowser {
public:
    ~FakeBrowser() { joinAll(); }

    bool refuse = false;
    bool visitOpenedAddresses = true;

    // The opener to install on a client.
    std::function<bool(const platform::URL&)> opener() {
        return [this](const platform::URL& url) {
            {
                std::lock_guard lock(mutex_);
                opened_.push_back(url.absoluteString());
            }
            if (refuse) return false;
            if (visitOpenedAddresses) visit(url.absoluteString());
            return true;
        };
    }

    // Loads the address as a browser would, redirects followed.
    void visit(const std::string& address) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back([address] {
            auto components = platform::URLComponents::fromString(address);
            if (!components || !components->host() || !components->port()) return;
            httplib::Client client(*components->host(), *components->port());
            client.set_follow_location(true);
            client.set_connection_timeout(2);
            client.set_read_timeout(5);
            auto target = components->percentEncodedPath();
            if (components->percentEncodedQuery()) target += "?" + *components->percentEncodedQuery();
            client.Get(target);
        });
    }

    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    // The last opened address's query, decoded.
    std::map<std::string, std::string> lastQuery() const {
        std::map<std::string, std::string> fields;
        auto addresses = opened();
        if (addresses.empty()) return fields;
        auto components = platform::URLComponents::fromString(addresses.back());
        if (!components) return fields;
        for (const auto& item : components->queryItems().value_or(std::vector<platform::URLQueryItem>{})) {
            fields[item.name] = item.value.value_or("");
        }
        return fields;
    }

    void joinAll() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& thread : threads) thread.join();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<std::thread> threads_;
};

// A compact JWS whose middle segment holds the claims (the signature is not checked by the client).
inline std::string unsignedIdentityToken(const nlohmann::json& claims) {
    auto encode = [](const std::string& text) {
        static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string encoded;
        unsigned value = 0;
        int bits = 0;
        for (unsigned char character : text) {
            value = (value << 8) | character;
            bits += 8;
            while (bits >= 6) {
                bits -= 6;
                encoded += alphabet[(value >> bits) & 0x3F];
            }
        }
        if (bits > 0) encoded += alphabet[(value << (6 - bits)) & 0x3F];
        return encoded;
    };
    return encode(R"({"alg":"RS256","typ":"JWT"})") + "." + encode(claims.dump()) + ".c2lnbmF0dXJl";
}

}  // namespace testsupport
