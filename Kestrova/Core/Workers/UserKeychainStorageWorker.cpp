/*
 * Keeps session values in the platform keychain: single values under one key each, user lists as
 * JSON arrays, and mailbox sign-in records as one JSON object that maps a lower-cased user key to
 * an array of records. A change to a list or to the records reads the whole entry, edits a copy
 * and writes it back, so two overlapping changes would lose one of them. Reads of these entries go
 * through helpers that check the JSON kind first, which lets the code after them use array and
 * object operations without further tests.
 */
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"

#include <algorithm>
#include <atomic>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Text/Text.h"

namespace {
// Starts at zero with each launch of the process, so a value is good only for comparing within one
// run, not for storing. Being atomic, it can be read while another thread raises it.
std::atomic<std::uint64_t> endedSessions{0};

platform::Keychain& keychain() { return platform::Keychain::standard(); }

// What an archived entry holds when it is a dictionary, or nothing.
std::optional<nlohmann::json> archivedObject(const std::string& key) {
    auto object = keychain().objectForKey(key);
    if (!object || !object->is_object()) return std::nullopt;
    return object;
}

std::optional<nlohmann::json> archivedList(const std::string& key) {
    auto list = keychain().objectForKey(key);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}
}  // namespace

void UserKeychainStorageWorker::storeAccessToken(const std::string& token) { keychain().set(token, ACCESS_TOKEN); }

std::optional<std::string> UserKeychainStorageWorker::getAccessToken() { return keychain().stringForKey(ACCESS_TOKEN); }

void UserKeychainStorageWorker::clearAccessToken() {
    // The token goes before the count rises, so code that sees the new count does not find the
    // ended session's token.
    keychain().removeObject(ACCESS_TOKEN);
    ++endedSessions;
}

std::uint64_t UserKeychainStorageWorker::sessionGeneration() { return endedSessions; }

void UserKeychainStorageWorker::storeRefreshToken(const std::string& token, const std::string& userName) {
    keychain().set(token, REFRESH_TOKEN);
    keychain().set(userName, BIOMETRIC_USER_NAME);
}

std::optional<std::string> UserKeychainStorageWorker::getRefreshToken() {
    return keychain().stringForKey(REFRESH_TOKEN);
}

void UserKeychainStorageWorker::storeLoggedInUsername(const std::string& username) {
    keychain().set(username, LOGGED_IN_USERNAME);
}

std::optional<std::string> UserKeychainStorageWorker::getLoggedInUsername() {
    return keychain().stringForKey(LOGGED_IN_USERNAME);
}

void UserKeychainStorageWorker::clearLoggedInUserEmail() { keychain().removeObject(LOGGED_IN_USERNAME); }

void UserKeychainStorageWorker::saveUserTokens(const nlohmann::json& tokens) { keychain().set(tokens, TOKENS); }

std::optional<nlohmann::json> UserKeychainStorageWorker::loadUserTokens() { return archivedObject(TOKENS); }

void UserKeychainStorageWorker::storeAccountDiscoveryScanID(const std::string& scanID) {
    keychain().set(scanID, accountDiscoveryScanId);
}

std::optional<std::string> UserKeychainStorageWorker::getAccountDiscoveryScanID() {
    return keychain().stringForKey(accountDiscoveryScanId);
}

void UserKeychainStorageWorker::clearAccountDiscoveryScanID() { keychain().removeObject(accountDiscoveryScanId); }

void UserKeychainStorageWorker::storeNumberOfAccounts(std::int64_t count) { keychain().set(count, numberOfAccounts); }

std::optional<std::int64_t> UserKeychainStorageWorker::getNumberOfAccounts() {
    return keychain().integerForKey(numberOfAccounts);
}

void UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(double seconds) {
    keychain().set(seconds, numberOfAccountsSavedDate);
}

std::optional<double> UserKeychainStorageWorker::getNumberOfAccountsSavedDate() {
    return keychain().doubleForKey(numberOfAccountsSavedDate);
}

// An empty name is in no list, whatever is stored. The comparison is exact: "Ann" does not match
// "ann".
bool UserKeychainStorageWorker::listContains(const std::string& listKey, const std::string& username) const {
    if (username.empty()) return false;
    auto list = archivedList(listKey);
    return list && std::find(list->begin(), list->end(), nlohmann::json(username)) != list->end();
}

void UserKeychainStorageWorker::addToList(const std::string& listKey, const std::string& username) {
    if (username.empty()) return;
    // A missing entry, or one that is no array, starts a new list, and the write below then
    // replaces whatever was under the key.
    auto list = archivedList(listKey).value_or(nlohmann::json::array());
    // Keeps each name once and in its first place: adding "ann" to ["ann", "bob"] writes nothing.
    if (std::find(list.begin(), list.end(), nlohmann::json(username)) != list.end()) return;
    list.push_back(username);
    keychain().set(list, listKey);
}

void UserKeychainStorageWorker::removeList(const std::string& listKey) {
    // An entry of another kind under this key is left alone.
    if (archivedList(listKey)) keychain().removeObject(listKey);
}

bool UserKeychainStorageWorker::isFirstScanCompleted(const std::string& username) const {
    return listContains(usersWithFirstScanCompleted, username);
}

void UserKeychainStorageWorker::storeUserOnFirstScanComplete(const std::string& username) {
    addToList(usersWithFirstScanCompleted, username);
}

void UserKeychainStorageWorker::removeFirstScanCompletedUsers() { removeList(usersWithFirstScanCompleted); }

bool UserKeychainStorageWorker::isEmailIngestRequried(const std::string& username) const {
    return listContains(usersIngestEmailResetPassword, username);
}

void UserKeychainStorageWorker::storeUserOnResetPassword(const std::string& username) {
    addToList(usersIngestEmailResetPassword, username);
}

void UserKeychainStorageWorker::removeUserOnIngestEmailResetPassword(const std::string& username) {
    // Besides saving a needless write, this makes the dereference below valid: a name can only be
    // found in a list that exists.
    if (!listContains(usersIngestEmailResetPassword, username)) return;
    auto list = *archivedList(usersIngestEmailResetPassword);
    list.erase(std::remove(list.begin(), list.end(), nlohmann::json(username)), list.end());
    // Removing the last name stores an empty array and does not delete the entry.
    keychain().set(list, usersIngestEmailResetPassword);
}

void UserKeychainStorageWorker::removeIngestEmailResetPasswordUsers() { removeList(usersIngestEmailResetPassword); }

// Fixes the stored form that `modelFromRecord` reads back. A missing address becomes an empty
// string, but a missing auth code becomes null, and that null is what makes
// `getEmailProviderModel` turn the record down while `getEmailProviderModelList` still accepts it.
nlohmann::json UserKeychainStorageWorker::providerRecord(const EmailProviderModel& model) const {
    return {{userEmailProviderId, model.emailId.value_or("")},
            {userEmailProvider, toString(model.emailProvider.value_or(EmailProvider::invalidEmail))},
            {userEmailServerAuth, model.serverAuthCode ? nlohmann::json(*model.serverAuthCode) : nlohmann::json()}};
}

void UserKeychainStorageWorker::saveEmailProviderDetails(const std::string& key, const nlohmann::json& records) {
    auto details = archivedObject(USER_EMAIL_PROVIDER_DETAILS);
    // Without an existing entry nothing is written, so `storeEmailProvider` has to create the
    // first one itself. The other users' lists are in the same object and are written back
    // unchanged.
    if (!details) return;
    (*details)[platform::text::lowercased(key)] = records;
    keychain().set(*details, USER_EMAIL_PROVIDER_DETAILS);
}

void UserKeychainStorageWorker::storeEmailProvider(const std::string& key, const EmailProviderModel& model) {
    if (key.empty()) return;
    auto userKey = platform::text::lowercased(key);
    auto details = archivedObject(USER_EMAIL_PROVIDER_DETAILS);
    // First sign-in stored on this device, or an entry that is no object: the whole entry is
    // written with this one user and record.
    if (!details) {
        keychain().set(nlohmann::json{{userKey, nlohmann::json::array({providerRecord(model)})}},
                       USER_EMAIL_PROVIDER_DETAILS);
        return;
    }
    auto list = details->find(userKey);
    // The entry exists but holds no usable list for this user, so the user's list starts with this
    // record and the other users keep theirs.
    if (list == details->end() || !list->is_array()) {
        saveEmailProviderDetails(key, nlohmann::json::array({providerRecord(model)}));
        return;
    }
    auto records = *list;
    // A missing address is looked up as the empty string, the same value `providerRecord` stores
    // for it, so sign-ins without an address also replace one another.
    nlohmann::json mailbox = model.emailId.value_or("");
    auto sameMailbox = std::find_if(records.begin(), records.end(), [&](const nlohmann::json& record) {
        return record.is_object() && record.value(userEmailProviderId, nlohmann::json()) == mailbox;
    });
    if (sameMailbox != records.end()) {
        // Must be a copy: `std::remove` moves elements while it compares, so a reference into
        // `records` could change its value halfway through.
        auto replaced = *sameMailbox;
        records.erase(std::remove(records.begin(), records.end(), replaced), records.end());
    }
    // Appending matters to `getEmailProviderModel`, which reads the front. With mailboxes [a, b]
    // stored, signing in to a again gives [b, a], and the first record is then b.
    records.push_back(providerRecord(model));
    saveEmailProviderDetails(key, records);
}

// Turns a stored record back into a model, or into nothing when a value has the wrong kind.
// `requireComplete` decides only whether null counts as wrong.
std::optional<EmailProviderModel> UserKeychainStorageWorker::modelFromRecord(const nlohmann::json& record,
                                                                             bool requireComplete) const {
    if (!record.is_object()) return std::nullopt;
    auto text = [&](const std::string& name) -> std::optional<std::string> {
        auto found = record.find(name);
        if (found == record.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    // Looks at every value present, whatever its name. A record with a null auth code passes when
    // `requireComplete` is false and fails when it is true; a number fails both ways. A name that
    // is absent is not noticed here and reads as nothing below.
    for (const auto& [name, value] : record.items()) {
        if (value.is_string()) continue;
        if (requireComplete || !value.is_null()) return std::nullopt;
    }
    // A record without a provider reads as "none", which names no provider.
    auto provider = fromString<EmailProvider>(text(userEmailProvider).value_or("none"));
    return EmailProviderModel(true, text(userEmailProviderId), std::nullopt, provider, text(userEmailServerAuth));
}

std::optional<EmailProviderModel> UserKeychainStorageWorker::getEmailProviderModel(const std::string& key) const {
    if (key.empty()) return std::nullopt;
    auto details = archivedObject(USER_EMAIL_PROVIDER_DETAILS);
    if (!details) return std::nullopt;
    auto records = details->find(platform::text::lowercased(key));
    // The test for an empty array has to come before `front()`, which is undefined on one;
    // removing a user's last mailbox leaves just such an array.
    if (records == details->end() || !records->is_array() || records->empty()) return std::nullopt;
    return modelFromRecord(records->front(), true);
}

// Nothing means there is no list for this key, while an empty vector means there is a list but no
// record in it could be read.
std::optional<std::vector<EmailProviderModel>> UserKeychainStorageWorker::getEmailProviderModelList(
    const std::string& key) const {
    if (key.empty()) return std::nullopt;
    auto details = archivedObject(USER_EMAIL_PROVIDER_DETAILS);
    if (!details) return std::nullopt;
    auto records = details->find(platform::text::lowercased(key));
    if (records == details->end() || !records->is_array()) return std::nullopt;
    std::vector<EmailProviderModel> models;
    for (const auto& record : *records) {
        // An unreadable record is skipped without failing the rest, so the result can be shorter
        // than the stored list.
        if (auto model = modelFromRecord(record, false)) models.push_back(std::move(*model));
    }
    return models;
}

void UserKeychainStorageWorker::removeEmailProviderDetails() {
    if (keychain().objectForKey(USER_EMAIL_PROVIDER_DETAILS)) keychain().removeObject(USER_EMAIL_PROVIDER_DETAILS);
}

void UserKeychainStorageWorker::removeEmailProviderModelFromList(const std::string& connectedEmail) {
    if (!KestrovaManager::user()) return;
    // The address can be used in any letter case, since the reading and the saving method both
    // lower-case the key.
    auto key = KestrovaManager::user()->email();
    auto models = getEmailProviderModelList(key);
    if (!models) return;
    auto records = nlohmann::json::array();
    for (const auto& model : *models) {
        // Compared exactly, including letter case. A model without an address does not match and
        // is kept.
        if (model.emailId == connectedEmail) continue;
        records.push_back(providerRecord(model));
    }
    // When the last mailbox goes, an empty array is saved under the user's key, so the list then
    // reads as empty and not as absent.
    saveEmailProviderDetails(key, records);
}
