#pragma once
// The session's entries in the keychain: the access token, the refresh token
// with the user name it belongs to, the signed-in user name, a running scan's
// id, the account counter with its date, and per-user lists and mailbox
// sign-in records. Tokens and the other single entries are class-level; the
// lists and sign-in records belong to an instance, which the screens that need
// them hold. Nothing here reports an error: a missing entry, or one of another
// kind, reads as absent. Main thread only; nothing here logs a value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"

class KESTROVA_APP_CORE_API UserKeychainStorageWorker {
public:
    static constexpr const char* accountDiscoveryScanId = "accountDiscoveryScanID";
    // The key's spelling is what earlier installs stored the counter under.
    static constexpr const char* numberOfAccounts = "numberOfAccouns";
    static constexpr const char* numberOfAccountsSavedDate = "numberOfAccountsSavedDate";

    UserKeychainStorageWorker() = default;
    virtual ~UserKeychainStorageWorker() = default;

    static void storeAccessToken(const std::string& token);
    static std::optional<std::string> getAccessToken();
    // Only the session reset clears the access token, so each clearing ends a session.
    static void clearAccessToken();
    // Counts the ended sessions: work scheduled for one session compares it
    // before it runs, so it never goes out with the next session's token.
    static std::uint64_t sessionGeneration();
    // The refresh token first, then the user name it was issued for.
    static void storeRefreshToken(const std::string& token, const std::string& userName);
    static std::optional<std::string> getRefreshToken();
    static void storeLoggedInUsername(const std::string& username);
    static std::optional<std::string> getLoggedInUsername();
    static void clearLoggedInUserEmail();
    static void saveUserTokens(const nlohmann::json& tokens);
    static std::optional<nlohmann::json> loadUserTokens();
    static void storeAccountDiscoveryScanID(const std::string& scanID);
    static std::optional<std::string> getAccountDiscoveryScanID();
    static void clearAccountDiscoveryScanID();
    static void storeNumberOfAccounts(std::int64_t numberOfAccounts);
    static std::optional<std::int64_t> getNumberOfAccounts();
    // Seconds since 1970.
    static void storeNumberOfAccountsSavedDate(double numberOfAccountsSavedDate);
    static std::optional<double> getNumberOfAccountsSavedDate();

    // User lists: keys kept as given (case-sensitive), in the order added, each once.
    virtual bool isFirstScanCompleted(const std::string& username) const;
    virtual void storeUserOnFirstScanComplete(const std::string& username);
    virtual void removeFirstScanCompletedUsers();
    virtual bool isEmailIngestRequried(const std::string& username) const;
    virtual void storeUserOnResetPassword(const std::string& username);
    virtual void removeUserOnIngestEmailResetPassword(const std::string& username);
    virtual void removeIngestEmailResetPasswordUsers();

    // Mailbox sign-in records by user key (lower-cased). A record holds the
    // mailbox address, the provider and the server auth code, never the
    // sign-in's refresh token or password.
    // Replaces the key's list; never creates the entry.
    virtual void saveEmailProviderDetails(const std::string& key, const nlohmann::json& records);
    // Adds the sign-in's record, replacing an earlier one of the same mailbox (the new one goes last).
    virtual void storeEmailProvider(const std::string& key, const EmailProviderModel& model);
    // The first record, when it is complete.
    virtual std::optional<EmailProviderModel> getEmailProviderModel(const std::string& key) const;
    virtual std::optional<std::vector<EmailProviderModel>> getEmailProviderModelList(const std::string& key) const;
    virtual void removeEmailProviderDetails();
    // Drops the records of one mailbox from the session user's list (kept under the user's e-mail address);
    // records that do not read as sign-ins go too. Nothing without a session user or a list.
    virtual void removeEmailProviderModelFromList(const std::string& connectedEmail);

    const std::string usersWithFirstScanCompleted = "QKUsersWithFirstScanCompleted";
    const std::string usersIngestEmailResetPassword = "QKUserIngestEmailPassword";
    const std::string userEmailProviderId = "QKEmailProviderId";
    const std::string userEmailProvider = "QKUserEmailProvider";
    const std::string userEmailServerAuth = "QKUserEmailServerAuth";

private:
    nlohmann::json providerRecord(const EmailProviderModel& model) const;
    std::optional<EmailProviderModel> modelFromRecord(const nlohmann::json& record, bool requireComplete) const;
    bool listContains(const std::string& listKey, const std::string& username) const;
    void addToList(const std::string& listKey, const std::string& username);
    void removeList(const std::string& listKey);
};
