#include "Kestrova/Core/Messaging/MessagingMock.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/PackageResources.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Network/LocalOrigin.h"
#include "Platform/Network/URL.h"
#include "Platform/Text/Text.h"

namespace {

// Every mailbox-list reply carries the same change hash, whatever the list holds.
constexpr const char* emailAccountsHashCode = "2313fdfgr34r34g";
constexpr const char* ingestedLastScanTime = "2018-02-14T07:02:51.000Z";
constexpr std::int64_t ingestedEmailAccountIdBase = 10000;
constexpr std::int64_t ingestedScanIdBase = 20000;
constexpr int ordinaryScanStatusCount = 2;
constexpr int longRunningScanStatusCount = 12;

std::optional<std::string> currentUserEmail() {
    if (!KestrovaManager::user()) return std::nullopt;
    return KestrovaManager::user()->email();
}

bool isFailUser() { return currentUserEmail() == MessagingMock::failUserEmail; }

std::optional<MessagingReply> asReply(std::optional<nlohmann::json> json) {
    if (!json) return std::nullopt;
    return MessagingReply(std::move(*json));
}

std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// The legal documents the mock lists, each at its address, read from the package's mock data.
// Never destroyed: a session's thread may still ask for a document while the process exits.
const std::vector<std::pair<std::string, std::string>>& legalDocuments() {
    static const auto* documents = new std::vector<std::pair<std::string, std::string>>{
        {TERMS_CONDITIONS_DIRECT_URL, "LegalTerms"},
        {PRIVACY_POLICY_DIRECT_URL, "LegalPrivacyPolicy"},
        {OPEN_SOURCE_DIRECT_URL, "LegalOpenSource"},
        {MessagingMock::premiumTermsAddress, "LegalPremiumTerms"}};
    return *documents;
}

std::vector<std::string> legalDocumentOrigins() {
    std::vector<std::string> origins;
    for (const auto& [address, file] : legalDocuments()) {
        auto url = platform::URL::fromString(address);
        if (!url || !url->scheme() || !url->host()) continue;
        auto origin = *url->scheme() + "://" + *url->host();
        if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(origin);
    }
    return origins;
}

// Answers a download of one of the listed documents as the document service would: the rich text with 200, or
// 404 for an address it does not list.
platform::LocalReply serveLegalDocument(const platform::URLRequest& request) {
    platform::LocalReply reply;
    reply.statusCode = 404;
    for (const auto& [address, file] : legalDocuments()) {
        if (request.url.absoluteString() != address) continue;
        auto mockData = platform::Bundle::atPath(platform::Bundle::main().bundlePath() / "MockData");
        auto document = mockData ? mockData->data(file, "rtf") : std::nullopt;
        if (!document) break;
        reply.statusCode = 200;
        reply.body.assign(document->begin(), document->end());
        reply.headers.setValue("application/rtf", "Content-Type");
        break;
    }
    return reply;
}

// Mocks made one after another overlap while the old one is let go: the documents are served while any lives.
// The last mock may go only at exit, after other statics are gone, so what its destructor needs is kept apart
// and never destroyed.
struct ServedDocuments {
    int livingMocks = 0;
    std::vector<std::string> origins;
};

ServedDocuments& servedDocuments() {
    static auto* shared = new ServedDocuments();
    return *shared;
}

}  // namespace

std::shared_ptr<MessagingMock> MessagingMock::create() {
    auto mock = std::shared_ptr<MessagingMock>(new MessagingMock());
    mock->setup();
    auto& served = servedDocuments();
    if (served.livingMocks++ == 0) {
        served.origins = legalDocumentOrigins();
        for (const auto& origin : served.origins) platform::LocalOrigin::serve(origin, serveLegalDocument);
    }
    return mock;
}

MessagingMock::~MessagingMock() {
    auto& served = servedDocuments();
    if (--served.livingMocks == 0) {
        for (const auto& origin : served.origins) platform::LocalOrigin::stopServing(origin);
    }
}

void MessagingMock::setup() {
    loadEmailAccounts();
    loadEmailAccountScans();
}

void MessagingMock::functionEnterDebugPrint(const std::string& functionName) {
    DLogMessageOnly(LOG_BANNER);
    DLogMessageOnly("MOCK: " + functionName);
    DLogMessageOnly(LOG_BANNER);
}

void MessagingMock::loadEmailAccounts() {
    GlobalVariables::maxAccountsAllowed() = 3;
    auto fixture = currentUserEmail() == alternateUserEmail ? "EmailAccountsGetNoFails" : "EmailAccountsGet";
    auto json = readFromJSON(fixture);
    if (!json || !json->is_object()) {
        DLogMessageOnly("loadEmailAccounts(): Failed to load email accounts");
        return;
    }
    auto list = json->find("emailAccounts");
    if (list == json->end() || !list->is_array()) return;
    auto text = [](const nlohmann::json& entry, const char* key) -> std::optional<std::string> {
        auto found = entry.find(key);
        if (found == entry.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        auto id = entry.find("emailAccountId");
        // The reply's id is always an integer, so an entry without one cannot be listed: it is skipped.
        if (id == entry.end() || !id->is_number_integer()) continue;
        emailAccounts_.push_back(std::make_shared<EmailAccount>(id->get<std::int64_t>(), text(entry, "lastScanTime"),
                                                                text(entry, "emailAddress"), text(entry, "status")));
    }
}

void MessagingMock::loadEmailAccountScans() {
    auto first = emailAccounts_.empty() ? nullptr : emailAccounts_.front();
    emailAccountScansInProgress_.push_back(
        std::make_shared<EmailAccountScan>(testScanID, platform::Date::now(), std::move(first), 1));
}

std::shared_ptr<MessagingMock::EmailAccountScan> MessagingMock::findEmailAccountScan(std::int64_t scanId) const {
    for (const auto& scan : emailAccountScansInProgress_) {
        if (scan->scanId == scanId) return scan;
    }
    return nullptr;
}

nlohmann::json MessagingMock::emailAccountsToJson() {
    if (currentUserEmail() == alternateUserEmail) {
        emailAccounts_.clear();
        loadEmailAccounts();
    }
    auto list = nlohmann::json::array();
    for (const auto& account : emailAccounts_) {
        auto entry = nlohmann::json::object();
        if (account->emailAccountId) entry["emailAccountId"] = *account->emailAccountId;
        if (account->lastScanTime) entry["lastScanTime"] = *account->lastScanTime;
        if (account->emailAddress) entry["emailAddress"] = *account->emailAddress;
        if (account->status) entry["status"] = *account->status;
        list.push_back(std::move(entry));
    }
    return {{"maxAccountsAllowed", 3}, {"emailAccounts", std::move(list)}, {"hashCode", emailAccountsHashCode}};
}

bool MessagingMock::isIngestEmailFailUser(const std::string& user) {
    return platform::text::lowercased(user).starts_with("ingestfail@");
}

bool MessagingMock::isUpdateUserFailUser(const std::string& user) { return user == updateUserFailEmail; }

// Mailboxes and scans.

void MessagingMock::updateUserPost(const UpdateUserRequestModel&, MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("updateUserPost(request:successCompletion:errorCompletion:)");
    auto email = currentUserEmail();
    if (email && (*email == failUserEmail || isUpdateUserFailUser(*email))) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThread(asReply(readFromJSON("UpdateUserPost")), std::move(successCompletion));
}

void MessagingMock::detachEmailAccountPost(const DetachEmailAccountRequestModel&,
                                           MessagingSuccessCompletion successCompletion,
                                           MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("detachEmailAccountPost(body:successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThread(MessagingReply(nlohmann::json{{"Status", "Email accounts detached successfully"}}),
                                      std::move(successCompletion));
}

void MessagingMock::scanStatusScanidPost(const AccountDiscoveryRequestModel& body,
                                         MessagingSuccessCompletion successCompletion,
                                         MessagingErrorCompletion errorCompletion) {
    const std::string signature = "scanStatusScanidPost(body:successCompletion:errorCompletion:)";
    functionEnterDebugPrint(signature);
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    auto reply = readFromJSON("ScanStatusScanidPost");
    if (!reply || !reply->is_object()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    // A request without a whole-number id names no scan the mock ever issued: it is an unknown id.
    auto scanId = wholeNumber(body.scanId);
    auto scan = scanId ? findEmailAccountScan(*scanId) : nullptr;
    if (scan) {
        scan->scanCount += 1;
        (*reply)["Status"] = scan->scanCount >= scan->maxScanStatusCount ? "Completed" : "Running";
    } else if (scanId == testScanID) {
        (*reply)["Status"] = "Completed";
    } else if (scanId == runningScanID) {
        (*reply)["Status"] = "Running";
    } else if (scanId == errorScanId) {
        (*reply)["Status"] = "Error";
    } else {
        DLogMessageOnly(signature + ": Could not find scan id = " + body.scanId.value_or(""));
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(std::move(*reply)), std::move(successCompletion));
}

void MessagingMock::userAccountsGet(MessagingSuccessCompletion successCompletion,
                                    MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("userAccountsGet(successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(asReply(readFromJSON(userAccountsFixture)),
                                               std::move(successCompletion));
}

void MessagingMock::lastLoginPost(const LastLoginDateRequestModel&, MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("lastLoginPost(body:successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(asReply(readFromJSON("LastLoginPost")), std::move(successCompletion));
}

void MessagingMock::ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel& emailBody,
                                        MessagingSuccessCompletion successCompletion,
                                        MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("ingestEmailScanPost(emailBody:successCompletion:errorCompletion:)");
    auto email = currentUserEmail();
    if (email && (*email == failUserEmail || isIngestEmailFailUser(*email))) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    auto reply = readFromJSON("IngestEmailScanPost");
    if (!reply || !reply->is_object()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    auto now = platform::Date::now();
    auto account = std::make_shared<EmailAccount>(
        ingestedEmailAccountIdBase + static_cast<std::int64_t>(emailAccounts_.size()), ingestedLastScanTime,
        emailBody.emailAddress, "Active");
    emailAccounts_.push_back(account);
    int limit = ordinaryScanStatusCount;
    if (emailBody.emailAddress &&
        platform::text::lowercased(*emailBody.emailAddress).ends_with(KestrovaManager::longRunningScanMailDomain())) {
        limit = longRunningScanStatusCount;
    }
    auto scanId = ingestedScanIdBase + static_cast<std::int64_t>(emailAccountScansInProgress_.size());
    emailAccountScansInProgress_.push_back(std::make_shared<EmailAccountScan>(scanId, now, std::move(account), limit));
    (*reply)["scanId"] = std::to_string(scanId);
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(std::move(*reply)), std::move(successCompletion));
}

void MessagingMock::emailAccountsGet(MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    if (currentUserEmail() == "EmptyAccounts") {
        callSuccessCompletionOnMainThreadWithDelay(MessagingReply(nlohmann::json::object()),
                                                   std::move(successCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(emailAccountsToJson()), std::move(successCompletion));
}

// Data answered from built-in data.

void MessagingMock::termsAndConditionsGet(MessagingSuccessCompletion successCompletion,
                                          MessagingErrorCompletion errorCompletion) {
    const auto& user = KestrovaManager::user();
    if (user && user->firstname == std::optional<std::string>("fail")) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    if (user && user->username == "noResponse") {
        callSuccessCompletionOnMainThreadWithDelay(MessagingReply(nlohmann::json::array({TERMS_CONDITIONS_DIRECT_URL, "1.0"})),
                                                   std::move(successCompletion));
        return;
    }
    nlohmann::json list = {
        {"termsAndConditions", {{"url", TERMS_CONDITIONS_DIRECT_URL}, {"version", "1.0"}}},
        {"privacyPolicy", {{"url", PRIVACY_POLICY_DIRECT_URL}, {"version", "1.0"}}},
        {"openSource", {{"url", OPEN_SOURCE_DIRECT_URL}, {"version", "1.0"}}},
        {"premiumTermsAndConditions", {{"url", premiumTermsAddress}, {"version", "1.0"}}},
        {"termsAndConditionsId", 11},
    };
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(std::move(list)), std::move(successCompletion));
}

void MessagingMock::topicsAndBestPracticesGet(MessagingSuccessCompletion successCompletion,
                                              MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("topicsAndBestPracticesGet(successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(
        asReply(Utils::loadFile(TOPICS_AND_BEST_PRACTICES_JSON, TOPICS_AND_BEST_PRACTICES_FILETYPE)),
        std::move(successCompletion));
}

void MessagingMock::tracksGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("tracksGet(successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(asReply(Utils::loadFile(LEARNING_CENTER_JSON_NAME, LEARNING_CENTER_FILETYPE)),
                                               std::move(successCompletion));
}

void MessagingMock::favoriteAccountsPost(const FavoriteAccountChangeRequestModel&,
                                         MessagingSuccessCompletion successCompletion,
                                         MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("favoriteAccountsPost(body:successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThread(MessagingReply(nlohmann::json("No updates required")), std::move(successCompletion));
}

void MessagingMock::updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>&,
                                             MessagingSuccessCompletion successCompletion,
                                             MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("updateAccountsStatusPost(body:successCompletion:errorCompletion:)");
    if (isFailUser()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(nlohmann::json("No updates required")),
                                               std::move(successCompletion));
}

void MessagingMock::renewAccessToken(MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    // No token is stored: the session keeps whatever it had.
    if (currentUserEmail() == renewAccessTokenFail) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
}

void MessagingMock::appVersionGet(MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) {
    if (KestrovaManager::user() && KestrovaManager::user()->username.empty()) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    // The mock never requires an update: the required-update file is for the real service to choose.
    callSuccessCompletionOnMainThreadWithDelay(asReply(readFromJSON(FORCE_UPDATE_CURRENT_JSON_FILE)),
                                               std::move(successCompletion));
}

void MessagingMock::userInfoGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion) {
    // The profile itself, as the real client hands it on once it has taken it out of the service's wrapper. A
    // member who has just signed up gets the profile the sign-up gave, as the service would answer: the sample
    // user's would put another address on the inbox-sync screen than the one its sign-in is checked against.
    const auto& record = KestrovaManager::registrationWSModel();
    if (record && record->userName && record->email && KestrovaManager::user() &&
        KestrovaManager::user()->username == *record->userName) {
        nlohmann::json info = {{"username", *record->userName},
                               {"email", *record->email},
                               {"user_id", "auth0|5550a1b2c3d4e5f6a7b8c9d1"},
                               {"firstname", record->firstName.value_or("")},
                               {"lastname", record->lastName.value_or("")}};
        if (record->mobileNumber) info["phonenumber"] = record->getFormattedMobileNumber(*record->mobileNumber);
        callSuccessCompletionOnMainThreadWithDelay(MessagingReply(std::move(info)), std::move(successCompletion));
        return;
    }
    nlohmann::json info = {{"username", sampleUserName},
                           {"email", "mock.sampleuser@gmail.com"},
                           {"user_id", "auth0|5550a1b2c3d4e5f6a7b8c9d0"},
                           {"firstname", "Sample"},
                           {"lastname", "User"},
                           {"phonenumber", "+15555550123"}};
    callSuccessCompletionOnMainThreadWithDelay(MessagingReply(std::move(info)), std::move(successCompletion));
}
