/*
 * Runs one Microsoft sign-in at a time as a chain of asynchronous steps: performSignIn clears the
 * old state and starts the authorization, didAuthorize picks the refresh token out of the reply,
 * getUserEmail asks Graph whose mailbox it is, and performCallBack hands the outcome to the stored
 * handler. Each step may finish after the person has started over or signed out, so the sign-in
 * steps carry the value of signInGeneration_ they began with and drop their result when it no
 * longer matches. The callbacks hold the helper weakly, so a pending request does not keep it
 * alive.
 */
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/EmailProvider/SignInSettingsAlert.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/URLComponents.h"

namespace {
// Returned by reference, so sharedInstance() and testing::setOutlookHelper() fill and empty the
// same slot. The static is built on first use, which leaves no dependence on initialisation order
// between source files.
std::shared_ptr<OutlookHelper>& sharedOutlookSlot() {
    static std::shared_ptr<OutlookHelper> instance;
    return instance;
}

std::string emailErrorText() { return localizedString("QK_EMAIL_ERROR", "Email Error"); }
}  // namespace

std::shared_ptr<OutlookHelper> OutlookHelper::sharedInstance() {
    auto& slot = sharedOutlookSlot();
    // Without the settings file every sign-in names the missing client id instead of starting.
    if (!slot) {
        loadOauth2Settings();
        slot = create(oauth2Settings.value_or(nlohmann::json::object()));
    }
    return slot;
}

std::shared_ptr<OutlookHelper> OutlookHelper::create(const nlohmann::json& settings, std::string graphApi) {
    auto helper = std::make_shared<OutlookHelper>(platform::OAuth2Client::create(settings), std::move(graphApi));
    // No settings in the client means it could not use the dictionary. The two messages tell the
    // cases apart: {"client_id": ""} or a dictionary without the key names the client ID, while a
    // non-empty client_id means that the addresses are at fault.
    if (!helper->oauth2_->settings()) {
        const auto id = settings.is_object() ? settings.find("client_id") : settings.end();
        // The order of the tests matters: the iterator is dereferenced only after the end check,
        // and get<std::string>() throws for a value that is not a string.
        const bool hasClientId =
            settings.is_object() && id != settings.end() && id->is_string() && !id->get<std::string>().empty();
        helper->missingSetting_ = hasClientId
                                      ? "usable Microsoft sign-in addresses (authorize_uri, token_uri, redirect_uris)"
                                      : "the app's Microsoft client ID (client_id)";
    }
    return helper;
}

OutlookHelper::OutlookHelper(std::shared_ptr<platform::OAuth2Client> oauth2, std::string graphApi)
    : msOutlookGraphApi(std::move(graphApi)), oauth2_(std::move(oauth2)) {}

void OutlookHelper::loadOauth2Settings() {
    auto settings = Utils::loadFile(outlookSettingsFileName, "plist");
    if (settings && settings->is_object()) oauth2Settings = std::move(settings);
}

void OutlookHelper::performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) {
    // Comes before the check for a missing setting, so an earlier sign-in that is still running is
    // abandoned even when this one cannot start.
    performSignOut();
    callBackCompletionHandler = std::move(callBack);
    if (missingSetting_) {
        // Nothing to sign in with: the person is told what is missing rather than sent on as after a failure.
        showSignInNotSetUp(viewController, "Microsoft", *missingSetting_,
                           std::string(outlookSettingsFileName) + ".plist");
        return;
    }
    // Counted up once more after performSignOut() and captured by the reply. With the counter at
    // 4, this sign-in takes it to 5 and then 6; a second one takes it to 8, so a late reply
    // carrying 6 is ignored.
    auto generation = ++signInGeneration_;
    std::weak_ptr<OutlookHelper> weak = platform::weakSelf(this);
    oauth2_->authorize({}, [weak, generation](const std::optional<nlohmann::json>& parameters,
                                              const std::optional<platform::Error>& error) {
        auto self = weak.lock();
        if (!self || generation != self->signInGeneration_) return;
        self->didAuthorize(parameters, error);
    });
}

// Ends in one of three ways: a failure with the client's own error text, a failure with the
// general email error when the reply has no refresh token string, or the lookup of the address.
void OutlookHelper::didAuthorize(const std::optional<nlohmann::json>& parameters,
                                 const std::optional<platform::Error>& error) {
    if (error) {
        performCallBack(EmailProviderModel::withRefreshToken(false, std::nullopt, error->localizedDescription,
                                                             EmailProvider::outlook, std::nullopt));
        return;
    }
    // Points into the caller's parameters, so the string is copied out below before the
    // asynchronous lookup begins.
    const nlohmann::json* token = nullptr;
    if (parameters && parameters->is_object()) {
        auto found = parameters->find("refresh_token");
        if (found != parameters->end() && found->is_string()) token = &*found;
    }
    if (!token) {
        performCallBack(EmailProviderModel::withRefreshToken(false, std::nullopt, emailErrorText(),
                                                             EmailProvider::outlook, std::nullopt));
        return;
    }
    auto refreshToken = token->get<std::string>();
    // The lookup is a second wait during which the person may start over, hence the same
    // generation check as for the authorization.
    auto generation = signInGeneration_;
    std::weak_ptr<OutlookHelper> weak = platform::weakSelf(this);
    getUserEmail([weak, generation, refreshToken](const std::optional<std::string>& email) {
        auto self = weak.lock();
        if (!self || generation != self->signInGeneration_) return;
        if (email) {
            self->performCallBack(
                EmailProviderModel::withRefreshToken(true, email, std::nullopt, EmailProvider::outlook, refreshToken));
        } else {
            // The sign-in counts as failed without an address, yet the model still carries the
            // refresh token that was obtained.
            self->performCallBack(EmailProviderModel::withRefreshToken(false, std::nullopt, emailErrorText(),
                                                                       EmailProvider::outlook, refreshToken));
        }
    });
}

// Posts to the main queue instead of calling the handler directly, so the handler never runs
// inside the client's or getUserEmail's own callback. The model is moved into the block because
// the caller's copy is gone by then.
void OutlookHelper::performCallBack(EmailProviderModel model) {
    std::weak_ptr<OutlookHelper> weak = platform::weakSelf(this);
    platform::DispatchQueue::main().async([weak, model = std::move(model)] {
        auto self = weak.lock();
        if (self && self->callBackCompletionHandler) self->callBackCompletionHandler(model);
    });
}

void OutlookHelper::performSignOut() {
    // Makes every reply still on its way stale. The handler is not called for a sign-in dropped
    // this way.
    ++signInGeneration_;
    oauth2_->forgetTokens();
    userEmail.reset();
}

bool OutlookHelper::isLoggedIn() const {
    return oauth2_->accessToken().has_value() || oauth2_->refreshToken().has_value();
}

// With a cached address the callback runs before this method returns; otherwise it runs when the
// request ends. Callers must cope with both orders.
void OutlookHelper::getUserEmail(std::function<void(std::optional<std::string> email)> callback) {
    if (userEmail && !userEmail->empty()) {
        callback(userEmail);
        return;
    }
    std::weak_ptr<OutlookHelper> weak = platform::weakSelf(this);
    makeApiCall(outlookApiVersion, std::nullopt,
                [weak, callback = std::move(callback)](std::optional<nlohmann::json> object,
                                                       const std::optional<platform::Error>&) {
                    auto self = weak.lock();
                    const nlohmann::json* address = nullptr;
                    // The helper is needed only for the key name. If it is gone, address stays
                    // null and the callback still gets its answer, nothing; past the check below,
                    // self is therefore known to be valid.
                    if (self && object && object->is_object()) {
                        auto found = object->find(self->outlookApiEmailResponseKey);
                        if (found != object->end() && found->is_string()) address = &*found;
                    }
                    if (!address) {
                        DLogMessageOnly("Outlook Email Failure");
                        callback(std::nullopt);
                        return;
                    }
                    auto email = address->get<std::string>();
                    DLogMessageOnly("Outlook Email Id: " + email);
                    // Cached before the callback runs, so a request made from there already
                    // carries the address in its anchor header.
                    self->userEmail = email;
                    callback(email);
                });
}

void OutlookHelper::makeApiCall(
    const std::string& api, const std::optional<std::map<std::string, std::string>>& params,
    std::function<void(std::optional<nlohmann::json> object, std::optional<platform::Error> error)> callback) {
    auto components = platform::URLComponents::fromString(msOutlookGraphApi);
    std::optional<platform::URL> url;
    if (components) {
        // Replaces the path of the base address, so a path given in msOutlookGraphApi itself would
        // not survive.
        components->setPath(api);
        if (params) {
            std::vector<platform::URLQueryItem> items;
            // The map is walked in key order, not in the order the caller wrote: {"b": "2", "a":
            // "1"} gives the items a=1, b=2.
            for (const auto& [name, value] : *params) items.push_back({name, value});
            components->setQueryItems(items);
        }
        url = components->url();
    }
    if (!url) {
        // The error is delivered later rather than from within this call, so a caller may finish
        // its own setup first.
        platform::DispatchQueue::main().async([callback = std::move(callback)] {
            callback(std::nullopt, platform::makeOAuth2Error(platform::OAuth2ErrorCode::invalidConfiguration,
                                                             "The Graph address is unusable."));
        });
        return;
    }
    DLogMessageOnly("Making request to " + url->absoluteString());
    auto request = oauth2_->request(*url);
    request.setValue(std::string(APP_JSON), httpHeaderFieldAccept);
    // The address is unknown during the first profile request of a sign-in, which therefore goes
    // out without this header.
    if (userEmail && !userEmail->empty()) request.setValue(*userEmail, httpHeaderFieldAnchorMailbox);
    oauth2_->perform(std::move(request), std::move(callback));
}

namespace testing {
void setOutlookHelper(std::shared_ptr<OutlookHelper> helper) { sharedOutlookSlot() = std::move(helper); }
}  // namespace testing
