#include "Kestrova/Core/Session.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"

#include <utility>

namespace {
// The one holder of the session. Never destroyed: at exit the stores may still be read by what shuts down last.
std::unique_ptr<Session>& held() {
    static auto* session = new std::unique_ptr<Session>();
    return *session;
}

// A secret is overwritten before it is let go, so the old text does not linger in the record's buffer.
void wipe(std::string& secret) {
    secret.assign(secret.size(), '\0');
    secret.clear();
}

void wipe(std::optional<std::string>& secret) {
    if (secret) wipe(*secret);
    secret.reset();
}

void wipe(EmailProviderModel& signIn) {
    wipe(signIn.serverAuthCode);
    wipe(signIn.refreshToken);
    wipe(signIn.password);
}
}  // namespace

Session::Session() : accounts_(new AccountManager()), accountsInScanning_(new AccountsInScanning()) {}

Session::Session(PassedOn) {}

Session::~Session() {
    auto& v = values;
    if (v.user) {
        wipe(v.user->password);
        wipe(v.user->emailProviderModel);
    }
    if (v.connectedEmail) wipe(v.connectedEmail->emailProviderModel);
    if (v.emailProviderModel) wipe(*v.emailProviderModel);
    // The sign-up record may still be held by a screen: it must not keep the password or the enrolment token.
    if (v.registrationWSModel) {
        wipe(v.registrationWSModel->password);
        wipe(v.registrationWSModel->transactionToken);
    }
    for (auto* secret : {&v.currentPassword, &v.otpCode, &v.newPasswordInForgotPasswordFlow, &v.scanId}) wipe(*secret);
}

Session& Session::current() {
    auto& session = held();
    if (!session) session.reset(new Session());
    return *session;
}

void Session::install(std::unique_ptr<Session> next) {
    // The old session goes only once the new one is in place, so nothing reads a half-wiped one.
    auto old = std::exchange(held(), std::move(next));
    old.reset();
}

void Session::begin() { install(std::unique_ptr<Session>(new Session())); }

void Session::beginNext() {
    auto& old = current();
    std::unique_ptr<Session> next(new Session(PassedOn{}));
    next->flags = old.flags;
    next->accounts_ = std::move(old.accounts_);
    next->accountsInScanning_ = std::move(old.accountsInScanning_);
    auto& values = next->values;
    for (auto* value : {&values.userNameInForgotPasswordFlow, &values.newPasswordInForgotPasswordFlow, &values.otpCode,
                        &values.maskedUserPhoneNumberInForgotPasswordFlow, &values.forgotPasswordUserName})
        *value = std::string();
    if (old.values.accountScanTimesDict) values.accountScanTimesDict.emplace();
    values.longRunningScanMailDomain = old.values.longRunningScanMailDomain;
    install(std::move(next));
}

namespace testing {
void replaceSession() { Session::begin(); }

void resetAccountManager() { Session::current().accounts_.reset(new AccountManager()); }
}  // namespace testing
