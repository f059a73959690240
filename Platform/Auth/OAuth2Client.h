#pragma once
// An OAuth 2 authorization-code client for a native app: the sign-in page opens in the system browser, the
// provider redirects back to a listener on 127.0.0.1 (a port the system picks for each sign-in), the code is
// bound to this sign-in by PKCE (S256) and a random state, and the client exchanges it for tokens itself.
// It then signs requests with its access token. It is a public client: no client secret exists anywhere.
//
// Settings come from a dictionary (a property list of the app package), read whole:
//   "client_id"      text, required
//   "authorize_uri"  text, required: the provider's authorization endpoint (http or https)
//   "token_uri"      text, required: the provider's token endpoint (http or https)
//   "scope"          text, optional: space-separated scopes
//   "redirect_uris"  list of texts, optional: the first one gives the path the listener answers on; it must be a
//                    loopback address of 127.0.0.1, whose port is replaced by the listener's
//
// Tokens live in memory only. Every completion runs on the main queue, later, never inside the call that
// started it; every failure (settings, browser, listener, the redirect, the token reply, the network, a time-out
// or a cancel) arrives as an error of OAuth2ErrorDomain or of the URL-loading domain. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLRequest.h"
#include "Platform/Time/Date.h"

namespace platform {

class URLSession;

inline constexpr const char* OAuth2ErrorDomain = "OAuth2";
namespace OAuth2ErrorCode {
inline constexpr int invalidConfiguration = 1;
inline constexpr int browserRefused = 2;
inline constexpr int cancelled = 3;
inline constexpr int timedOut = 4;
inline constexpr int stateMismatch = 5;
inline constexpr int authorizationDenied = 6;
inline constexpr int invalidRedirect = 7;
inline constexpr int tokenRequestFailed = 8;
inline constexpr int invalidTokenResponse = 9;
inline constexpr int notAuthorized = 10;
inline constexpr int invalidResponse = 11;
inline constexpr int listenerFailed = 12;
}  // namespace OAuth2ErrorCode

struct PLATFORM_CORE_API OAuth2Settings {
    std::string clientId;
    URL authorizeURI;
    URL tokenURI;
    std::string scope;
    // The path the provider redirects to on the loopback listener.
    std::string redirectPath = "/";

    // The settings, or an error of OAuth2ErrorDomain naming what is missing or unusable.
    static std::optional<OAuth2Settings> fromDictionary(const nlohmann::json& settings, Error* error = nullptr);
};

class PLATFORM_CORE_API OAuth2Client final : public Object {
public:
    // Opens the authorization address; false when no browser took it.
    using BrowserOpener = std::function<bool(const URL& url)>;
    // The token reply's parameters (a JSON object), or the error.
    using AuthorizeCompletion =
        std::function<void(std::optional<nlohmann::json> parameters, std::optional<Error> error)>;
    // A reply body that is a JSON object, or the error.
    using JSONCompletion = std::function<void(std::optional<nlohmann::json> object, std::optional<Error> error)>;

    // Always a client; with unusable settings every authorization fails with the settings error.
    static std::shared_ptr<OAuth2Client> create(const nlohmann::json& settings);

    // Starts `xdg-open` with the address as its one argument (no shell); refuses on the virtual run loop, so a
    // test never reaches a real browser.
    static bool openInSystemBrowser(const URL& url);

    // Replaces the system browser (tests answer the browser step through it).
    void setBrowserOpener(BrowserOpener opener);
    // Seconds the client waits for the redirect before the sign-in fails as timed out.
    double authorizationTimeout = 300;

    // Opens the browser on the authorization page and, after the redirect, exchanges the code for tokens. The
    // extra parameters join the authorization request (they cannot replace the ones the flow sets). A sign-in
    // still under way is cancelled first (its completion gets the cancel error).
    void authorize(const std::map<std::string, std::string>& extraParameters, AuthorizeCompletion completion);
    // Ends a sign-in under way with the cancel error; nothing otherwise.
    void cancel();
    bool isAuthorizing() const;

    // Drops every token (and cancels a sign-in under way).
    void forgetTokens();
    // The access token while it has not expired.
    std::optional<std::string> accessToken() const;
    const std::optional<std::string>& refreshToken() const { return refreshToken_; }

    // A GET request for the address carrying the access token as a bearer token (none while there is none).
    URLRequest request(const URL& url) const;
    // Sends the request and hands on its body as a JSON object. A status outside 200-299, a body that is no
    // JSON object, or no access token are errors.
    void perform(URLRequest request, JSONCompletion completion);

    const std::optional<OAuth2Settings>& settings() const { return settings_; }

    class Passkey {
        Passkey() = default;
        friend class OAuth2Client;
    };
    OAuth2Client(Passkey, std::optional<OAuth2Settings> settings, std::optional<Error> settingsError);
    ~OAuth2Client() override;

private:
    struct Flow;
    void finish(std::uint64_t flowId, std::optional<nlohmann::json> parameters, std::optional<Error> error);
    void receiveRedirect(std::uint64_t flowId, const std::string& target);
    void exchangeCode(std::uint64_t flowId, const std::string& code);
    void acceptTokenReply(std::uint64_t flowId, const std::string& body, int statusCode);

    std::optional<OAuth2Settings> settings_;
    std::optional<Error> settingsError_;
    BrowserOpener opener_;
    std::shared_ptr<URLSession> session_;
    std::unique_ptr<Flow> flow_;
    std::uint64_t nextFlowId_ = 1;

    std::optional<std::string> accessToken_;
    std::optional<Date> accessTokenExpiry_;
    std::optional<std::string> refreshToken_;
};

// The PKCE S256 challenge of a code verifier: base64url (unpadded) of its SHA-256.
PLATFORM_CORE_API std::string pkceCodeChallenge(const std::string& verifier);

// An error of OAuth2ErrorDomain with the given code and text.
PLATFORM_CORE_API Error makeOAuth2Error(int code, std::string description);

}  // namespace platform
