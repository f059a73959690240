#pragma once
// The app's user-defaults entries by name. Several belong to one user: their stored key is the signed-in
// user's name (the keychain's logged-in user name), "-", then the entry's name; in mock mode the fixed mock
// user takes the user name's place. Without a user name (outside mock mode) a per-user entry has no key:
// reads give nothing and writes do nothing. The mock switch and the biometric-login switch are kept by their
// own owners. Main thread only.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API UserDefaultsHelper final {
public:
    UserDefaultsHelper() = delete;

    enum class UserDefaultsKeys {
        hasLaunchedOnce,
        accountLockedTimestamp,
        lastScanTime,
        emailAccountsHash,
        didNavigateToActivityTab,
        didNavigateToLearnTab,
        didNavigateToEmailAccounts,
        breaches,
        activityBreaches,
        userAccountsHash,
    };
    // The entry's name ("HasLaunchedOnce", "lastscantime", "breaches" ...).
    static std::string name(UserDefaultsKeys key);
    static bool isPerUser(UserDefaultsKeys key);
    // The key stored in user defaults, or nothing for a per-user entry without a user.
    static std::optional<std::string> storedKey(UserDefaultsKeys key);

    // The user that takes the signed-in user's place in mock mode.
    static constexpr const char* mockUserId = "mockUser";

    static std::optional<nlohmann::json> retrieveSavedActivityBreaches();
    static void saveActivityBreachDictionary(const nlohmann::json& dictionary);
    static std::optional<nlohmann::json> retrieveSavedBreaches();
    static void saveBreachDictionary(const nlohmann::json& dictionary);
    // Removes the user's "breaches" only; "activityBreaches" stays.
    static void removeSavedBreaches();

    // Seconds since 1970, 0 when nothing (or no number) is stored.
    static double getAccountLockedTimestamp();
    static void setAccountLockedTimestamp(double timestamp);

    // True unless the flag "HasLaunchedOnce" holds true.
    static bool isFirstTimeLaunch();
    static void hasLaunchOnce(bool hasLaunched);

    static void saveEmailUserAccountHash(const std::string& hash);
    static std::optional<std::string> getEmailUserAccountHash();
    static void saveUserAccountsHash(const std::string& hash);
    static std::optional<std::string> getUserAccountHash();

    static void saveLastScanTime(const std::string& lastScanTime);
    static std::optional<std::string> getLastScanTime();

    // Nothing without a per-user key; otherwise the stored flag, false when none is stored.
    static std::optional<bool> didNavigateToActivityTab();
    static void setDidNavigateToActivityTab(bool didNavigate);
    static bool didNavigateToLearnTab();
    static void setDidNavigateToLearnTab(bool didNavigate);

    // The flag read under the key (false when absent); stores true when it was not true. A per-user key
    // without a user reads false and stores nothing.
    static bool hasNavigatedTo(UserDefaultsKeys sceneName);
};
