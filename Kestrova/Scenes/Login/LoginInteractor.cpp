/*
 * Runs the login screen's logic: it checks credentials, loads the user's data and tells the
 * presenter what to show. Typed and token logins start apart but join in getUserInfoAndLogin,
 * which stores the user, checks for connected emails and leads to the email scan or, through
 * account discovery, to the home screen. Each step starts from the reply to the one before, and an
 * error ends the chain at the presenter. The user record, login flag and current password live in
 * KestrovaManager. Replies that use this object hold it weakly and are dropped once it is gone.
 */
#include "Kestrova/Scenes/Login/LoginInteractor.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/AppTrackingHelper.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/UI/MainScreenResources.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/UserInfoWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/Date.h"
#include "Platform/Time/DateFormatter.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

std::string nowDescription() {
    platform::DateFormatter formatter;
    formatter.setDateStyle(platform::DateFormatter::Style::mediumStyle);
    formatter.setTimeStyle(platform::DateFormatter::Style::mediumStyle);
    return formatter.string(platform::Date::now());
}

void trackAction(const std::string& name, SiteCatalystTaggingHelper::ContextData data) {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, name, std::move(data));
}
}  // namespace

const std::string LoginInteractor::siteCatalystPageName = std::string(APP_HEADER) + "/Login";

std::shared_ptr<LoginInteractor> LoginInteractor::create() { return platform::Factory::make<LoginInteractor>(); }

LoginInteractor::LoginInteractor() = default;
LoginInteractor::~LoginInteractor() = default;

// Made on first use and then kept, so the sign-out, the login and the calls after it share one
// worker.
std::shared_ptr<LoginWorker> LoginInteractor::worker() {
    if (!worker_) worker_ = LoginWorker::create();
    return worker_;
}

std::shared_ptr<AccountDiscoveryCompletedWorker> LoginInteractor::accountDiscoveryCompletedWorker() {
    if (!accountDiscoveryCompletedWorker_)
        accountDiscoveryCompletedWorker_ = std::make_shared<AccountDiscoveryCompletedWorker>();
    return accountDiscoveryCompletedWorker_;
}

UserKeychainStorageWorker& LoginInteractor::userKeychainWorker() {
    if (!userKeychainWorker_) userKeychainWorker_ = std::make_unique<UserKeychainStorageWorker>();
    return *userKeychainWorker_;
}

void LoginInteractor::signOut() { worker()->signOutAuth0(); }

void LoginInteractor::saveUserName(const std::string& userName) {
    platform::Keychain::standard().set(userName, emailId);
}

// Turning the choice on stores the flag alone; the name follows from rememberUserName. Turning it
// off removes the flag and the saved name together, so no name is left behind for the next visit.
void LoginInteractor::updateRememberMe(bool isRemembered) {
    auto& keychain = platform::Keychain::standard();
    if (isRemembered) {
        keychain.set(true, rememberMe);
        return;
    }
    keychain.removeObject(rememberMe);
    keychain.removeObject(emailId);
}

// A flag that was never stored counts as false. With the flag on and "sam" saved the result is
// "sam" and true; with the flag off the name is left empty, whatever the keychain holds.
RememberMeStatus LoginInteractor::updateRememberMeButtonStatus() {
    auto& keychain = platform::Keychain::standard();
    bool checked = keychain.boolForKey(rememberMe).value_or(false);
    if (checked) return {keychain.stringForKey(emailId), keychain.boolForKey(rememberMe).value_or(false)};
    return {std::string(), keychain.boolForKey(rememberMe).value_or(false)};
}

// The reply has three ends: success goes on to the user's profile, too many attempts opens the
// locked-out screen, and other errors are tracked and presented. The worker belongs to this
// object, so the callback holds it weakly to avoid keeping it alive.
void LoginInteractor::validateAuth0Login(const std::string& username, const std::string& password) {
    auto weak = platform::weakSelf(this);
    worker()->validateAuth0Login(
        username, password, LoginRequest::Scope::email, [weak](std::optional<platform::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            if (!error) {
                self->getUserInfoAndLogin();
                return;
            }
            // This branch returns before the tracking below, so a lock-out is not reported as a
            // failed authentication call.
            if (error->code == rawValue(MessagingError::tooManyAttempts)) {
                // The stamp marks the start of the lock-out window; a refusal inside the window does not extend it.
                if (!LoginManager::isAccountLocked()) LoginManager::lockAccount();
                if (self->presenter) self->presenter->presentLockedOutScreen();
                return;
            }
            trackAction(localizedString("QK_Forgot_Password_Account_Not_Found_Title"),
                        {{"prop29", "KESTROVA:T:Login-LoginAuthenticationCallFailed-" + error->localizedDescription}});
            if (self->presenter) self->presenter->presentError(*error);
        });
}

// Works like the typed login, but with no separate lock-out branch: an error of whatever code is
// tracked and presented.
void LoginInteractor::validateAuth0LoginWithRefreshToken(const std::string& refreshToken) {
    auto weak = platform::weakSelf(this);
    worker()->validateAuth0LoginWithRefreshToken(refreshToken, [weak](std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error) {
            self->getUserInfoAndLogin();
            return;
        }
        trackAction(localizedString("QK_Forgot_Password_Account_Not_Found_Title"),
                    {{"prop29", "KESTROVA:T:Login-LoginAuthenticationCallFailed"}});
        if (self->presenter) self->presenter->presentError(*error);
    });
}

// The biometric path ends here: the renewed token stands in for a typed password, and success
// joins the same route as the other logins.
void LoginInteractor::renewRefreshToken() {
    auto weak = platform::weakSelf(this);
    worker()->renewRefreshToken([weak](std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error) {
            self->getUserInfoAndLogin();
            return;
        }
        if (self->presenter) self->presenter->presentError(*error);
    });
}

// Completes a login once the service has accepted it. The error is checked before the profile, so
// a reply carrying both is treated as failed, and no shared login state changes until a profile is
// in hand.
void LoginInteractor::getUserInfoAndLogin() {
    auto weak = platform::weakSelf(this);
    UserInfoWorker::getUserInfo([weak](std::optional<User> user, std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            if (self->presenter) self->presenter->presentError(*error);
            return;
        }
        if (!user) {
            // A reply without a profile would leave the screen under its overlay for good.
            if (self->presenter) self->presenter->presentError(MessagingImplBase::createFatalError());
            return;
        }
        // The user record is in place before the login flag goes up, so code that sees the flag
        // set also finds the new user.
        KestrovaManager::user() = std::move(*user);
        AppTimer::instatiateTimer();
        KestrovaManager::isLoggedIn() = true;
        // The timer gets a function instead of a value, so it reads the login flag as it stands at
        // each check, not as it was at login.
        AppTimer::isLoggedIn = [] { return KestrovaManager::isLoggedIn(); };
        // The event carries the user's id, so a profile without one is not tracked; the login goes
        // on either way.
        if (const auto& userId = KestrovaManager::user()->user_id) {
            trackAction("User registered",
                        {{"eVar40", "Kestrova|" + AppTrackingHelper::targetSessionIdentifier()},
                         {"eVar82", *userId},
                         {"evar233", AccountManager::sharedInstance().isPremiumUser() ? "Premium" : "Free"}});
        }
        self->worker()->getConnectedEmails(platform::bindWeak(self.get(), &LoginInteractor::connectedEmailsChecked));
    });
}

// The error is looked at first, because found says nothing useful when the check itself failed.
void LoginInteractor::connectedEmailsChecked(bool found, std::optional<platform::Error> error) {
    if (error) {
        connectedEmailsFailed(*error);
    } else if (found) {
        emailAccountsFound();
    } else {
        noEmailAccountsFound();
    }
}

void LoginInteractor::noEmailAccountsFound() {
    if (presenter) presenter->presentEmailScanScene();
}

void LoginInteractor::emailAccountsFound() { getUserAccounts(); }

void LoginInteractor::connectedEmailsFailed(const platform::Error& error) {
    if (presenter) presenter->presentError(error);
}

// Starts two independent requests. The legal one is not waited for and its outcome is just logged;
// the discovery reply alone decides whether the home screen opens.
void LoginInteractor::getUserAccounts() {
    platform::consoleLine("API calls initiated at: " + nowDescription());
    getTermsAndConditions();
    auto weak = platform::weakSelf(this);
    accountDiscoveryCompletedWorker()->getAccountDiscoveryResults([weak](const AccountDiscoveryResponseModel& model) {
        auto self = weak.lock();
        if (!self) return;
        platform::consoleLine("UserAccountsGet completed at: " + nowDescription());
        self->accountDiscoveryComplete(model);
    });
}

// The callback captures nothing, so it can finish after this object is gone, and a failure does
// not disturb the login.
void LoginInteractor::getTermsAndConditions() {
    worker()->getTermsAndConditionsVersion([](bool success, const std::optional<platform::Error>&) {
        platform::consoleLine(success ? "Obtained Legal URL's" : "Failed to Obtain Legal URL's");
    });
}

// Last step of the login chain: it ends in the system error or the home screen. The person reads a
// general message, while the error's own description goes to the tracker.
void LoginInteractor::accountDiscoveryComplete(const AccountDiscoveryResponseModel& accountDiscoveryResponseModel) {
    std::optional<platform::Error> error;
    // The error sits inside an optional response model; a reply without that model counts as free
    // of errors.
    if (accountDiscoveryResponseModel.wsResponseModel) error = accountDiscoveryResponseModel.wsResponseModel->error;
    if (error) {
        platform::consoleLine("Account Discovery Email Accounts Call Failed");
        if (presenter)
            presenter->presentSystemError(localizedString("QK_SystemErrorMessage", "Account Discovery Failed"));
        trackAction(localizedString("QK_Login_UserAccounts_Failed"),
                    {{"prop29", "KESTROVA:T:Login-GetUserDetailsCallFailed-" + error->localizedDescription}});
        return;
    }
    // The account store is the main thread's, as is this reply: the store is brought up to date right here, and the
    // home screen, which reads it, opens only once it is.
    platform::consoleLine("Account Discovery Email Accounts Call Success");
    auto& store = AccountManager::sharedInstance();
    // A reply without an account array leaves the store as it was instead of emptying it.
    if (accountDiscoveryResponseModel.accountModelsArray) {
        store.setScannedAccountsDict(*accountDiscoveryResponseModel.accountModelsArray);
    }
    if (store.getScannedAccountsArray()) {
        if (KestrovaManager::user()) {
            // Lowercased as in startLogin, so "Sam" and "sam" share one first-scan record. The
            // check before storing keeps a record that already exists from being written again.
            auto username = platform::text::lowercased(KestrovaManager::user()->username);
            if (!userKeychainWorker().isFirstScanCompleted(username)) {
                userKeychainWorker().storeUserOnFirstScanComplete(username);
            }
        }
        platform::consoleLine("Done with all calls and proceed to home screen at: " + nowDescription());
    }
    // Outside the account check on purpose of the flow: a user with no scanned accounts reaches
    // the home screen too.
    if (presenter) presenter->presentHomeScreen();
}

void LoginInteractor::reportTap(const std::string& action) {
    trackAction(action, {{"prop12", siteCatalystPageName}, {"prop13", action}});
}

void LoginInteractor::screenAppeared() {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
    // While the person types, what the main tab screen will need is read and decoded off the main thread.
    mainscreen::prepareResources();
    // With biometric login on, the prompt decides where the keyboard goes.
    if (!LocalAuthManager::shared().isEnabledInUserDefaults() && presenter) presenter->presentTypedLogin();
}

// The button needs both the biometric setting and a stored refresh token, since a successful
// prompt logs in by renewing that token. If either is missing the presenter is not called.
void LoginInteractor::updateLocalAuthButton() {
    auto& localAuth = LocalAuthManager::shared();
    if (!localAuth.isEnabledInUserDefaults() || !UserKeychainStorageWorker::getRefreshToken()) return;
    if (presenter) presenter->presentLocalAuthButton(localAuth.biometricType());
}

void LoginInteractor::passwordEdited(bool hasText) {
    if (!LocalAuthManager::shared().isEnabledInUserDefaults()) return;
    if (presenter) presenter->presentPasswordTyped(hasText);
}

// The button reports the tap and asks for a sign-out before the login.
void LoginInteractor::loginTapped(const std::string& userName, const std::string& password) {
    reportTap("Login");
    startLogin(userName, password, true);
}

// The keyboard's return key joins the same login path, but reports no tap and passes false, so
// signOut is not called.
void LoginInteractor::passwordReturnTapped(const std::string& userName, const std::string& password) {
    startLogin(userName, password, false);
}

// The work is queued, so the lowercased name and the password are captured as copies; the caller's
// strings may be gone by the time it runs.
void LoginInteractor::startLogin(const std::string& userName, const std::string& password, bool signOutFirst) {
    // User names are matched without case; the password goes exactly as typed.
    auto lowercased = platform::text::lowercased(userName);
    if (presenter) presenter->presentLoginStarted();
    // The rest waits a turn of the main queue: the frame that answers the tap (the fields' new look, the keyboard
    // going down) is painted first, and the overlay, which comes on the next turn, covers the screen before the
    // sign-out reaches the keychain and the login reaches the service.
    platform::DispatchQueue::main().async([weak = platform::weakSelf(this), lowercased, password, signOutFirst] {
        auto self = weak.lock();
        if (!self) return;
        // No state of an earlier session may survive into the new one; the sign-out would take the new user record
        // with it, so it comes first.
        if (signOutFirst) self->signOut();
        // A provisional record with just the typed name; getUserInfoAndLogin replaces it with the
        // fetched profile.
        KestrovaManager::user() = User(lowercased);
        self->validateAuth0Login(lowercased, password);
    });
}

// Repeats the two conditions of updateLocalAuthButton, because the setting or the token may have
// changed since the button was shown.
void LoginInteractor::localAuthRequested() {
    auto& localAuth = LocalAuthManager::shared();
    if (!localAuth.isEnabledInUserDefaults()) return;
    if (!UserKeychainStorageWorker::getRefreshToken()) return;
    localAuth.promptLocalAuth(platform::bindWeak(this, &LoginInteractor::handleLocalAuthResponse));
    if (presenter) presenter->presentLocalAuthPrompt();
}

// Handles both what the device supports and how the prompt ended. The two support answers fill in
// the stored user name and start no login; without a stored name they do nothing.
void LoginInteractor::handleLocalAuthResponse(LocalAuthManager::LocalAuthResponse response) {
    using Response = LocalAuthManager::LocalAuthResponse;
    switch (response) {
    case Response::touchIDSupport:
    case Response::faceIDSupport:
        if (auto name = platform::Keychain::standard().stringForKey(BIOMETRIC_USER_NAME)) {
            if (presenter) presenter->presentBiometricUserName(platform::text::lowercased(*name));
        }
        break;
    case Response::unsupported:
        if (presenter) presenter->presentLocalAuthUnsupported(message(response).value_or(""));
        break;
    case Response::authSuccess:
        // The screen is told first, so it can show that a login is under way before the token
        // request starts. The prompt confirms the person, but the service still has to accept the
        // renewal.
        if (presenter) presenter->presentBiometricLoginStarted();
        renewRefreshToken();
        break;
    // Nothing is presented and no login starts, so the screen stays as it is.
    case Response::authFailure: break;
    case Response::authError:
        // Also a cancelled prompt and its password fallback: the person logs in by typing.
        if (presenter) presenter->presentTypedLogin();
        break;
    }
}

// The choice is kept twice: GlobalVariables holds it for rememberUserName during this run, and the
// keychain holds it for updateRememberMeButtonStatus.
void LoginInteractor::rememberMeTapped(bool checked) {
    reportTap(toString(checked ? SiteCatalystTaggingHelper::PageReference::rememberMeChecked
                               : SiteCatalystTaggingHelper::PageReference::rememberMeUnChecked));
    if (presenter) presenter->presentRememberMe(checked);
    GlobalVariables::rememberMe() = checked;
    updateRememberMe(checked);
}

// Goes by the choice in memory, not the keychain flag, so a name is saved under the choice last
// made on the screen.
void LoginInteractor::rememberUserName(const std::string& userName) {
    if (GlobalVariables::rememberMe()) saveUserName(userName);
}

void LoginInteractor::needHelpTapped() { reportTap("Need help logging in"); }

void LoginInteractor::signUpTapped() { reportTap("Sign up"); }

// Sent as a view of the same login page, told apart from screenAppeared's by the extra prop29
// value.
void LoginInteractor::incorrectCredentialsShown() {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName, tags);
}

// Settles the current password and the remembered name once login has succeeded. A typed password
// wins over a stored entry; the entry counts when the password field is empty, as it may be after
// a biometric login.
void LoginInteractor::homeScreenOpened(const std::string& typedUserName, const std::string& typedPassword) {
    // A "credentials" entry is only ever read: the app keeps no password in the keychain.
    auto stored = platform::Keychain::standard().objectForKey(CREDENTIALS);
    if (stored && typedPassword.empty()) {
        // The entry must be a non-empty object before its first pair can be read.
        if (stored->is_object() && !stored->empty()) {
            bool allTexts = true;
            // Each value must be text, because reading another type as a string would throw. An
            // entry pairing "Sam" with "abc" gives the password "abc" and the name "sam"; one
            // pairing "Sam" with 5 is ignored.
            for (const auto& [key, value] : stored->items()) allTexts = allTexts && value.is_string();
            if (allTexts) {
                auto first = stored->begin();
                KestrovaManager::currentPassword() = first.value().get<std::string>();
                rememberUserName(platform::text::lowercased(first.key()));
            }
        }
        // Returns even when the entry was unusable, so the empty typed password does not overwrite
        // the current one.
        return;
    }
    KestrovaManager::currentPassword() = typedPassword;
    rememberUserName(platform::text::lowercased(typedUserName));
}

void LoginInteractor::finishSignUpTapped(const std::string& userName, const std::string& password) {
    // The person resumes sign-up with the credentials just typed.
    auto record = RegistrationWSModel::create();
    // The name is lowercased as at login, while the password keeps its case.
    record->userName = platform::text::lowercased(userName);
    record->password = password;
    // Published after both fields are set, replacing the record of an earlier sign-up.
    KestrovaManager::registrationWSModel() = record;
}
