/*
 * Reads and writes small values in the standard user defaults, under keys that are either shared
 * by the whole installation or prefixed with the current user's name. storedKey() makes that
 * choice, and the dictionary, text and store helpers go through it, so without a user a per-user
 * read gives nothing and a per-user write is dropped. The user is looked up at each call, so the
 * same accessor reaches a different entry once the stored login name changes.
 */
#include "Kestrova/Core/UserDefaultsHelper.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"

namespace {
platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

std::optional<nlohmann::json> dictionaryUnder(UserDefaultsHelper::UserDefaultsKeys key) {
    auto stored = UserDefaultsHelper::storedKey(key);
    if (!stored) return std::nullopt;
    auto value = defaults().objectForKey(*stored);
    // A value of another JSON type under the key is treated as absent, so callers that get a value
    // can rely on it being an object.
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

void storeUnder(UserDefaultsHelper::UserDefaultsKeys key, const nlohmann::json& value) {
    if (auto stored = UserDefaultsHelper::storedKey(key)) defaults().set(value, *stored);
}

std::optional<std::string> textUnder(UserDefaultsHelper::UserDefaultsKeys key) {
    auto stored = UserDefaultsHelper::storedKey(key);
    return stored ? defaults().stringForKey(*stored) : std::nullopt;
}
}  // namespace

using Keys = UserDefaultsHelper::UserDefaultsKeys;

// These strings are the keys of data already on the device: changing one leaves the values saved
// under the old text unreachable.
std::string UserDefaultsHelper::name(UserDefaultsKeys key) {
    switch (key) {
    case Keys::hasLaunchedOnce: return "HasLaunchedOnce";
    case Keys::accountLockedTimestamp: return "accountLockedTimestamp";
    case Keys::lastScanTime: return "lastscantime";
    case Keys::emailAccountsHash: return "emailAccountsHash";
    case Keys::didNavigateToActivityTab: return "didNavigateToActivityTab";
    case Keys::didNavigateToLearnTab: return "didNavigateToLearnTab";
    case Keys::didNavigateToEmailAccounts: return "didNavigateToEmailAccounts";
    case Keys::breaches: return "breaches";
    case Keys::activityBreaches: return "activityBreaches";
    case Keys::userAccountsHash: return "userAccountsHash";
    }
    return {};
}

bool UserDefaultsHelper::isPerUser(UserDefaultsKeys key) {
    switch (key) {
    case Keys::hasLaunchedOnce:
    case Keys::accountLockedTimestamp:
    case Keys::lastScanTime:
    case Keys::emailAccountsHash: return false;
    // A key not listed above is per user, so a new installation-wide key must join the list, or it
    // cannot be read through storedKey() while nobody is logged in.
    default: return true;
    }
}

// With the stored login name "anna", the breaches key becomes "anna-breaches", while lastScanTime
// stays "lastscantime" for everyone.
std::optional<std::string> UserDefaultsHelper::storedKey(UserDefaultsKeys key) {
    if (!isPerUser(key)) return name(key);
    std::optional<std::string> user;
    if (Messaging::isMockMode()) {
        user = mockUserId;
    } else {
        user = platform::Keychain::standard().stringForKey(LOGGED_IN_USERNAME);
    }
    // An empty name counts as no user; otherwise its entries would land under a key such as
    // "-breaches", tied to nobody.
    if (!user || user->empty()) return std::nullopt;
    return *user + "-" + name(key);
}

std::optional<nlohmann::json> UserDefaultsHelper::retrieveSavedActivityBreaches() {
    return dictionaryUnder(Keys::activityBreaches);
}
void UserDefaultsHelper::saveActivityBreachDictionary(const nlohmann::json& dictionary) {
    storeUnder(Keys::activityBreaches, dictionary);
}
std::optional<nlohmann::json> UserDefaultsHelper::retrieveSavedBreaches() { return dictionaryUnder(Keys::breaches); }
void UserDefaultsHelper::saveBreachDictionary(const nlohmann::json& dictionary) {
    storeUnder(Keys::breaches, dictionary);
}
void UserDefaultsHelper::removeSavedBreaches() {
    if (auto stored = storedKey(Keys::breaches)) defaults().removeObject(*stored);
}

double UserDefaultsHelper::getAccountLockedTimestamp() {
    auto value = defaults().objectForKey(name(Keys::accountLockedTimestamp));
    // A missing or non-numeric entry reads as 0.0, which callers cannot tell from a stored zero.
    return value && value->is_number() ? value->get<double>() : 0.0;
}
void UserDefaultsHelper::setAccountLockedTimestamp(double timestamp) {
    defaults().set(timestamp, name(Keys::accountLockedTimestamp));
}

bool UserDefaultsHelper::isFirstTimeLaunch() {
    auto value = defaults().objectForKey(name(Keys::hasLaunchedOnce));
    // Only a stored boolean true ends the first launch; a missing entry, false or a value of
    // another type still counts as first.
    return !(value && value->is_boolean() && value->get<bool>());
}
void UserDefaultsHelper::hasLaunchOnce(bool hasLaunched) { defaults().set(hasLaunched, name(Keys::hasLaunchedOnce)); }

void UserDefaultsHelper::saveEmailUserAccountHash(const std::string& hash) {
    defaults().set(hash, name(Keys::emailAccountsHash));
}
std::optional<std::string> UserDefaultsHelper::getEmailUserAccountHash() { return textUnder(Keys::emailAccountsHash); }
void UserDefaultsHelper::saveUserAccountsHash(const std::string& hash) { storeUnder(Keys::userAccountsHash, hash); }
std::optional<std::string> UserDefaultsHelper::getUserAccountHash() { return textUnder(Keys::userAccountsHash); }

// Written under name() but read back through textUnder(); the two meet at the same key only as
// long as isPerUser() is false for lastScanTime.
void UserDefaultsHelper::saveLastScanTime(const std::string& lastScanTime) {
    defaults().set(lastScanTime, name(Keys::lastScanTime));
}
std::optional<std::string> UserDefaultsHelper::getLastScanTime() { return textUnder(Keys::lastScanTime); }

std::optional<bool> UserDefaultsHelper::didNavigateToActivityTab() {
    auto stored = storedKey(Keys::didNavigateToActivityTab);
    // Having no user gives nullopt, distinct from false for a user whose flag is not set;
    // didNavigateToLearnTab() folds both cases into false.
    if (!stored) return std::nullopt;
    return defaults().boolForKey(*stored);
}
void UserDefaultsHelper::setDidNavigateToActivityTab(bool didNavigate) {
    storeUnder(Keys::didNavigateToActivityTab, didNavigate);
}
bool UserDefaultsHelper::didNavigateToLearnTab() {
    auto stored = storedKey(Keys::didNavigateToLearnTab);
    return stored && defaults().boolForKey(*stored);
}
void UserDefaultsHelper::setDidNavigateToLearnTab(bool didNavigate) {
    storeUnder(Keys::didNavigateToLearnTab, didNavigate);
}

// Asking also marks the scene as visited: a user's first call returns false and stores true, so
// the second returns true. Call it once per visit and keep the result. Without a user nothing is
// stored and every call returns false.
bool UserDefaultsHelper::hasNavigatedTo(UserDefaultsKeys sceneName) {
    auto stored = storedKey(sceneName);
    if (!stored) return false;
    bool navigated = defaults().boolForKey(*stored);
    if (!navigated) defaults().set(true, *stored);
    return navigated;
}
