#pragma once
// The mail providers as the built-in mock back-end plays them, with no network and no browser: a sign-in shows the
// in-app card of MockProviderSignInViewController naming the mailbox that signs in. Allow answers as the provider
// would (Google with a server authorization code, Microsoft with a refresh token); Cancel answers as a cancelled
// sign-in; a mailbox whose address begins with `refusedMailboxPrefix` is refused, so the failure road can be
// walked too. The web login of the other providers (Yahoo, AOL) asks the same card.
//
// The sign-in handler factory hands these out in place of the real handlers while the app runs on the mock
// back-end, so every screen that connects a mailbox reaches them unchanged and the road after a sign-in (the scan,
// its progress, the sphere) is the one a real provider leads to. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Core/Object.h"

class MockProviderSignIn final : public platform::Object, public EmailProviderGenericInterface {
public:
    enum class Kind { google, microsoft };

    // A mailbox whose address begins with this (in any letter case) is refused by the mock's provider.
    static constexpr const char* refusedMailboxPrefix = "signinrefused@";
    // The credentials the mock's providers grant; the mock back-end takes any.
    static constexpr const char* grantedServerAuthCode = "mock-google-server-auth-code";
    static constexpr const char* grantedRefreshToken = "mock-microsoft-refresh-token";

    // Whether the mock plays the providers: while the app runs on the mock back-end.
    static bool playsProviders();
    static std::shared_ptr<MockProviderSignIn> google();
    static std::shared_ptr<MockProviderSignIn> microsoft();

    // Names the mailbox the session is connecting (the signed-up user's, or the one being added); where none is
    // known yet, offers an address of this provider for the person to edit.
    void performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) override;
    void performSignInForMailbox(const std::string& mailbox, std::shared_ptr<ui::ViewController> viewController,
                                 CallBack callBack) override;
    // A sign-in under way is forgotten: its card may still close, but nobody is answered.
    void performSignOut() override;

    // The web login of a provider without a sign-in of its own, for `mailbox`: `allowed` is true after Allow and
    // false after Cancel.
    static void showWebLogin(EmailProvider provider, const std::string& mailbox,
                             const std::shared_ptr<ui::ViewController>& viewController,
                             std::function<void(bool allowed)> answered);

    explicit MockProviderSignIn(Kind kind) : kind_(kind) {}

private:
    void signIn(std::string mailbox, bool editable, const std::shared_ptr<ui::ViewController>& viewController,
                CallBack callBack);
    EmailProviderModel answer(const std::optional<std::string>& mailbox) const;
    std::string offeredMailbox() const;

    Kind kind_;
    std::uint64_t generation_ = 0;
};

namespace testing {
// Whether the mock plays the providers whatever the back-end (nullopt: while the mock back-end serves, as in the
// app). Tests that play the real providers with a local sign-in server on the mock back-end set false.
void setProvidersPlayedByMock(std::optional<bool> played);
}  // namespace testing
