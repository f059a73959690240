#pragma once
// Signs a Gmail mailbox in through the Google account sign-in and answers with the account's address and the
// server authorization code that the data service redeems for its inbox scan. The settings ("emailProviders" /
// "gmail" of "ConfigLocal") are read afresh for every sign-in. One instance per process. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/Core/Object.h"
#include "Platform/Foundation/Bundle.h"

class GmailHelper final : public platform::Object, public EmailProviderGenericInterface {
public:
    static std::shared_ptr<GmailHelper> sharedInstance();

    // The callback and screen of the latest sign-in; kept until the next one replaces them.
    CallBack callBackCompletionHandler;
    std::shared_ptr<ui::ViewController> contextVC;

    // Signs any earlier Google session out first. Without complete settings no sign-in starts, the callback
    // never runs, and an alert over the screen names the missing setting.
    void performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) override;
    void performSignOut() override;

    // The sign-in's outcome: the signed-in user, or the error.
    void didSignIn(const std::optional<platform::GoogleSignInUser>& user, const std::optional<platform::Error>& error);

    // Where the settings are read from; the app package unless a test gives another.
    std::optional<platform::Bundle> settingsBundle;

    GmailHelper() = default;

private:
    std::uint64_t signInGeneration_ = 0;
};

namespace testing {
// A fresh handler (with no stored callback) for the next sharedInstance().
void resetGmailHelper();
}  // namespace testing
