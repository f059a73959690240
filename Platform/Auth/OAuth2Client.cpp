#include "Platform/Auth/OAuth2Client.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/JSONParsing.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Network/URLParts.h"
#include "Platform/Network/URLSession.h"

namespace platform {

namespace {

// The listener binds this IPv4 address, so the redirect address sent to the provider and the check
// of the configured one both use it literally.
constexpr const char* loopbackHost = "127.0.0.1";

bool isLoopbackHost(const std::optional<std::string>& host) {
    return host && (*host == "127.0.0.1" || *host == "localhost" || *host == "::1");
}

// Codes and tokens travel to the provider only over TLS; plain HTTP is allowed to a server on this machine.
bool isUsableEndpoint(const URL& url) {
    if (!url.scheme() || !url.host() || url.host()->empty()) return false;
    std::string scheme = *url.scheme();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can be.
    for (auto& character : scheme) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return scheme == "https" || (scheme == "http" && isLoopbackHost(url.host()));
}

// This alphabet has no '+' or '/', and the padding is dropped, as PKCE requires for the challenge.
std::string base64URL(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

// The generator fills whole 32-bit words, so the count is rounded up: 16 bytes take 4 words, 5
// bytes would take 2 and use only the first 5 bytes. The system generator is the cryptographic
// one; a seeded one would make the state and verifier predictable. 16 bytes become 22 characters
// and 32 become 43, the shortest verifier PKCE allows.
std::string randomToken(std::size_t byteCount) {
    std::vector<quint32> words((byteCount + 3) / 4);
    QRandomGenerator::system()->generate(words.begin(), words.end());
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), static_cast<qsizetype>(byteCount));
    return base64URL(bytes);
}

// Leaves only unreserved characters bare, so a '&', '=' or '+' inside a code cannot be read as
// form syntax.
std::string formEncode(std::string_view text) { return detail::percentEncode(text, detail::URLCharacters::unreserved); }

// Fields keep the order given: {"a", "1"} and {"b", "2"} become "a=1&b=2".
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += formEncode(name) + "=" + formEncode(value);
    }
    return body;
}

// Null for a missing key and for a value of another type, so callers treat both alike. The pointer
// refers into the object and is valid only while that stays unchanged.
const nlohmann::json* stringMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? &*found : nullptr;
}

// Accepts connections on 127.0.0.1 until one asks for the redirect path with GET; that request's target goes
// to the handler (on the listener's thread) and the listener stops. Other requests (a browser's icon
// request, a stray visitor) get 404 and the listener keeps waiting.
class LoopbackListener final {
public:
    using Handler = std::function<void(std::string target)>;
    // Counted from the moment of acceptance and not extended when bytes arrive.
    static constexpr std::chrono::milliseconds connectionDeadline{2000};
    // Connections open at once; past this the one nearest its deadline gives way, so a local program that
    // opens many and says nothing cannot keep the browser's connection out.
    static constexpr std::size_t maximumConnections = 32;
    // Limit on bytes buffered without a line end. It is checked after a read of up to 4096 bytes,
    // so a head can pass it by less than one read.
    static constexpr std::size_t maximumHead = 16384;

    // Returns null when the socket cannot be set up; otherwise the thread is already accepting
    // when this returns, and port() is known.
    static std::unique_ptr<LoopbackListener> start(std::string path, Handler handler) {
        // Non-blocking, so the accept loop in run() can drain the queue and stop; close-on-exec,
        // so a browser started by the app does not inherit the port.
        int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (descriptor < 0) return nullptr;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname() below reads back which.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(descriptor, 16) != 0 ||
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(descriptor);
            return nullptr;
        }
        return std::unique_ptr<LoopbackListener>(
            new LoopbackListener(descriptor, ntohs(address.sin_port), std::move(path), std::move(handler)));
    }

    ~LoopbackListener() {
        // The thread must end before the descriptor it polls is closed. Since a poll lasts about
        // 50 ms at most, the join is short. Never destroy the listener on its own thread, for
        // example from the handler: it would be joining itself.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(descriptor_);
    }

    // The thread holds a pointer to this object, so it can be neither copied nor moved.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }

private:
    // The descriptor is a plain number with no owner of its own: whoever removes a Connection from
    // the list in run() has to close it.
    struct Connection {
        int descriptor;
        std::chrono::steady_clock::time_point deadline;
        std::string head;
    };

    LoopbackListener(int descriptor, int port, std::string path, Handler handler)
        : descriptor_(descriptor), port_(port), path_(std::move(path)), handler_(std::move(handler)) {
        // Started in the body, when the members run() uses have been initialised.
        thread_ = std::thread([this] { run(); });
    }

    // Every connection is read at once, each against its own deadline for its whole request line: a local
    // program that connects and says nothing, or trickles a byte now and then, only ever holds itself up,
    // never the browser's redirect beside it.
    void run() {
        using namespace std::chrono;
        std::vector<Connection> connections;
        std::vector<pollfd> waiting;
        while (!stop_) {
            auto now = steady_clock::now();
            // Upper bound for one poll, so that stop_ is noticed soon even when nothing connects.
            long long wait = 50;
            for (const auto& connection : connections) {
                // The cast drops fractions, so 1 is added: with 12.4 ms left the poll waits 13 ms
                // and wakes after the deadline instead of spinning just before it.
                wait = std::min<long long>(wait, duration_cast<milliseconds>(connection.deadline - now).count() + 1);
            }
            // Entry 0 is the listening socket, and entry i + 1 belongs to connections[i]; the loop
            // below relies on this pairing.
            waiting.assign(1, pollfd{descriptor_, POLLIN, 0});
            for (const auto& connection : connections) waiting.push_back(pollfd{connection.descriptor, POLLIN, 0});
            // A deadline already past gives a negative wait, which poll() would take as forever,
            // hence the clamp to 0. A failed poll, such as one interrupted by a signal, starts a
            // new round and looks at stop_ again.
            if (::poll(waiting.data(), waiting.size(), static_cast<int>(std::max(0LL, wait))) < 0) continue;

            std::optional<std::string> redirect;
            // Taken again because the poll may have slept past a deadline.
            now = steady_clock::now();
            // Read each connection that has something; the ones added below are polled from the next round.
            for (std::size_t i = 0; i < connections.size();) {
                auto& connection = connections[i];
                bool done = false;
                std::optional<std::string> target;
                // Hang-ups and errors are read too, so that recv() reports them and the connection
                // is dropped.
                if (waiting[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                    std::array<char, 4096> buffer{};
                    auto count = ::recv(connection.descriptor, buffer.data(), buffer.size(), 0);
                    if (count <= 0) {
                        // A count of 0 means the other side closed. Only "nothing there yet" and
                        // an interrupted call keep the connection.
                        done = !(count < 0 && (errno == EAGAIN || errno == EINTR));
                    } else {
                        connection.head.append(buffer.data(), static_cast<std::size_t>(count));
                        // The request line alone decides the answer, so the headers are not waited
                        // for. The line may arrive in pieces, which is why the search covers
                        // everything collected so far.
                        if (connection.head.find("\r\n") != std::string::npos) {
                            target = targetOf(connection.head);
                            done = true;
                        } else {
                            done = connection.head.size() >= maximumHead;
                        }
                    }
                }
                // Checked after the read, so a line completed in this very round still counts.
                if (!done && now >= connection.deadline) done = true;
                if (!done) {
                    ++i;
                    continue;
                }
                // Only the path is compared, and exactly: with path_ "/cb", "/cb?code=1" matches
                // and "/cb/?code=1" does not.
                bool isRedirect = target && pathOf(*target) == path_;
                if (isRedirect) {
                    reply(connection.descriptor, "200 OK",
                          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign-in</title></head>"
                          "<body><p>You can close this window and return to the app.</p></body></html>");
                    redirect = target;
                } else {
                    reply(connection.descriptor, "404 Not Found",
                          "<!DOCTYPE html><html><body><p>Not found.</p></body></html>");
                }
                ::close(connection.descriptor);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                // Erased in step with the connection to keep the pairing. The index stays put,
                // because the next connection has moved into this place.
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i + 1));
                if (redirect) break;
            }
            if (redirect) {
                // The other connections are closed unanswered and the thread ends, so the handler
                // runs at most once. The listening socket stays open until the destructor.
                for (const auto& connection : connections) ::close(connection.descriptor);
                handler_(*redirect);
                return;
            }
            // Still the listening socket's entry, since the erasures above start at index 1.
            if (waiting[0].revents & POLLIN) {
                // Takes everybody waiting in one go; accept4() fails once the queue is empty,
                // which ends the loop.
                while (true) {
                    int accepted = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                    if (accepted < 0) break;
                    if (connections.size() >= maximumConnections) {
                        // All connections get the same time, so the nearest deadline belongs to
                        // the one accepted first. With 32 open, the 33rd pushes that one out
                        // without a reply.
                        auto oldest =
                            std::min_element(connections.begin(), connections.end(),
                                             [](const auto& a, const auto& b) { return a.deadline < b.deadline; });
                        ::close(oldest->descriptor);
                        connections.erase(oldest);
                    }
                    connections.push_back(Connection{accepted, steady_clock::now() + connectionDeadline, {}});
                }
            }
        }
        for (const auto& connection : connections) ::close(connection.descriptor);
    }

    // Without a '?' find() gives npos, and substr() then returns the whole target.
    static std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

    // The target of a GET request line, or nothing for anything else.
    static std::optional<std::string> targetOf(const std::string& head) {
        auto lineEnd = head.find("\r\n");
        if (lineEnd == std::string::npos) return std::nullopt;
        auto line = head.substr(0, lineEnd);
        // In "GET /cb?code=1 HTTP/1.1" the spaces are at 3 and 14, so the target is the 10
        // characters from index 4. A line with a single space, having no version, is refused.
        auto firstSpace = line.find(' ');
        auto lastSpace = line.rfind(' ');
        if (firstSpace == std::string::npos || lastSpace == firstSpace) return std::nullopt;
        if (line.substr(0, firstSpace) != "GET") return std::nullopt;
        auto target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
        if (target.empty() || target.front() != '/') return std::nullopt;
        return target;
    }

    static void reply(int connection, const std::string& status, const std::string& body) {
        std::string response = "HTTP/1.1 " + status +
                               "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                               "Connection: close\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body;
        std::size_t sent = 0;
        while (sent < response.size()) {
            // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would by
            // default end the whole app.
            auto count = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            // The socket does not block, so a full send buffer also ends up here: the reply is
            // given up rather than holding the thread.
            if (count <= 0) return;
            sent += static_cast<std::size_t>(count);
        }
    }

    int descriptor_;
    int port_;
    std::string path_;
    Handler handler_;
    // Written by the destroying thread and read by the listener's, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// PKCE's S256 method hashes the verifier's text as sent, not the random bytes it was made from.
std::string pkceCodeChallenge(const std::string& verifier) {
    auto digest = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
    return base64URL(digest);
}

Error makeOAuth2Error(int code, std::string description) {
    return Error{OAuth2ErrorDomain, code, std::move(description), nlohmann::json::object()};
}

// The first problem found is written to error, if given, and ends the parsing.
std::optional<OAuth2Settings> OAuth2Settings::fromDictionary(const nlohmann::json& settings, Error* error) {
    auto fail = [&](const std::string& text) -> std::optional<OAuth2Settings> {
        if (error) *error = makeOAuth2Error(OAuth2ErrorCode::invalidConfiguration, text);
        return std::nullopt;
    };
    if (!settings.is_object()) return fail("The sign-in settings are missing.");
    // A missing or wrongly typed entry reads as empty, which the checks below refuse; only the
    // scope may stay empty.
    auto text = [&](const char* key) -> std::string {
        const auto* value = stringMember(settings, key);
        return value ? value->get<std::string>() : std::string();
    };
    auto clientId = text("client_id");
    if (clientId.empty()) return fail("The sign-in settings have no client identifier.");
    auto authorizeURI = URL::fromString(text("authorize_uri"));
    if (!authorizeURI || !isUsableEndpoint(*authorizeURI))
        return fail("The sign-in settings have no usable authorization address.");
    auto tokenURI = URL::fromString(text("token_uri"));
    if (!tokenURI || !isUsableEndpoint(*tokenURI)) return fail("The sign-in settings have no usable token address.");

    // The redirect path is "/" unless the settings name another one.
    OAuth2Settings result{clientId, *authorizeURI, *tokenURI, text("scope"), "/"};
    auto redirects = settings.find("redirect_uris");
    if (redirects != settings.end()) {
        if (!redirects->is_array() || redirects->empty() || !redirects->front().is_string()) {
            return fail("The sign-in settings' redirect address is unusable.");
        }
        auto redirect = URL::fromString(redirects->front().get<std::string>());
        // "localhost" is refused here, though endpoints may use it, because it can resolve to an
        // address the listener is not bound to.
        if (!redirect || redirect->scheme() != std::optional<std::string>("http") || redirect->host() != loopbackHost) {
            return fail("The sign-in settings' redirect address must be an http address on 127.0.0.1.");
        }
        auto path = redirect->path();
        result.redirectPath = path.empty() ? "/" : path;
    }
    return result;
}

// Everything that belongs to one sign-in. flow_ holds at most one, and destroying it also stops
// the listener and joins its thread.
struct OAuth2Client::Flow {
    std::uint64_t id = 0;
    std::string state;
    std::string verifier;
    std::string redirectURI;
    AuthorizeCompletion completion;
    std::unique_ptr<LoopbackListener> listener;
    std::shared_ptr<DispatchWorkItem> timeout;
    std::shared_ptr<URLSessionDataTask> tokenTask;
};

// Bad settings do not fail here: the client is made anyway, and authorize() reports the stored
// error through its completion.
std::shared_ptr<OAuth2Client> OAuth2Client::create(const nlohmann::json& settings) {
    Error error;
    auto parsed = OAuth2Settings::fromDictionary(settings, &error);
    return std::make_shared<OAuth2Client>(Passkey{}, parsed, parsed ? std::nullopt : std::optional<Error>(error));
}

OAuth2Client::OAuth2Client(Passkey, std::optional<OAuth2Settings> settings, std::optional<Error> settingsError)
    : settings_(std::move(settings)),
      settingsError_(std::move(settingsError)),
      opener_(&OAuth2Client::openInSystemBrowser),
      session_(URLSession::create()) {}

// Destroying the client during a sign-in drops the flow without calling its completion; call
// cancel() first if the caller must hear of it.
OAuth2Client::~OAuth2Client() = default;

bool OAuth2Client::openInSystemBrowser(const URL& url) {
    auto* loop = RunLoop::current();
    // No process is started under a virtual run loop; authorize() then reports that the browser
    // refused.
    if (loop && loop->isVirtual()) return false;
    if (!isUsableEndpoint(url)) return false;
    // The address goes as one argument without a shell, so its '&' characters do no harm. True
    // means only that xdg-open started, not that a page appeared.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   QStringList{QString::fromStdString(url.absoluteString())});
}

// An empty opener makes the next authorize() fail with browserRefused.
void OAuth2Client::setBrowserOpener(BrowserOpener opener) { opener_ = std::move(opener); }

bool OAuth2Client::isAuthorizing() const { return flow_ != nullptr; }

void OAuth2Client::authorize(const std::map<std::string, std::string>& extraParameters,
                             AuthorizeCompletion completion) {
    // The earlier sign-in's completion gets the cancelled error. It is queued, not called here, so
    // it cannot interfere with the set-up below.
    cancel();
    auto flow = std::make_unique<Flow>();
    flow->id = nextFlowId_++;
    flow->completion = std::move(completion);
    auto flowId = flow->id;
    // Stored before the first check, because finish() finds the completion to call through flow_.
    flow_ = std::move(flow);

    if (!settings_) {
        finish(flowId, std::nullopt, settingsError_);
        return;
    }

    std::weak_ptr<OAuth2Client> weak = weakSelf(this);
    // The handler runs on the listener's thread and only forwards. The weak pointer is locked on
    // the main queue: locked here, it could become the last owner and the listener would be
    // destroyed on its own thread.
    flow_->listener = LoopbackListener::start(settings_->redirectPath, [weak, flowId](std::string target) {
        DispatchQueue::main().async([weak, flowId, target = std::move(target)] {
            if (auto self = weak.lock()) self->receiveRedirect(flowId, target);
        });
    });
    if (!flow_->listener) {
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::listenerFailed, "The app could not wait for the sign-in to return."));
        return;
    }

    flow_->state = randomToken(16);
    flow_->verifier = randomToken(32);
    flow_->redirectURI =
        std::string("http://") + loopbackHost + ":" + std::to_string(flow_->listener->port()) + settings_->redirectPath;

    URLComponents components(settings_->authorizeURI);
    // Parameters already in the configured address are kept in front.
    auto items = components.queryItems().value_or(std::vector<URLQueryItem>{});
    std::vector<URLQueryItem> flowItems = {
        {"response_type", "code"},
        {"client_id", settings_->clientId},
        {"redirect_uri", flow_->redirectURI},
        {"state", flow_->state},
        {"code_challenge", pkceCodeChallenge(flow_->verifier)},
        {"code_challenge_method", "S256"},
    };
    if (!settings_->scope.empty()) flowItems.push_back({"scope", settings_->scope});
    std::set<std::string> reserved;
    for (const auto& item : flowItems) reserved.insert(item.name);
    items.insert(items.end(), flowItems.begin(), flowItems.end());
    for (const auto& [name, value] : extraParameters) {
        // Extra parameters cannot replace the flow's own: "state" is dropped, "audience" goes
        // through. "scope" is reserved only when the settings have one.
        if (!reserved.count(name)) items.push_back({name, value});
    }
    components.setQueryItems(items);
    auto authorizationURL = components.url();

    flow_->timeout = DispatchWorkItem::create([weak, flowId] {
        if (auto self = weak.lock()) {
            self->finish(flowId, std::nullopt,
                         makeOAuth2Error(OAuth2ErrorCode::timedOut, "The sign-in took too long and was stopped."));
        }
    });
    // Covers the wait for the browser only; receiveRedirect() cancels it before the token request
    // starts.
    DispatchQueue::main().asyncAfter(authorizationTimeout, flow_->timeout);

    // Opened last, because the redirect may come back at once and the listener must already be
    // there. If the opener itself cancels the sign-in, finish() finds no flow with this id and
    // does nothing.
    if (!authorizationURL || !opener_ || !opener_(*authorizationURL)) {
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::browserRefused, "The sign-in page could not be opened in a browser."));
    }
}

void OAuth2Client::receiveRedirect(std::uint64_t flowId, const std::string& target) {
    // A redirect may have been queued just before its sign-in was cancelled or replaced.
    if (!flow_ || flow_->id != flowId) return;
    // One redirect is all a sign-in takes, so the port is given up whatever the answer says.
    flow_->listener.reset();
    if (flow_->timeout) flow_->timeout->cancel();

    // The target is only a path and query, such as "/?code=a&state=b"; the host is added to make
    // it a full address for the parser.
    auto components = URLComponents::fromString(std::string("http://") + loopbackHost + target);
    auto items = components ? components->queryItems() : std::nullopt;
    auto parameter = [&](const std::string& name) -> std::optional<std::string> {
        if (!items) return std::nullopt;
        for (const auto& item : *items) {
            // The first parameter of a name wins, and one without a value reads as empty, which
            // differs from a missing one.
            if (item.name == name) return item.value.value_or("");
        }
        return std::nullopt;
    };
    // The state goes first: a redirect that does not carry this sign-in's state did not come from it, whatever
    // else it says.
    if (parameter("state") != flow_->state) {
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::stateMismatch, "The sign-in answer did not belong to this sign-in."));
        return;
    }
    // Looked at before the code. With "error=access_denied" and no description, the message ends
    // in "access_denied".
    if (auto denied = parameter("error")) {
        auto description = parameter("error_description");
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::authorizationDenied,
                               "The sign-in was not completed: " +
                                   (description && !description->empty() ? *description : *denied)));
        return;
    }
    auto code = parameter("code");
    if (!code || code->empty()) {
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::invalidRedirect, "The sign-in answer carried no authorization code."));
        return;
    }
    exchangeCode(flowId, *code);
}

// Needs a live flow and valid settings, which receiveRedirect() has made sure of.
void OAuth2Client::exchangeCode(std::uint64_t flowId, const std::string& code) {
    URLRequest request(settings_->tokenURI);
    request.httpMethod = "POST";
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    request.setValue("application/json", "Accept");
    // The redirect address must be the same text as in the authorization request, and the verifier
    // must match the challenge sent there, or the provider refuses the code.
    request.httpBody = formBody({
        {"grant_type", "authorization_code"},
        {"code", code},
        {"redirect_uri", flow_->redirectURI},
        {"client_id", settings_->clientId},
        {"code_verifier", flow_->verifier},
    });
    std::weak_ptr<OAuth2Client> weak = weakSelf(this);
    // Kept in the flow so that finish() can cancel it.
    flow_->tokenTask = session_->dataTask(
        std::move(request), [weak, flowId](const std::string& body, std::optional<HTTPURLResponse> response,
                                           const std::optional<Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (error || !response) {
                self->finish(
                    flowId, std::nullopt,
                    error.value_or(makeOAuth2Error(OAuth2ErrorCode::tokenRequestFailed, "The token request failed.")));
                return;
            }
            self->acceptTokenReply(flowId, body, response->statusCode());
        });
    flow_->tokenTask->resume();
}

void OAuth2Client::acceptTokenReply(std::uint64_t flowId, const std::string& body, int statusCode) {
    if (!flow_ || flow_->id != flowId) return;
    // Parsed before the status is judged, since a refusal may explain itself in JSON.
    auto reply = parseJSON(body);
    if (statusCode < 200 || statusCode > 299) {
        std::string description =
            "The sign-in service refused the token request (status " + std::to_string(statusCode) + ").";
        if (reply.is_object()) {
            const auto* text = stringMember(reply, "error_description");
            if (!text) text = stringMember(reply, "error");
            if (text) description = "The sign-in service refused the token request: " + text->get<std::string>();
        }
        finish(flowId, std::nullopt, makeOAuth2Error(OAuth2ErrorCode::tokenRequestFailed, description));
        return;
    }
    // Used before anything is stored, so an unreadable reply leaves the client's tokens as they
    // were.
    auto malformed = [&] {
        finish(flowId, std::nullopt,
               makeOAuth2Error(OAuth2ErrorCode::invalidTokenResponse,
                               "The sign-in service's token reply could not be read."));
    };
    if (!reply.is_object()) return malformed();
    const auto* access = stringMember(reply, "access_token");
    if (!access || access->get<std::string>().empty()) return malformed();
    // The type may be missing. Otherwise it must be "bearer" in any case, because request() and
    // perform() send no other kind.
    if (auto type = reply.find("token_type"); type != reply.end()) {
        if (!type->is_string()) return malformed();
        auto text = type->get<std::string>();
        for (auto& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        if (text != "bearer") return malformed();
    }
    std::optional<Date> expiry;
    // Both 3600 and "3600" are accepted; text such as "soon" makes std::stod throw and the reply
    // malformed. Without this field the token has no expiry.
    if (auto expires = reply.find("expires_in"); expires != reply.end()) {
        if (expires->is_number()) {
            expiry = Date::now().addingTimeInterval(expires->get<double>());
        } else if (expires->is_string()) {
            try {
                expiry = Date::now().addingTimeInterval(std::stod(expires->get<std::string>()));
            } catch (...) {
                return malformed();
            }
        } else {
            return malformed();
        }
    }
    accessToken_ = access->get<std::string>();
    accessTokenExpiry_ = expiry;
    const auto* refresh = stringMember(reply, "refresh_token");
    // Cleared when the reply has none, so that an access token is never paired with an earlier
    // sign-in's refresh token.
    refreshToken_ = refresh ? std::optional<std::string>(refresh->get<std::string>()) : std::nullopt;
    // The whole reply is passed on, so callers can read further members, as GoogleSignIn does with
    // "id_token".
    finish(flowId, std::move(reply), std::nullopt);
}

void OAuth2Client::finish(std::uint64_t flowId, std::optional<nlohmann::json> parameters, std::optional<Error> error) {
    if (!flow_ || flow_->id != flowId) return;
    // Taken out first: from here on isAuthorizing() is false, and anything the cancellations below
    // set off finds no flow. It also means a completion runs at most once.
    auto flow = std::move(flow_);
    if (flow->timeout) flow->timeout->cancel();
    if (flow->tokenTask) flow->tokenTask->cancel();
    flow->listener.reset();
    auto completion = std::move(flow->completion);
    if (!completion) return;
    // Queued rather than called, so it never runs inside authorize() or cancel() and is free to
    // start another sign-in.
    DispatchQueue::main().async([completion = std::move(completion), parameters = std::move(parameters),
                                 error = std::move(error)] { completion(parameters, error); });
}

void OAuth2Client::cancel() {
    if (!flow_) return;
    // The id is passed by value, so finish() may take flow_ apart.
    finish(flow_->id, std::nullopt, makeOAuth2Error(OAuth2ErrorCode::cancelled, "The sign-in was cancelled."));
}

void OAuth2Client::forgetTokens() {
    // Ends a running sign-in first, or its reply could store new tokens after these are cleared.
    cancel();
    accessToken_.reset();
    accessTokenExpiry_.reset();
    refreshToken_.reset();
}

std::optional<std::string> OAuth2Client::accessToken() const {
    if (!accessToken_) return std::nullopt;
    // A token expiring at this very moment already counts as expired. It is hidden, not erased,
    // and nothing here renews it.
    if (accessTokenExpiry_ && *accessTokenExpiry_ <= Date::now()) return std::nullopt;
    return accessToken_;
}

// Without a valid token the request is returned unsigned, whereas perform() refuses to send one.
URLRequest OAuth2Client::request(const URL& url) const {
    URLRequest request(url);
    if (auto token = accessToken()) request.setValue("Bearer " + *token, "Authorization");
    return request;
}

void OAuth2Client::perform(URLRequest request, JSONCompletion completion) {
    auto token = accessToken();
    if (!token) {
        // Queued so that the completion does not run before perform() has returned.
        DispatchQueue::main().async([completion = std::move(completion)] {
            completion(std::nullopt, makeOAuth2Error(OAuth2ErrorCode::notAuthorized, "Nobody is signed in."));
        });
        return;
    }
    request.setValue("Bearer " + *token, "Authorization");
    // The task is not part of a flow: cancel() and forgetTokens() do not stop it, and its callback
    // does not use the client.
    auto task = session_->dataTask(
        std::move(request),
        [completion = std::move(completion)](const std::string& body, std::optional<HTTPURLResponse> response,
                                             const std::optional<Error>& error) {
            if (error || !response) {
                completion(std::nullopt,
                           error.value_or(makeOAuth2Error(OAuth2ErrorCode::invalidResponse, "The request failed.")));
                return;
            }
            if (response->statusCode() < 200 || response->statusCode() > 299) {
                completion(std::nullopt, makeOAuth2Error(OAuth2ErrorCode::invalidResponse,
                                                         "The server answered with status " +
                                                             std::to_string(response->statusCode()) + "."));
                return;
            }
            // Only an object is accepted, so a successful reply holding "[1, 2]" is reported as an
            // error.
            auto object = parseJSON(body);
            if (!object.is_object()) {
                completion(std::nullopt,
                           makeOAuth2Error(OAuth2ErrorCode::invalidResponse, "The reply is not a JSON object."));
                return;
            }
            completion(std::move(object), std::nullopt);
        });
    task->resume();
}

}  // namespace platform
