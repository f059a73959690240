/*
 * Runs a Google account sign-in and turns its outcome into an EmailProviderModel for the caller.
 * performSignIn ends the earlier session, stores the callback and the screen, checks the settings
 * and starts the platform sign-in, whose completion reaches the stored callback through didSignIn.
 * A counter raised by both sign-in and sign-out ties a completion to the request that started it.
 * Callers share one instance, so a new sign-in replaces the callback of the one before.
 */
#include "Kestrova/UI/EmailProvider/GmailHelper.h"

#include <vector>

#include "Kestrova/UI/EmailProvider/SignInSettingsAlert.h"
#include "Kestrova/Core/Models/ConfigLocalModel.h"
#include "Platform/UI/App/Application.h"

namespace {
// Returned by reference so that resetGmailHelper can swap the instance. Whoever still holds the
// old one keeps it, with its own counter and callback.
std::shared_ptr<GmailHelper>& sharedSlot() {
    static std::shared_ptr<GmailHelper> instance = std::make_shared<GmailHelper>();
    return instance;
}
}  // namespace

std::shared_ptr<GmailHelper> GmailHelper::sharedInstance() { return sharedSlot(); }

void GmailHelper::performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) {
    // Comes before the callback is replaced: raising the counter first keeps a late completion of
    // the old sign-in from answering the new caller.
    performSignOut();
    callBackCompletionHandler = std::move(callBack);
    // Stored ahead of the settings checks because their alert opens over this screen.
    contextVC = std::move(viewController);

    auto settings = ConfigLocalModel::getInstance(settingsBundle ? *settingsBundle : platform::Bundle::main());
    // Without its settings the sign-in cannot start; the person is told what is missing instead of meeting a
    // button that does nothing (an empty text counts as missing: the shipped file holds empty client ids).
    auto notSetUp = [this](const std::string& missing) {
        showSignInNotSetUp(contextVC, "Google", missing, "ConfigLocal.plist");
    };
    if (!settings || !settings->emailProviderConfigs) return notSetUp("the Google sign-in settings (emailProviders)");
    auto entry = settings->emailProviderConfigs->find("gmail");
    if (entry == settings->emailProviderConfigs->end())
        return notSetUp("the Google sign-in settings (emailProviders › gmail)");
    const auto& config = entry->second;
    auto absent = [](const std::optional<std::string>& value) { return !value || value->empty(); };
    std::vector<std::string> missing;
    if (absent(config.clientID)) missing.push_back("the app's Google client ID (emailProviders › gmail › clientID)");
    if (absent(config.serverClientID))
        missing.push_back("the data service's Google client ID (emailProviders › gmail › serverClientID)");
    if (absent(config.scopeAPI)) missing.push_back("the Google scope (emailProviders › gmail › scopeAPI)");
    // The gaps are gathered first, so one alert names them together, joined by "and", instead of
    // one per attempt. Past this block the three values are known to be present, which the
    // dereferences below rely on.
    if (!missing.empty()) {
        std::string named = missing.front();
        for (std::size_t index = 1; index < missing.size(); ++index) named += " and " + missing[index];
        return notSetUp(named);
    }

    auto signIn = platform::GoogleSignIn::shared();
    signIn->clientID = *config.clientID;
    signIn->serverClientID = *config.serverClientID;
    signIn->scopes = {*config.scopeAPI};
    // Only the latest sign-in answers: the one it replaced was cancelled and has nobody left to tell.
    auto generation = ++signInGeneration_;
    // The shared Google object keeps the completion, and a weak pointer stops it from keeping a
    // replaced helper alive.
    std::weak_ptr<GmailHelper> weak = platform::weakSelf(this);
    signIn->signIn([weak, generation](const std::optional<platform::GoogleSignInUser>& user,
                                      const std::optional<platform::Error>& error) {
        auto self = weak.lock();
        // On a fresh helper the sign-out raises the counter to 1 and the sign-in to 2. A second
        // sign-in brings it to 4, so the first completion, still holding 2, is dropped.
        if (!self || generation != self->signInGeneration_) return;
        self->didSignIn(user, error);
    });
}

void GmailHelper::performSignOut() {
    ++signInGeneration_;
    platform::GoogleSignIn::shared()->signOut();
}

void GmailHelper::didSignIn(const std::optional<platform::GoogleSignInUser>& user,
                            const std::optional<platform::Error>& error) {
    // An answer with neither user nor error counts as a failure too, with a text of its own, so
    // the model's error text is set on this road.
    if (error || !user) {
        std::string description = error ? error->localizedDescription : std::string("The sign-in did not finish.");
        EmailProviderModel model(false, std::nullopt, description, EmailProvider::gmail, std::nullopt);
        if (callBackCompletionHandler) callBackCompletionHandler(model);
        // Set after the callback, so it overrides a style the callback may have chosen.
        ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
        return;
    }
    EmailProviderModel model(true, user->email, std::nullopt, EmailProvider::gmail, user->serverAuthCode);
    if (callBackCompletionHandler) callBackCompletionHandler(model);
}

namespace testing {
void resetGmailHelper() { sharedSlot() = std::make_shared<GmailHelper>(); }
}  // namespace testing
