/*
 * Turns login, token renewal, mailbox and legal-document requests into calls on the shared
 * messaging instance or the mailbox worker, and reduces their replies to one completion each. A
 * nil error means success for the login and renewal calls, and a failure that comes without an
 * error is given the fatal error. Successful replies also leave traces outside this class: the
 * current password, the logged-in user name, the last scan time and the legal-document list. An
 * empty completion is accepted throughout, and those traces are still written.
 */
#include "Kestrova/Scenes/Login/LoginWorker.h"

#include <algorithm>
#include <vector>

#include "Kestrova/Core/Models/LegalDocumentListReply.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Time/Date.h"
#include "Platform/Time/DateFormatter.h"

namespace {
// The console's picture of "now": the date in the current locale.
std::string workerNowDescription() {
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::mediumStyle);
    formatter.setTimeStyle(platform::DateFormatter::Style::mediumStyle);
    return formatter.string(platform::Date::now());
}

// A failure reported without an error object still ends the caller's wait: it becomes the fatal error, so a
// login screen under its loading overlay always hears back.
MessagingErrorCompletion passError(LoginWorker::Completion closure) {
    // The completion is moved into the returned handler, which therefore owns it for as long as
    // the messaging layer keeps the handler.
    return [closure = std::move(closure)](std::optional<platform::Error> error) {
        if (closure) closure(error ? std::move(*error) : MessagingImplBase::createFatalError());
    };
}
}  // namespace

std::shared_ptr<LoginWorker> LoginWorker::create() { return platform::Factory::make<LoginWorker>(); }

// Later calls return the same instance, which this object holds, so a mailbox request does not
// depend on the caller keeping the worker.
std::shared_ptr<EmailAccountsWorker> LoginWorker::emailAccountsWorker() {
    if (!emailAccountsWorker_) emailAccountsWorker_ = std::make_shared<EmailAccountsWorker>();
    return emailAccountsWorker_;
}

void LoginWorker::validateAuth0Login(const std::string& username, const std::string& password, LoginRequest::Scope,
                                     Completion closure) {
    // The scope parameter is unnamed and ignored. The offline scope is chosen when biometric login
    // is switched on and the email scope otherwise, read afresh at each login.
    auto scope = LocalAuthManager::shared().isEnabledInUserDefaults() ? LoginRequest::Scope::offline
                                                                      : LoginRequest::Scope::email;
    LoginRequest request(username, password, scope);
    Messaging::instance()->login(
        request,
        [username, password, closure] {
            // The password is set before the completion runs, so code reached from there already
            // finds it. The user name follows a second later, so that same code cannot count on
            // finding it stored yet.
            KestrovaManager::currentPassword() = password;
            platform::DispatchQueue::main().asyncAfter(
                loggedInUsernameStoreDelay, [username] { UserKeychainStorageWorker::storeLoggedInUsername(username); });
            if (closure) closure(std::nullopt);
        },
        passError(closure));
}

// Logs in with the token alone. Unlike the password login, success here sets neither the current
// password nor the logged-in user name.
void LoginWorker::validateAuth0LoginWithRefreshToken(const std::string& refreshToken, Completion closure) {
    LoginRequest request(refreshToken, LoginRequest::GrantType::refreshToken);
    Messaging::instance()->login(
        request,
        [closure] {
            if (closure) closure(std::nullopt);
        },
        passError(closure));
}

void LoginWorker::renewRefreshToken(Completion closure) {
    Messaging::instance()->renewAccessToken(
        [closure] {
            if (closure) closure(std::nullopt);
        },
        passError(closure));
}

void LoginWorker::signOutAuth0() { SignOutHelper::signOut(); }

void LoginWorker::getConnectedEmails(ConnectedEmailsCompletion closure) {
    auto weak = platform::weakSelf(this);
    emailAccountsWorker()->getEmailAccounts([weak, closure](bool success, std::optional<platform::Error> error) {
        // The answer is dropped, without calling the completion, if this worker has been released
        // in the meantime. Callers must hold the worker until they hear back.
        if (!weak.lock()) return;
        if (success) {
            platform::consoleLine("GetConnectedEmails completed at: " + workerNowDescription());
            auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
            // Having no mailbox is a valid answer, not a failure: the completion gets false with
            // no error, whereas a failed request gives false with an error.
            if (mailboxes.empty()) {
                if (closure) closure(false, std::nullopt);
                return;
            }
            // The service writes every scan time in one format, so the latest is the greatest text.
            std::vector<std::string> scanTimes;
            for (const auto& mailbox : mailboxes) {
                // Null entries and mailboxes that have not been scanned are passed over, but they
                // still count as connected.
                if (mailbox && mailbox->lastScanTime()) scanTimes.push_back(*mailbox->lastScanTime());
            }
            // On an empty list max_element returns the end iterator, which must not be
            // dereferenced. With no scan times the stored one is left unchanged.
            if (!scanTimes.empty()) {
                UserDefaultsHelper::saveLastScanTime(*std::max_element(scanTimes.begin(), scanTimes.end()));
            }
            if (closure) closure(true, std::nullopt);
        } else {
            // The error is settled first because both the tracking text and the completion need
            // it. It is moved into the completion last, after its description has been read.
            auto failure = error ? std::move(*error) : MessagingImplBase::createFatalError();
            SiteCatalystTaggingHelper::callAdobeTracker(
                SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData,
                localizedString("QK_Login_ConnectedEmail_Failed"),
                {{"prop29", "KESTROVA:T:Login-GetConnectedEmailsCallFailed-" + failure.localizedDescription}});
            platform::consoleLine("There was an error getting the last scan time.");
            if (closure) closure(false, std::move(failure));
        }
    });
}

// The handlers capture the completion and not the worker, so the answer arrives even if the worker
// has been released.
void LoginWorker::getTermsAndConditionsVersion(TermsCompletion closure) {
    Messaging::instance()->termsAndConditionsGet(
        [closure](const std::shared_ptr<LegalPolicesResponseModel>& list) {
            storeLegalDocumentList(list);
            // A list the app cannot read only leaves the legal screens without addresses; the login goes on.
            if (closure) closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(false, error ? std::move(error) : MessagingImplBase::createFatalError());
        });
}
