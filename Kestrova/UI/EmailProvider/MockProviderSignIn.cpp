/*
 * Plays the Google and Microsoft mailbox sign-ins on an in-app card and answers with an
 * EmailProviderModel. The two public sign-in methods settle which mailbox is shown and whether it
 * may be edited, then meet in signIn, which fills the card's content and builds the closure that
 * receives its result. That closure waits for a later main-queue turn, drops outdated results and
 * lets answer decide between success and failure. Google and Microsoft have separate instances and
 * counters, so starting one does not cancel the other. The web login shares the card but not the
 * counter.
 */
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"

#include "Kestrova/UI/EmailProvider/MockProviderSignInViewController.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"

namespace {
// Has three states: true and false force the choice, and empty leaves it to the messaging mode.
std::optional<bool>& playedOverride() {
    static std::optional<bool> played;
    return played;
}

std::string providerName(MockProviderSignIn::Kind kind) {
    return kind == MockProviderSignIn::Kind::google ? localizedString("QK_Mock_SignIn_Google", "Google")
                                                    : localizedString("QK_Mock_SignIn_Microsoft", "Microsoft");
}

ui::Color providerColor(MockProviderSignIn::Kind kind) {
    return kind == MockProviderSignIn::Kind::google ? ui::Color::rgba(66 / 255.0, 133 / 255.0, 244 / 255.0, 1)
                                                    : ui::Color::rgba(0, 83 / 255.0, 183 / 255.0, 1);
}

// Whether the provider would sign this address in: its domain must be one of the provider's.
bool servesAddress(MockProviderSignIn::Kind kind, const std::string& address) {
    auto at = address.rfind('@');
    // Tests the shape before the domain is looked up: no '@', nothing before the last one, or a
    // space or tab anywhere refuses the address whatever its domain.
    if (at == std::string::npos || at == 0 || address.find_first_of(" \t") != std::string::npos) return false;
    auto provider = getEmailProvider(address);
    if (kind == MockProviderSignIn::Kind::google) return provider == EmailProvider::gmail;
    // Live addresses pass as Microsoft although EmailProviderFactory has no handler for
    // EmailProvider::live: they can be typed on a card opened for Outlook or Hotmail.
    return provider == EmailProvider::outlook || provider == EmailProvider::hotmail || provider == EmailProvider::live;
}

// The address of the mailbox the session is connecting, when it names one.
std::optional<std::string> sessionMailbox() {
    // During sign-up the connected mailbox is not consulted, even when the user has no address
    // yet; the caller then offers an editable one.
    if (GlobalVariables::isSignUpFlow()) {
        if (KestrovaManager::user() && !KestrovaManager::user()->email().empty())
            return KestrovaManager::user()->email();
        return std::nullopt;
    }
    if (KestrovaManager::connectedEmail() && !KestrovaManager::connectedEmail()->email.empty())
        return KestrovaManager::connectedEmail()->email;
    return std::nullopt;
}

void present(const std::shared_ptr<ui::ViewController>& over,
             const std::shared_ptr<MockProviderSignInViewController>& card) {
    // Without a screen the card stays unpresented, which signIn notices afterwards and answers as
    // a failure.
    if (over) over->present(card, true);
}

// The first call creates both instances, whichever kind it asks for.
std::shared_ptr<MockProviderSignIn>& slot(MockProviderSignIn::Kind kind) {
    static std::shared_ptr<MockProviderSignIn> google =
        std::make_shared<MockProviderSignIn>(MockProviderSignIn::Kind::google);
    static std::shared_ptr<MockProviderSignIn> microsoft =
        std::make_shared<MockProviderSignIn>(MockProviderSignIn::Kind::microsoft);
    return kind == MockProviderSignIn::Kind::google ? google : microsoft;
}
}  // namespace

bool MockProviderSignIn::playsProviders() {
    if (playedOverride()) return *playedOverride();
    return Messaging::isMockMode();
}

std::shared_ptr<MockProviderSignIn> MockProviderSignIn::google() { return slot(Kind::google); }
std::shared_ptr<MockProviderSignIn> MockProviderSignIn::microsoft() { return slot(Kind::microsoft); }

void MockProviderSignIn::performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) {
    // A mailbox the session already names is shown fixed, and the card does not check a fixed
    // mailbox against the provider's domains. The offered one can be edited and is checked.
    if (auto mailbox = sessionMailbox()) {
        signIn(*mailbox, false, viewController, std::move(callBack));
    } else {
        signIn(offeredMailbox(), true, viewController, std::move(callBack));
    }
}

void MockProviderSignIn::performSignInForMailbox(const std::string& mailbox,
                                                 std::shared_ptr<ui::ViewController> viewController,
                                                 CallBack callBack) {
    // A fixed card with an empty mailbox could not be allowed, since its Allow button stays
    // disabled; the session's or an offered mailbox is used instead.
    if (mailbox.empty()) {
        performSignIn(std::move(viewController), std::move(callBack));
        return;
    }
    signIn(mailbox, false, viewController, std::move(callBack));
}

void MockProviderSignIn::performSignOut() { ++generation_; }

void MockProviderSignIn::signIn(std::string mailbox, bool editable,
                                const std::shared_ptr<ui::ViewController>& viewController, CallBack callBack) {
    // As with the real providers, every sign-in starts afresh and only the latest one answers.
    performSignOut();
    // Read after the sign-out above has raised it. On a fresh instance the first sign-in holds 1
    // and a second holds 2, so a late answer from the first card no longer matches and is dropped.
    const auto generation = generation_;
    std::weak_ptr<MockProviderSignIn> weak = platform::weakSelf(this);
    // Copied so that the address check held by the card needs no pointer to this object.
    const auto kind = kind_;
    MockProviderSignInViewController::Content content;
    content.providerName = providerName(kind);
    content.providerColor = providerColor(kind);
    content.mailbox = std::move(mailbox);
    content.mailboxEditable = editable;
    // No value means the address is accepted; otherwise the text is what the card shows as its
    // error.
    content.checkMailbox = [kind](const std::string& address) -> std::optional<std::string> {
        if (servesAddress(kind, address)) return std::nullopt;
        return localizedString(kind == Kind::google ? "QK_Mock_SignIn_Not_Google" : "QK_Mock_SignIn_Not_Microsoft");
    };
    // The callback is captured by value because the closure outlives this function. The generation
    // is compared inside the queued block, so a sign-out made between the card's closing and that
    // turn still silences the answer.
    auto deliver = [weak, generation, callBack](const std::optional<std::string>& signedIn) {
        // Like a provider's page, the card answers after it has closed, on a later turn of the main queue.
        platform::DispatchQueue::main().async([weak, generation, callBack, signedIn] {
            auto self = weak.lock();
            if (!self || generation != self->generation_ || !callBack) return;
            callBack(self->answer(signedIn));
        });
    };
    auto card = MockProviderSignInViewController::create(std::move(content), deliver);
    // Has to come before the test below, which learns from the card's presenting screen whether
    // the card was taken.
    present(viewController, card);
    // A screen that cannot show the card (gone, or already showing something) gets the failure at once, not a
    // button that does nothing.
    if (!card->presentingViewController()) deliver(std::nullopt);
}

EmailProviderModel MockProviderSignIn::answer(const std::optional<std::string>& mailbox) const {
    std::optional<std::string> failure;
    // The missing mailbox is tested first because the next branch dereferences it. There, rfind
    // from position 0 can match at the start alone, which makes it a prefix test, and lowercasing
    // lets "SignInRefused@" match too.
    if (!mailbox) {
        failure = localizedString("QK_Mock_SignIn_Cancelled", "The sign-in was cancelled.");
    } else if (platform::text::lowercased(*mailbox).rfind(refusedMailboxPrefix, 0) == 0) {
        failure = localizedString("QK_Mock_SignIn_Refused", "", providerName(kind_));
    }
    if (kind_ == Kind::google) {
        if (failure) {
            // As after Google's own failed sign-in: its light page had set dark status-bar content.
            ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
            return EmailProviderModel(false, std::nullopt, failure, EmailProvider::gmail, std::nullopt);
        }
        return EmailProviderModel(true, mailbox, std::nullopt, EmailProvider::gmail,
                                  std::string(grantedServerAuthCode));
    }
    // Microsoft answers carry a refresh token where Google's carry a server code, and they name
    // EmailProvider::outlook even for a Hotmail or Live mailbox.
    if (failure)
        return EmailProviderModel::withRefreshToken(false, std::nullopt, failure, EmailProvider::outlook, std::nullopt);
    return EmailProviderModel::withRefreshToken(true, mailbox, std::nullopt, EmailProvider::outlook,
                                                std::string(grantedRefreshToken));
}

// An address of this provider under the user's own name, which the person may change before allowing.
std::string MockProviderSignIn::offeredMailbox() const {
    const std::string domain = kind_ == Kind::google ? "gmail.com" : "outlook.com";
    std::string name = "new.mailbox";
    std::string own;
    if (KestrovaManager::user()) {
        // Lowercased so that the comparison with the offered address below is not misled by letter
        // case.
        own = platform::text::lowercased(KestrovaManager::user()->email());
        auto at = own.find('@');
        // An address without '@', or with nothing before it, keeps the placeholder name.
        if (at != std::string::npos && at > 0) name = own.substr(0, at);
    }
    // A Google sign-in for a user "me" at outlook.com offers "me" at gmail.com. If the user's own
    // address is already "me" at gmail.com, the two are equal and the offer becomes "me.2".
    std::string offered = name + "@" + domain;
    // The user's own mailbox is connected already; offer a second one beside it.
    if (offered == own) offered = name + ".2@" + domain;
    return offered;
}

void MockProviderSignIn::showWebLogin(EmailProvider provider, const std::string& mailbox,
                                      const std::shared_ptr<ui::ViewController>& viewController,
                                      std::function<void(bool allowed)> answered) {
    MockProviderSignInViewController::Content content;
    // A provider other than AOL is presented as Yahoo, in both name and colour, so a further web
    // login needs its own case here.
    content.providerName = provider == EmailProvider::aol ? localizedString("QK_Mock_SignIn_Aol", "AOL Mail")
                                                          : localizedString("QK_Mock_SignIn_Yahoo", "Yahoo Mail");
    content.providerColor = provider == EmailProvider::aol ? ui::Color::rgba(0.2, 0.2, 0.2, 1)
                                                           : ui::Color::rgba(96 / 255.0, 1 / 255.0, 210 / 255.0, 1);
    content.mailbox = mailbox;
    // The mailbox itself is dropped and just its presence passed on. The answer comes straight
    // from the card's dismissal, without the queue turn or the generation test of signIn.
    auto card = MockProviderSignInViewController::create(std::move(content),
                                                         [answered](const std::optional<std::string>& signedIn) {
                                                             if (answered) answered(signedIn.has_value());
                                                         });
    present(viewController, card);
}

namespace testing {
// Works from the next playsProviders() call on, since the choice is not cached; a handler already
// handed out stays as it is.
void setProvidersPlayedByMock(std::optional<bool> played) { playedOverride() = played; }
}  // namespace testing
