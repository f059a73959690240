#pragma once
// The in-process back-end that `Messaging::instance()` hands out while the mock switch is on: every service
// operation is answered from built-in data and the package's fixture files, without any network, and inbox
// scans are simulated on a small in-memory list of mailboxes and scans. Chosen values in the session user's
// record (mostly its e-mail address) select canned failures, so every screen can be driven down its error
// paths. Not a test double: the app runs on it when launched with a start-screen link.
//
// Delivery: errors and most successes are posted to the main queue; the operations that answer "with delay"
// do so 0.5 seconds later while the application is active and synchronously, inside the call, while it is not
// (a background fetch). Callers must therefore cope with a callback that runs before the operation returns.
//
// The identity operations live in MessagingMockAuth0.cpp. Main thread only; no locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/MessagingInstance.h"
#include "Platform/Time/Date.h"

class KESTROVA_APP_CORE_API MessagingMock final : public MessagingImplBase, public MessagingInstance {
public:
    // One mailbox the mock reports as connected; shared by the mailbox list and the scan that added it.
    class EmailAccount final {
    public:
        EmailAccount(std::optional<std::int64_t> emailAccountId, std::optional<std::string> lastScanTime,
                     std::optional<std::string> emailAddress, std::optional<std::string> status)
            : emailAccountId(emailAccountId),
              lastScanTime(std::move(lastScanTime)),
              emailAddress(std::move(emailAddress)),
              status(std::move(status)) {}
        EmailAccount(const EmailAccount&) = delete;
        EmailAccount& operator=(const EmailAccount&) = delete;

        std::optional<std::int64_t> emailAccountId;
        std::optional<std::string> lastScanTime;
        std::optional<std::string> emailAddress;
        std::optional<std::string> status;
    };

    // One simulated scan: it answers "Running" until its `maxScanStatusCount`-th status request.
    class EmailAccountScan final {
    public:
        EmailAccountScan(std::optional<std::int64_t> scanId, std::optional<platform::Date> startTime,
                         std::shared_ptr<EmailAccount> emailAccount, int maxScanStatusCount)
            : scanId(scanId),
              maxScanStatusCount(maxScanStatusCount),
              startTime(startTime),
              emailAccount(std::move(emailAccount)) {}
        EmailAccountScan(const EmailAccountScan&) = delete;
        EmailAccountScan& operator=(const EmailAccountScan&) = delete;

        std::optional<std::int64_t> scanId;
        int scanCount = 0;
        int maxScanStatusCount;
        std::optional<platform::Date> startTime;
        std::shared_ptr<EmailAccount> emailAccount;
    };

    // Trigger values. E-mail and user-name triggers are kept in lower case, so only an input in lower case
    // matches them; all comparisons are exact. The addresses are fake ones at the supported providers.
    static constexpr std::int64_t testScanID = 222;
    static constexpr std::int64_t runningScanID = 223;
    static constexpr std::int64_t errorScanId = 224;
    static inline const std::string loginFailUsername = "testloginfailuser";
    static inline const std::string lockedUser = "testlockuser";
    static inline const std::string noInternetFailUserName = "nointernet";
    static inline const std::string forgotPasswordFailUserName = "forgotuserfail";
    static inline const std::string forgotPasswordSuccessUserName = "forgotusersuccess";
    static inline const std::string forgotUserNameSuccessNumber = "+19999999999";
    static inline const std::string forgotUserNameErrorNumber = "+12222222222";
    static inline const std::string forgotUserNameFailNumber = "+18888888888";
    static inline const std::string retrieveUserNameSuccessCode = "480917";
    static inline const std::string retrieveUserNameFailCode = "735062";

    static inline const std::string failUserEmail = "mock.failuser@gmail.com";
    static inline const std::string alternateUserEmail = "mock.alternateuser@gmail.com";
    static inline const std::string checkUserNameFail = "mock.checkusernamefail@gmail.com";
    static inline const std::string checkEmailFail = "mock.checkemailfail@gmail.com";
    static inline const std::string verifyOtpFail = "mock.verifyotpfail@gmail.com";
    static inline const std::string updatePasswordFail = "mock.updatepasswordfail@outlook.com";
    static inline const std::string confirmOldPasswordFail = "mock.confirmoldpasswordfail@outlook.com";
    static inline const std::string renewAccessTokenFail = "mock.renewaccesstokenfail@gmail.com";
    static inline const std::string updateUserMetadataFail = "mock.updateusermetadatafail@gmail.com";
    static inline const std::string enrollPhoneFail = "mock.enrollphonefail@gmail.com";
    static inline const std::string signUpFail = "mock.signupfail@gmail.com";
    static inline const std::string forgotUserNameFail = "mock.forgotusernamefail@gmail.com";
    static inline const std::string forgotUserNameWithError = "mock.forgotusernamewitherror@gmail.com";
    static inline const std::string retrieveUserNameFail = "mock.retrieveusernamefail@gmail.com";
    static inline const std::string retrieveUserNameSuccess = "mock.retrieveusernamesuccess@gmail.com";
    static inline const std::string forgotPasswordFail = "mock.forgotpasswordfail@gmail.com";
    static inline const std::string changePhoneNumberFail = "mock.changephonenumberfail@gmail.com";
    static inline const std::string resetPasswordFailFatal = "mock.resetpasswordfailfatal@hotmail.com";
    static inline const std::string resetPasswordFailPolicyViolation = "mock.resetpasswordfailpolicy@hotmail.com";
    static inline const std::string resetPasswordFailInvalidOTP = "mock.resetpasswordfailinvalidotp@hotmail.com";
    static inline const std::string resetPasswordFailUnknown = "mock.resetpasswordfailunknown@hotmail.com";
    static inline const std::string checkUserWithError = "mock.checkuserwitherror@gmail.com";
    static inline const std::string checkEmailWithError = "mock.checkemailwitherror@gmail.com";
    static inline const std::string updatePasswordFailWithError = "mock.updatepasswordwitherror@outlook.com";
    static inline const std::string updateUserMetadataFailWithError = "mock.updateusermetadatawitherror@gmail.com";
    static inline const std::string confirmOldPasswordFailWithError = "mock.confirmoldpasswordwitherror@outlook.com";
    static inline const std::string verifyOtpWithError = "mock.verifyotpwitherror@gmail.com";
    static inline const std::string enrollPhoneWithError = "mock.enrollphonewitherror@gmail.com";
    static inline const std::string signUpWithError = "mock.signupwitherror@gmail.com";
    static inline const std::string changePhoneNumberWithError = "mock.changephonenumberwitherror@gmail.com";

    // Settings of the mock, changeable before a run: the session user's address that makes the user update
    // fail. Scans of mailboxes at the session's long-running mail domain take 12 status requests.
    static inline std::string updateUserFailEmail = "mock.updateuserfail@gmail.com";
    // The package fixture the accounts request answers with. A fresh process has the small sample, three accounts
    // that tests name one by one; the app started as a program shows the full footprint, a sphere of a few hundred
    // accounts over every category, with breaches, new and favourite ones in both of the mock's mailboxes.
    static inline const std::string sampleFootprintFixture = "UserAndBreachAccountsGet";
    static inline const std::string fullFootprintFixture = "UserAndBreachAccountsGetFull";
    static inline std::string userAccountsFixture = "UserAndBreachAccountsGet";

    // The values of the canned replies, for the screens that show them.
    static inline const std::string transactionToken = "5550100123";
    static inline const std::string accessToken = "mockaccesstoken0000000000000";
    static inline const std::string sampleUserName = "mocksampleuser";

    static std::shared_ptr<MessagingMock> create();
    ~MessagingMock() override;

    // Where the mock lists the premium terms; the mock serves its legal documents at their listed addresses.
    static inline const std::string premiumTermsAddress = "https://www.kestrova.app/legal/premium-terms";

    const std::vector<std::shared_ptr<EmailAccount>>& emailAccounts() const { return emailAccounts_; }
    const std::vector<std::shared_ptr<EmailAccountScan>>& emailAccountScansInProgress() const {
        return emailAccountScansInProgress_;
    }

    void perform(AnyMessagingCall call) override;

private:
    MessagingMock() = default;
    void setup();

    static void functionEnterDebugPrint(std::string_view functionName);

    // The answer to each operation of the table (the identity ones in MessagingMockAuth0.cpp).
#define KESTROVA_MOCK_ANSWER(NAME, ...) void answer(MessagingCall<messaging::NAME> call);
    KESTROVA_MESSAGING_OPERATIONS(KESTROVA_MOCK_ANSWER)
#undef KESTROVA_MOCK_ANSWER
    // Answers with built-in JSON read into the operation's record, as the real client reads a reply: posted to
    // the main queue, or with the delay of the delayed answers.
    template <typename Operation>
    void answerWithJSON(MessagingCall<Operation>& call, std::optional<nlohmann::json> json, bool delayed);
    // As a delayed answerWithJSON, with the JSON of the package file "<fileName>.<fileType>" read when the answer
    // is due: a service's reply comes after its request, and the request's own turn (a tap that opens a screen)
    // does not read and parse the reply.
    template <typename Operation>
    void answerWithFileLater(MessagingCall<Operation>& call, std::string fileName, std::string fileType);
    template <typename Operation>
    static void fail(MessagingCall<Operation>& call, const platform::Error& error) {
        callErrorCompletionOnMainThread(error, std::move(call.errorCompletion));
    }
    void loadEmailAccounts();
    void loadEmailAccountScans();
    std::shared_ptr<EmailAccountScan> findEmailAccountScan(std::int64_t scanId) const;
    nlohmann::json emailAccountsToJson();
    static bool isIngestEmailFailUser(const std::string& user);
    static bool isUpdateUserFailUser(const std::string& user);

    std::vector<std::shared_ptr<EmailAccount>> emailAccounts_;
    std::vector<std::shared_ptr<EmailAccountScan>> emailAccountScansInProgress_;
};
