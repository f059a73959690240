#pragma once
// The discovered online accounts of the user's mailboxes (with their domains and
// the personal data the brands collect), the accounts reply that carries them,
// and the scan-status request and reply. Accounts are shared objects: the
// account store, the reply and the scenes hold the same record.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/JSONText.h"
#include "Kestrova/Core/Models/WebServiceModels.h"
#include "Platform/Core/Object.h"

// One domain of an account: its privacy-policy address and the personal data
// the brand collects and shares there.
struct KESTROVA_APP_CORE_API DomainValue {
    std::optional<std::string> domainURL;
    // Each map describes one piece of data by "taxonomyType" (its category) and
    // "taxonomyData" (its field).
    std::optional<std::vector<std::map<std::string, std::string>>> collectedInformation;
    std::optional<std::vector<std::map<std::string, std::string>>> sharedInformation;

    // Category to capitalised field names, in collected order; computed on each read.
    std::map<std::string, std::vector<std::string>> retrievedCategoryValues() const;

    // The entry's own form, keyed "domainURL"; inside an account the address is
    // read from "domainUrl" instead.
    static Decoded<DomainValue> decode(const nlohmann::json& json);
};

// One domain map of an account: domain name to its entry.
struct KESTROVA_APP_CORE_API Domains {
    std::map<std::string, DomainValue> domains;

    static Decoded<Domains> decode(const nlohmann::json& json);
};

enum class RiskStatus : std::int64_t {
    breachAndDigitalMe = 0,
    breachOnly = 1,
    digitalMeOnly = 2,
    noBreachAndDigitalMe = 3,
};

KESTROVA_APP_CORE_API std::optional<RiskStatus> riskStatusFromRawValue(std::int64_t raw);

enum class StatusType { standard, new_ };

class KESTROVA_APP_CORE_API AccountModel final : public platform::Object {
public:
    static std::shared_ptr<AccountModel> create();
    // Fails when "brandName", "brandCreatedTime" or "emailAccount" is missing or
    // no text, or an optional member has another kind. "newAccount",
    // "classification" and "domains" are read in a second stage whose failure
    // only ends that stage.
    static Decoded<std::shared_ptr<AccountModel>> decode(const nlohmann::json& json);

    std::optional<std::string> friendlyName;
    std::optional<std::string> lowerCaseFriendlyName() const;
    std::optional<std::string> favoriteIconURLString;

    // The service's classification number, once one was read; the domain category
    // is derived from it.
    std::optional<std::int64_t> classification() const { return classification_; }
    void setClassification(std::int64_t classification);

    const std::optional<std::vector<std::string>>& domains() const { return domains_; }
    const std::optional<std::vector<Domains>>& domainItems() const { return domainItems_; }
    // Also derives the domain names.
    void setDomainItems(std::optional<std::vector<Domains>> domainItems);

    std::optional<std::vector<std::string>> dataClasses;
    std::optional<std::int64_t> accountCreatedTime;  // seconds since 1970
    std::optional<std::string> emailAccount;
    std::optional<std::int64_t> brandId;
    std::optional<std::int64_t> subscriberAccountId;
    std::string hashCode;
    std::optional<bool> isFavorite;
    // The link's fields stay last among the fields, next to the link's own state: linking every account of a
    // list then reads two or three neighbouring cache lines of each, not one here and one there.
    std::optional<RiskStatus> riskStatus;
    // The integer of `riskStatus`; -1 before the account was first linked.
    std::int64_t rawRiskStatus() const;
    std::shared_ptr<BreachModel> associatedBreachAccountModel;

    StatusType status() const { return status_; }
    const std::optional<bool>& isNew() const { return isNew_; }
    // Also sets the status: new only for true.
    void setIsNew(std::optional<bool> isNew);

    // The category names of every domain entry's collected data, computed at the
    // first read made while domain maps are present and kept from then on.
    const std::optional<std::vector<std::string>>& categories() const;
    // The capitalised field names of one category (compared after normalising the
    // received category text), across all domains; duplicates stay.
    std::vector<std::string> getCollectedInformation(std::string_view category) const;

    // The breach alert of the store that belongs to this account: the first alert
    // for one of its domains, and only when it was found at this account's mailbox.
    std::shared_ptr<BreachModel> getAccountBreach(const BreachAlertSource& store) const;
    // Breached unless the alert was dismissed; follows the store's current content on every read.
    bool hasBreach(const BreachAlertSource& store) const;
    // Links the alert (both ways) and sets the risk status, dismissed alerts included.
    void updateAccountModel(const BreachAlertSource& store);

private:
    AccountModel() = default;

    // The store's first alert for this account's domains, as updateAccountModel() last asked it, under the
    // store's stamp at that time. The scenes link every account again whenever the list is shown, mostly
    // against an unchanged store, and read hasBreach as often; while the stamp and the domains stay, both
    // answer from here without looking the domains up again. The mailbox and the alert's disposition are
    // compared on every read, as a caller may change them in between. Emptied by setDomainItems.
    struct DomainLink {
        std::uint64_t stamp = 0;
        std::optional<BreachAlertSource::FiledBreach> first;
        // The keys of the domain names, in their order, and whether the account has names at all; made at the
        // first link after the domains were set. Only the link (on the main thread) makes or reads them.
        DomainKeyList keys;
        bool keysMade = false;
        bool hasDomains = false;
        // Whether the domain maps hold personal data, found at the first link.
        std::optional<bool> holdsPersonalData;
    };
    DomainLink domainLink_;
    bool domainLinkIsCurrent(const BreachAlertSource& store) const;

    std::optional<std::int64_t> classification_;
    std::optional<std::vector<std::string>> domains_;
    std::optional<std::vector<Domains>> domainItems_;
    StatusType status_ = StatusType::standard;
    std::optional<bool> isNew_;
    mutable std::optional<std::vector<std::string>> categories_;
};

// At least one domain entry of the account holds collected personal data.
KESTROVA_APP_CORE_API bool isPrivacyPolicyModelThere(const AccountModel& account);

// The user-accounts reply.
struct KESTROVA_APP_CORE_API AccountDiscoveryResponseModel {
    std::optional<std::vector<std::shared_ptr<AccountModel>>> accountModelsArray;  // "brandDetails"
    std::optional<std::int64_t> lastLoginTime;                                     // seconds since 1970
    std::optional<WSResponseModel> wsResponseModel;

    // "brandDetails" is required, and one account that fails fails the reply.
    static Decoded<AccountDiscoveryResponseModel> decode(const nlohmann::json& json);
    // The same from the reply as received: read straight from its text while it has one (parsing a reply of
    // thousands of accounts costs more than reading it), with the same records and the same failures.
    static Decoded<AccountDiscoveryResponseModel> decode(const JSONText& json);
};

// The scan-status request body.
struct KESTROVA_APP_CORE_API AccountDiscoveryRequestModel {
    std::optional<std::string> scanId;

    // Takes the session's current scan id (nothing when it has none).
    void setupScanId(std::optional<std::string> sessionScanId);
    // The same with the session's scan id.
    void setupScanId();
    static Decoded<AccountDiscoveryRequestModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const AccountDiscoveryRequestModel& model);

enum class AccountDiscoveryProgressStatus { running, completed, mlError, error };

KESTROVA_APP_CORE_API std::string toString(AccountDiscoveryProgressStatus status);
template <>
KESTROVA_APP_CORE_API std::optional<AccountDiscoveryProgressStatus> fromString<AccountDiscoveryProgressStatus>(
    std::string_view text);

// The scan-status reply.
struct KESTROVA_APP_CORE_API AccountDiscoveryProgressResponseModel {
    std::optional<AccountDiscoveryProgressStatus> status;
    std::optional<WSResponseModel> wsResponseModel;

    // "Status" is a required text; a text naming no state leaves `status` absent.
    static Decoded<AccountDiscoveryProgressResponseModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const AccountDiscoveryProgressResponseModel& model);
