#pragma once
// Signs a Microsoft mailbox (Outlook or Hotmail) in for scanning: the OAuth 2 authorization-code flow of the
// "OutlookSettings" property list in the system browser, then the Graph profile ("/v1.0/me") for the signed-in
// address. It answers with the refresh token as the mailbox's credential and reports every mailbox as
// `outlook`. One instance per process, its settings read once when it is made. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Auth/OAuth2Client.h"
#include "Platform/Core/Object.h"

class OutlookHelper final : public platform::Object, public EmailProviderGenericInterface {
public:
    static constexpr const char* outlookSettingsFileName = "OutlookSettings";
    static constexpr const char* defaultGraphApi = "https://graph.microsoft.com";

    static std::shared_ptr<OutlookHelper> sharedInstance();
    // A handler over the given settings dictionary (the whole "OutlookSettings" list) and Graph base address.
    static std::shared_ptr<OutlookHelper> create(const nlohmann::json& settings,
                                                 std::string graphApi = defaultGraphApi);
    // The settings as read from the app package; absent until a read found a dictionary.
    static inline std::optional<nlohmann::json> oauth2Settings;
    // Reads "OutlookSettings.plist" into oauth2Settings when it holds a dictionary (otherwise leaves it).
    static void loadOauth2Settings();

    const std::string httpHeaderFieldAccept = "Accept";
    const std::string httpHeaderFieldAnchorMailbox = "X-AnchorMailbox";
    const std::string msOutlookGraphApi;
    const std::string outlookApiEmailResponseKey = "userPrincipalName";
    const std::string outlookApiVersion = "/v1.0/me";

    CallBack callBackCompletionHandler;
    std::optional<std::string> userEmail;
    const std::shared_ptr<platform::OAuth2Client>& oauth2() const { return oauth2_; }

    // Starts afresh (tokens and cached address forgotten); the answer comes later on the main queue. When a
    // newer sign-in replaces this one, only the newer one answers. Settings without a client id (or without
    // usable addresses) start nothing and never answer: an alert over the screen names what is missing.
    void performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) override;
    void performSignOut() override;
    // An unexpired access token, or a refresh token.
    bool isLoggedIn() const;

    // The cached address at once, otherwise the Graph profile's "userPrincipalName" (nothing when the request
    // fails or the reply has none).
    void getUserEmail(std::function<void(std::optional<std::string> email)> callback);
    // A signed GET of the Graph API path with the query items; the callback gets the reply's JSON object or
    // the error.
    void makeApiCall(
        const std::string& api, const std::optional<std::map<std::string, std::string>>& params,
        std::function<void(std::optional<nlohmann::json> object, std::optional<platform::Error> error)> callback);

    OutlookHelper(std::shared_ptr<platform::OAuth2Client> oauth2, std::string graphApi);

private:
    void didAuthorize(const std::optional<nlohmann::json>& parameters, const std::optional<platform::Error>& error);
    void performCallBack(EmailProviderModel model);

    std::shared_ptr<platform::OAuth2Client> oauth2_;
    // The setting the settings file lacks, named for the person; nothing when the client can sign in.
    std::optional<std::string> missingSetting_;
    std::uint64_t signInGeneration_ = 0;
};

namespace testing {
// Makes sharedInstance() answer with `helper`; nullptr makes the next call read the app package again.
void setOutlookHelper(std::shared_ptr<OutlookHelper> helper);
}  // namespace testing
