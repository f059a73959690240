/*
 * Turns an OAuth2Client sign-in into a Google user: signIn() builds a new client from the public
 * settings, and its callback takes the address from the identity token and the server code from
 * the token reply. client_ holds the tokens and currentUser_ the last result; signOut() drops
 * both, and disconnect() also posts a token to the revocation address. Client ID and scopes are
 * read when signIn() starts, so changing them later affects only the next sign-in.
 */
#include "Platform/Auth/GoogleSignIn.h"

#include <QByteArray>

#include <map>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/JSONParsing.h"
#include "Platform/Network/URLParts.h"
#include "Platform/Network/URLSession.h"

namespace platform {

namespace {

// Returned by reference so that resetGoogleSignIn() can put a new object in the slot.
std::shared_ptr<GoogleSignIn>& sharedSlot() {
    static std::shared_ptr<GoogleSignIn> instance = std::make_shared<GoogleSignIn>();
    return instance;
}

// The claims of a compact JWS: the middle of three base64url segments, as a JSON object.
std::optional<nlohmann::json> tokenClaims(const std::string& token) {
    // Exactly two dots are required: "a.b.c" gives 1 and 3, so the claims are the one character at
    // index 2. Two or four segments are refused.
    auto first = token.find('.');
    if (first == std::string::npos) return std::nullopt;
    auto second = token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
    auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(token.substr(first + 1, second - first - 1)),
                                       QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    auto claims = parseJSON(decoded.decoded.toStdString());
    if (!claims.is_object()) return std::nullopt;
    return claims;
}

// The claim may be one string or an array of strings; a missing or otherwise typed one counts as
// no match.
bool audienceNames(const nlohmann::json& claims, const std::string& clientID) {
    auto audience = claims.find("aud");
    if (audience == claims.end()) return false;
    if (audience->is_string()) return audience->get<std::string>() == clientID;
    if (audience->is_array()) {
        for (const auto& entry : *audience) {
            if (entry.is_string() && entry.get<std::string>() == clientID) return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<GoogleSignIn> GoogleSignIn::shared() { return sharedSlot(); }

void GoogleSignIn::setBrowserOpener(OAuth2Client::BrowserOpener opener) {
    opener_ = std::move(opener);
    // An empty opener is stored but not passed on, so clients made later start with the system
    // browser.
    if (client_ && opener_) client_->setBrowserOpener(opener_);
}

void GoogleSignIn::signIn(Completion completion) {
    if (client_) client_->cancel();
    std::string scope = "openid email";
    for (const auto& extra : scopes) {
        if (!extra.empty()) scope += " " + extra;
    }
    client_ = OAuth2Client::create({
        {"client_id", clientID},
        {"authorize_uri", authorizationEndpoint},
        {"token_uri", tokenEndpoint},
        {"scope", scope},
        {"redirect_uris", {"http://127.0.0.1/"}},
    });
    client_->authorizationTimeout = authorizationTimeout;
    if (opener_) client_->setBrowserOpener(opener_);

    std::map<std::string, std::string> extra;
    if (!serverClientID.empty()) extra["audience"] = serverClientID;
    std::weak_ptr<GoogleSignIn> weak = weakSelf(this);
    // Weak, because the client stores this callback until the flow ends; a strong pointer would
    // make it own itself.
    std::weak_ptr<OAuth2Client> issuingClient = client_;
    // Copied, since clientID may be changed for another sign-in before the reply comes.
    auto expectedClient = clientID;
    client_->authorize(extra, [weak, issuingClient, expectedClient, completion = std::move(completion)](
                                  std::optional<nlohmann::json> parameters, const std::optional<Error>& error) {
        auto self = weak.lock();
        if (error || !parameters) {
            completion(std::nullopt, error.value_or(makeOAuth2Error(OAuth2ErrorCode::invalidTokenResponse,
                                                                    "The sign-in ended without an answer.")));
            return;
        }
        GoogleSignInUser user;
        if (auto code = parameters->find("server_code"); code != parameters->end() && code->is_string()) {
            user.serverAuthCode = code->get<std::string>();
        }
        // A reply without an identity token still succeeds, just with no address; one that is
        // present must decode and name this client.
        if (auto identity = parameters->find("id_token"); identity != parameters->end()) {
            auto claims = identity->is_string() ? tokenClaims(identity->get<std::string>()) : std::nullopt;
            if (!claims || !audienceNames(*claims, expectedClient)) {
                completion(std::nullopt, makeOAuth2Error(OAuth2ErrorCode::invalidTokenResponse,
                                                         "The sign-in reply's identity could not be read."));
                return;
            }
            if (auto email = claims->find("email"); email != claims->end() && email->is_string()) {
                user.email = email->get<std::string>();
            }
        }
        // A sign-out that came in between wins: the reply no longer belongs to anybody.
        if (self && self->client_ == issuingClient.lock()) self->currentUser_ = user;
        completion(std::move(user), std::nullopt);
    });
}

void GoogleSignIn::signOut() {
    // Must come before the reset: it cancels a running flow so that its completion is called,
    // which destroying the client would not do.
    if (client_) client_->forgetTokens();
    client_.reset();
    currentUser_.reset();
}

void GoogleSignIn::disconnect() {
    std::optional<std::string> token;
    // Read before signOut() clears the tokens. The refresh token is preferred; with only an
    // expired access token there is nothing to send.
    if (client_) token = client_->refreshToken() ? client_->refreshToken() : client_->accessToken();
    signOut();
    auto url = URL::fromString(revocationEndpoint);
    if (!token || !url) return;
    URLRequest request(*url);
    request.httpMethod = "POST";
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    request.httpBody = "token=" + detail::percentEncode(*token, detail::URLCharacters::unreserved);
    URLSession::shared()
        .dataTask(std::move(request),
                  [](const std::string&, const std::optional<HTTPURLResponse>&, const std::optional<Error>&) {})
        ->resume();
}

namespace testing {
void resetGoogleSignIn() {
    // Pointers handed out earlier still refer to the old object, so it is signed out before being
    // replaced.
    if (sharedSlot()) sharedSlot()->signOut();
    sharedSlot() = std::make_shared<GoogleSignIn>();
}
}  // namespace testing

}  // namespace platform
