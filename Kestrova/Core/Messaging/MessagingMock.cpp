/*
 * Plays both services inside the process. Each call arrives at perform, is dispatched by its
 * operation type to an answer overload, and leaves through fail, a posted success callback or one
 * of the answerWith helpers, which turn JSON into the operation's reply. Who is signed in usually
 * decides between failure and success, and it is looked up again for each call. The mailbox list
 * and the scan list are the state shared between calls: setup fills them, an ingest adds to both,
 * and status requests advance a scan until it completes. The legal documents are served
 * separately, for as long as a mock lives.
 */
#include "Kestrova/Core/Messaging/MessagingMock.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <variant>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/PackageResources.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Network/LocalOrigin.h"
#include "Platform/Network/URL.h"
#include "Platform/Text/Text.h"

namespace {

// Every mailbox-list reply carries the same change hash, whatever the list holds.
constexpr const char* emailAccountsHashCode = "2313fdfgr34r34g";
constexpr const char* ingestedLastScanTime = "2018-02-14T07:02:51.000Z";
// The size of the mailbox list before the new entry is added goes on top of this base: with three
// mailboxes listed, the next ingest gets 10003.
constexpr std::int64_t ingestedEmailAccountIdBase = 10000;
// Counted from the scan list in the same way. Setup has already put one scan there, so the first
// ingest gets 20001.
constexpr std::int64_t ingestedScanIdBase = 20000;
// The scanCount at which a scan reports Completed; the longer limit below keeps a scan Running for
// more status requests.
constexpr int ordinaryScanStatusCount = 2;
constexpr int longRunningScanStatusCount = 12;

// Nothing when nobody is signed in. An empty optional equals no name, so the failure checks built
// on this are then false and the call goes down its success path.
std::optional<std::string> currentUserEmail() {
    if (!KestrovaManager::user()) return std::nullopt;
    return KestrovaManager::user()->email();
}

bool isFailUser() { return currentUserEmail() == MessagingMock::failUserEmail; }

// Reads the text only if all of it is one number that fits 64 bits: "42" gives 42 and "-5" gives
// -5, while an empty text, "+5", " 5" or an overflowing number gives nothing.
std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The parser stops at the first character that is not a digit without reporting an error, so
    // "12a" would pass as 12 if the end position were not checked too.
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// The legal documents the mock lists, each at its address, read from the package's mock data.
// Never destroyed: a session's thread may still ask for a document while the process exits.
const std::vector<std::pair<std::string, std::string>>& legalDocuments() {
    static const auto* documents =
        new std::vector<std::pair<std::string, std::string>>{{TERMS_CONDITIONS_DIRECT_URL, "LegalTerms"},
                                                             {PRIVACY_POLICY_DIRECT_URL, "LegalPrivacyPolicy"},
                                                             {OPEN_SOURCE_DIRECT_URL, "LegalOpenSource"},
                                                             {MessagingMock::premiumTermsAddress, "LegalPremiumTerms"}};
    return *documents;
}

// Collects each scheme and host once, in table order, skipping addresses that do not parse.
// Documents on the same host share one origin, so it is registered and released only once.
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
    // Stays 404 until the file has been read, so a listed document whose file or MockData folder
    // is missing is answered just like an unknown address.
    reply.statusCode = 404;
    for (const auto& [address, file] : legalDocuments()) {
        // The handler is registered for a whole origin, so requests for other paths on the same
        // host arrive here as well. The full address must match exactly; an added query string is
        // enough to miss.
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
    // Changed without a lock, so mocks must not be created and released on different threads at
    // the same time.
    int livingMocks = 0;
    // What was registered when the count left zero, kept so that the last destructor releases
    // exactly those origins without working them out again.
    std::vector<std::string> origins;
};

ServedDocuments& servedDocuments() {
    static auto* shared = new ServedDocuments();
    return *shared;
}

}  // namespace

// The fixtures are loaded before the mock is handed out, so the user signed in at this moment
// decides which mailbox file is read. A later change of user does not reload the list, except for
// the alternate user in emailAccountsToJson.
std::shared_ptr<MessagingMock> MessagingMock::create() {
    auto mock = std::shared_ptr<MessagingMock>(new MessagingMock());
    mock->setup();
    auto& served = servedDocuments();
    // Only the step from 0 to 1 registers the handler. When a new mock replaces an old one, the
    // count goes 1, 2, 1 and the documents stay available throughout.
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

// The order matters: the prepared scan takes the first mailbox of the list, and would have none if
// the scans were loaded first.
void MessagingMock::setup() {
    loadEmailAccounts();
    loadEmailAccountScans();
}

void MessagingMock::functionEnterDebugPrint(std::string_view functionName) {
    DLogMessageOnly(LOG_BANNER);
    DLogMessageOnly("MOCK: " + std::string(functionName));
    DLogMessageOnly(LOG_BANNER);
}

// Appends to the list without emptying it, so a caller that reloads must clear it first or every
// mailbox appears twice. A missing or malformed fixture adds nothing.
void MessagingMock::loadEmailAccounts() {
    // Set before the file is read, so the limit of 3 holds even if loading fails.
    // emailAccountsToJson reports the same number, and the two must be changed together.
    GlobalVariables::maxAccountsAllowed() = 3;
    auto fixture = currentUserEmail() == alternateUserEmail ? "EmailAccountsGetNoFails" : "EmailAccountsGet";
    auto json = readFromJSON(fixture);
    if (!json || !json->is_object()) {
        DLogMessageOnly("loadEmailAccounts(): Failed to load email accounts");
        return;
    }
    auto list = json->find("emailAccounts");
    if (list == json->end() || !list->is_array()) return;
    // A missing key, a null and a value of another type all become an empty optional, and
    // emailAccountsToJson then leaves that key out of the entry.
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
    // Calling front on an empty list is undefined, so without mailboxes the scan is made with a
    // null one.
    auto first = emailAccounts_.empty() ? nullptr : emailAccounts_.front();
    // With a limit of 1, this scan reports Completed as soon as one status request has raised its
    // count to 1.
    emailAccountScansInProgress_.push_back(
        std::make_shared<EmailAccountScan>(testScanID, platform::Date::now(), std::move(first), 1));
}

// Returns the stored scan itself, not a copy, so the count raised by a status request is still
// there at the next one. Null means that no listed scan has the id.
std::shared_ptr<MessagingMock::EmailAccountScan> MessagingMock::findEmailAccountScan(std::int64_t scanId) const {
    for (const auto& scan : emailAccountScansInProgress_) {
        if (scan->scanId == scanId) return scan;
    }
    return nullptr;
}

// For the alternate user the fixture is read afresh on every call, so mailboxes added by an ingest
// disappear from the next list, though their scans remain. For other users the additions stay.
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

// Only the start of the address counts, in any letter case: "IngestFail@" followed by any domain
// matches. The update-user check below compares the whole address exactly.
bool MessagingMock::isIngestEmailFailUser(const std::string& user) {
    return platform::text::lowercased(user).starts_with("ingestfail@");
}

bool MessagingMock::isUpdateUserFailUser(const std::string& user) { return user == updateUserFailEmail; }

// The visitor is compiled for every alternative of the call variant, so an operation added to the
// interface without a matching answer does not build.
void MessagingMock::perform(AnyMessagingCall call) {
    std::visit([this](auto& each) { answer(std::move(each)); }, call);
}

// Moves both callbacks out of the call, so the call cannot be failed or answered again afterwards.
// Missing JSON is passed on as an empty reply for answerWithReply to settle. An undelayed answer
// is always queued, whereas a delayed one may run before this returns if the app is not active.
template <typename Operation>
void MessagingMock::answerWithJSON(MessagingCall<Operation>& call, std::optional<nlohmann::json> json, bool delayed) {
    std::optional<JSONText> reply;
    if (json) reply = JSONText(std::move(*json));
    auto answerCall = [reply = std::move(reply), successCompletion = std::move(call.successCompletion),
                       errorCompletion = std::move(call.errorCompletion)] {
        answerWithReply<typename Operation::Reply>(reply, successCompletion, errorCompletion);
    };
    if (delayed) {
        runWithDelay(std::move(answerCall));
    } else {
        platform::DispatchQueue::main().async(std::move(answerCall));
    }
}

template <typename Operation>
void MessagingMock::answerWithFileLater(MessagingCall<Operation>& call, std::string fileName, std::string fileType) {
    // The file is read when the delayed work runs, not when the call is made; a file that cannot
    // be loaded leaves the reply empty.
    runWithDelay([fileName = std::move(fileName), fileType = std::move(fileType),
                  successCompletion = std::move(call.successCompletion),
                  errorCompletion = std::move(call.errorCompletion)] {
        std::optional<JSONText> reply;
        if (auto json = Utils::loadFile(fileName, fileType)) reply = JSONText(std::move(*json));
        answerWithReply<typename Operation::Reply>(reply, successCompletion, errorCompletion);
    });
}

// Mailboxes and scans.

void MessagingMock::answer(MessagingCall<messaging::updateUserPost> call) {
    functionEnterDebugPrint(messaging::updateUserPost::signature);
    auto email = currentUserEmail();
    if (email && (*email == failUserEmail || isUpdateUserFailUser(*email))) return fail(call, createError());
    answerWithJSON(call, readFromJSON("UpdateUserPost"), false);
}

// Only the reply is produced. The mailbox list is left as it was, so a later list request still
// contains the detached mailbox.
void MessagingMock::answer(MessagingCall<messaging::detachEmailAccountPost> call) {
    functionEnterDebugPrint(messaging::detachEmailAccountPost::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithJSON(call, nlohmann::json{{"Status", "Email accounts detached successfully"}}, false);
}

void MessagingMock::answer(MessagingCall<messaging::scanStatusScanidPost> call) {
    const std::string signature(messaging::scanStatusScanidPost::signature);
    functionEnterDebugPrint(signature);
    if (isFailUser()) return fail(call, createError());
    auto reply = readFromJSON("ScanStatusScanidPost");
    // Setting a key on JSON that is neither an object nor null throws, so any other shape is
    // turned into a failure before Status is written.
    if (!reply || !reply->is_object()) return fail(call, createError());
    // A request without a whole-number id names no scan the mock ever issued: it is an unknown id.
    auto scanId = wholeNumber(call.request.scanId);
    // Listed scans come before the fixed ids below, so testScanID is counted like any other scan
    // while it is in the list. An empty id equals none of the fixed ones and ends in the failure
    // branch.
    auto scan = scanId ? findEmailAccountScan(*scanId) : nullptr;
    if (scan) {
        // Raised before the comparison: with a limit of 2, the request that brings the count to 1
        // answers Running, and the one that brings it to 2, like those after it, answers
        // Completed.
        scan->scanCount += 1;
        (*reply)["Status"] = scan->scanCount >= scan->maxScanStatusCount ? "Completed" : "Running";
    } else if (scanId == testScanID) {
        (*reply)["Status"] = "Completed";
    } else if (scanId == runningScanID) {
        (*reply)["Status"] = "Running";
    } else if (scanId == errorScanId) {
        (*reply)["Status"] = "Error";
    } else {
        DLogMessageOnly(signature + ": Could not find scan id = " + call.request.scanId.value_or(""));
        return fail(call, createError());
    }
    answerWithJSON(call, std::move(reply), true);
}

void MessagingMock::answer(MessagingCall<messaging::userAccountsGet> call) {
    functionEnterDebugPrint(messaging::userAccountsGet::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithJSON(call, readFromJSON(userAccountsFixture), true);
}

void MessagingMock::answer(MessagingCall<messaging::lastLoginPost> call) {
    functionEnterDebugPrint(messaging::lastLoginPost::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithJSON(call, readFromJSON("LastLoginPost"), true);
}

void MessagingMock::answer(MessagingCall<messaging::ingestEmailScanPost> call) {
    functionEnterDebugPrint(messaging::ingestEmailScanPost::signature);
    auto email = currentUserEmail();
    if (email && (*email == failUserEmail || isIngestEmailFailUser(*email))) return fail(call, createError());
    auto reply = readFromJSON("IngestEmailScanPost");
    // Like the user check above, this comes before anything is stored, so a failed ingest leaves
    // both lists unchanged.
    if (!reply || !reply->is_object()) return fail(call, createError());
    const auto& emailBody = call.request;
    auto now = platform::Date::now();
    auto account =
        std::make_shared<EmailAccount>(ingestedEmailAccountIdBase + static_cast<std::int64_t>(emailAccounts_.size()),
                                       ingestedLastScanTime, emailBody.emailAddress, "Active");
    emailAccounts_.push_back(account);
    int limit = ordinaryScanStatusCount;
    if (emailBody.emailAddress &&
        platform::text::lowercased(*emailBody.emailAddress).ends_with(KestrovaManager::longRunningScanMailDomain())) {
        limit = longRunningScanStatusCount;
    }
    // The reply carries this number as text because a status request sends its id back as text,
    // which wholeNumber then parses.
    auto scanId = ingestedScanIdBase + static_cast<std::int64_t>(emailAccountScansInProgress_.size());
    // The scan and the mailbox list share one account object; the pointer can be moved here
    // because the list already holds its own.
    emailAccountScansInProgress_.push_back(std::make_shared<EmailAccountScan>(scanId, now, std::move(account), limit));
    (*reply)["scanId"] = std::to_string(scanId);
    answerWithJSON(call, std::move(reply), true);
}

void MessagingMock::answer(MessagingCall<messaging::emailAccountsGet> call) {
    if (isFailUser()) return fail(call, createError());
    // The reply has no emailAccounts key at all, which is not the same as an empty list.
    if (currentUserEmail() == "EmptyAccounts") return answerWithJSON(call, nlohmann::json::object(), true);
    answerWithJSON(call, emailAccountsToJson(), true);
}

// Data answered from built-in data.

void MessagingMock::answer(MessagingCall<messaging::termsAndConditionsGet> call) {
    const auto& user = KestrovaManager::user();
    if (user && user->firstname == std::optional<std::string>("fail")) return fail(call, createError());
    if (user && user->username == "noResponse") {
        return answerWithJSON(call, nlohmann::json::array({TERMS_CONDITIONS_DIRECT_URL, "1.0"}), true);
    }
    // The JSON library makes an object of a braced list only if each element is a pair starting
    // with a string; one entry of another form would turn the whole list into an array.
    nlohmann::json list = {
        {"termsAndConditions", {{"url", TERMS_CONDITIONS_DIRECT_URL}, {"version", "1.0"}}},
        {"privacyPolicy", {{"url", PRIVACY_POLICY_DIRECT_URL}, {"version", "1.0"}}},
        {"openSource", {{"url", OPEN_SOURCE_DIRECT_URL}, {"version", "1.0"}}},
        {"premiumTermsAndConditions", {{"url", premiumTermsAddress}, {"version", "1.0"}}},
        {"termsAndConditionsId", 11},
    };
    answerWithJSON(call, std::move(list), true);
}

void MessagingMock::answer(MessagingCall<messaging::topicsAndBestPracticesGet> call) {
    functionEnterDebugPrint(messaging::topicsAndBestPracticesGet::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithFileLater(call, TOPICS_AND_BEST_PRACTICES_JSON, TOPICS_AND_BEST_PRACTICES_FILETYPE);
}

void MessagingMock::answer(MessagingCall<messaging::tracksGet> call) {
    functionEnterDebugPrint(messaging::tracksGet::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithFileLater(call, LEARNING_CENTER_JSON_NAME, LEARNING_CENTER_FILETYPE);
}

void MessagingMock::answer(MessagingCall<messaging::favoriteAccountsPost> call) {
    functionEnterDebugPrint(messaging::favoriteAccountsPost::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithJSON(call, nlohmann::json("No updates required"), false);
}

void MessagingMock::answer(MessagingCall<messaging::updateAccountsStatusPost> call) {
    functionEnterDebugPrint(messaging::updateAccountsStatusPost::signature);
    if (isFailUser()) return fail(call, createError());
    answerWithJSON(call, nlohmann::json("No updates required"), true);
}

void MessagingMock::answer(MessagingCall<messaging::renewAccessToken> call) {
    // No token is stored: the session keeps whatever it had.
    if (currentUserEmail() == renewAccessTokenFail) return fail(call, createError());
    callSuccessCompletionOnMainThread(std::move(call.successCompletion));
}

void MessagingMock::answer(MessagingCall<messaging::appVersionGet> call) {
    // Only a signed-in user with an empty name fails; with nobody signed in the version file is
    // still returned.
    if (KestrovaManager::user() && KestrovaManager::user()->username.empty()) return fail(call, createError());
    // The mock never requires an update: the required-update file is for the real service to choose.
    answerWithJSON(call, readFromJSON(FORCE_UPDATE_CURRENT_JSON_FILE), true);
}

void MessagingMock::answer(MessagingCall<messaging::userInfoGet> call) {
    // The profile itself, as the real client reads it once it has taken it out of the service's wrapper. A
    // member who has just signed up gets the profile the sign-up gave, as the service would answer: the sample
    // user's would put another address on the inbox-sync screen than the one its sign-in is checked against.
    const auto& record = KestrovaManager::registrationWSModel();
    // The names must match, so a sign-up record left by a different member is not given to the
    // current one.
    if (record && record->userName && record->email && KestrovaManager::user() &&
        KestrovaManager::user()->username == *record->userName) {
        nlohmann::json info = {{"username", *record->userName},
                               {"email", *record->email},
                               {"user_id", "auth0|5550a1b2c3d4e5f6a7b8c9d1"},
                               {"firstname", record->firstName.value_or("")},
                               {"lastname", record->lastName.value_or("")}};
        // Without a number the key is left out, whereas missing first and last names are sent as
        // empty strings.
        if (record->mobileNumber) info["phonenumber"] = record->getFormattedMobileNumber(*record->mobileNumber);
        return answerWithJSON(call, std::move(info), true);
    }
    nlohmann::json info = {{"username", sampleUserName},
                           {"email", "mock.sampleuser@gmail.com"},
                           {"user_id", "auth0|5550a1b2c3d4e5f6a7b8c9d0"},
                           {"firstname", "Sample"},
                           {"lastname", "User"},
                           {"phonenumber", "+15555550123"}};
    answerWithJSON(call, std::move(info), true);
}
