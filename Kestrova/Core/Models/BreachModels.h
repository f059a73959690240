#pragma once
// Breach alerts of discovered accounts with their recommended actions, the
// breaches of one mailbox, and the per-user memory of breaches already seen by
// the activity feed. Alerts are shared objects: the account store's lists, the
// account they belong to and the scenes hold the same record.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/DomainKey.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/Core/Object.h"

class AccountModel;
class BreachModel;

namespace decoding {
// Reads one breach object inside a larger read (throws `DecodingFailure`).
KESTROVA_APP_CORE_API std::shared_ptr<BreachModel> readBreach(const nlohmann::json& json);
}  // namespace decoding

// One recommended action of a breach alert; only ever made by decoding.
class KESTROVA_APP_CORE_API BreachAction final : public platform::Object {
public:
    enum class ActionDisposition { recommended, completed, skipped };

    // Every member but "actionDisposition" is required; that one falls back to
    // `recommended` for anything but its three texts.
    static Decoded<std::shared_ptr<BreachAction>> decode(const nlohmann::json& json);

    std::optional<std::string> statusDisplayDate;
    std::optional<std::string> actionDescription;
    ActionDisposition actionDisposition = ActionDisposition::recommended;
    std::optional<std::int64_t> breachAlertId;
    std::optional<std::int64_t> alertActionId;
    std::optional<std::string> alertActionDescription;
    std::optional<std::string> displayOrder;  // the service's position, kept as its text
    std::optional<std::string> actionName;

private:
    BreachAction() = default;
    friend std::shared_ptr<BreachModel> decoding::readBreach(const nlohmann::json& json);
    static std::shared_ptr<BreachAction> read(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API std::string toString(BreachAction::ActionDisposition disposition);
template <>
KESTROVA_APP_CORE_API std::optional<BreachAction::ActionDisposition> fromString<BreachAction::ActionDisposition>(
    std::string_view text);
// The string-table key of the disposition's display text, and the English text
// that goes with it as the lookup's comment.
KESTROVA_APP_CORE_API std::string displayKey(BreachAction::ActionDisposition disposition);
KESTROVA_APP_CORE_API std::string displayComment(BreachAction::ActionDisposition disposition);
KESTROVA_APP_CORE_API std::string iconName(BreachAction::ActionDisposition disposition);

// The account store's side of the derived breach state: the alerts it holds.
class KESTROVA_APP_CORE_API BreachAlertSource {
public:
    virtual ~BreachAlertSource() = default;
    // Every alert of every mailbox in the store's order, each carrying its
    // mailbox address; nothing when the store holds no list.
    virtual std::optional<std::vector<std::shared_ptr<BreachModel>>> getAllBreachedAccounts() const = 0;
    virtual std::int64_t breachCount() const = 0;

    struct FiledBreach {
        std::shared_ptr<BreachModel> alert;
        // The mailbox it is filed under, shared by the alerts of that mailbox; null when the filing names none.
        std::shared_ptr<const std::string> emailAddress;

        // Filed under that mailbox; an alert filed under none belongs to an account without one.
        bool isFiledAt(const std::optional<std::string>& mailbox) const {
            return emailAddress ? mailbox && *mailbox == *emailAddress : !mailbox;
        }
    };
    // The first alert, in the order of getAllBreachedAccounts(), whose domain is one of `domains`. This walks
    // the whole list; a store that links many accounts answers it from an index by domain instead.
    virtual std::optional<FiledBreach> firstBreachForDomains(const std::vector<std::string>& domains) const;
    // The same, given also each domain's key (`keys[i]` is that of `domains[i]`): a store that keeps its index
    // by key answers without reading a name. By default, the answer by name.
    virtual std::optional<FiledBreach> firstBreachForDomainKeys(std::span<const DomainKey> keys,
                                                                const std::vector<std::string>& domains) const;

    // Names the source's content: while it reads the same, the alerts, their order, their domains and their
    // mailboxes are those that the answers under it were given from, so an account may keep its answer (the
    // alerts' dispositions excepted, which are read anew). Stamps are never reused, across sources too. 0 when
    // the source cannot tell; then nothing is kept.
    virtual std::uint64_t breachStamp() const { return 0; }
};

// The per-user user-defaults records of breaches already met, each read and
// written whole. Without a signed-in user reads give nothing and writes are
// dropped; that is the store's business, not the caller's.
class KESTROVA_APP_CORE_API BreachActivityStorage {
public:
    virtual ~BreachActivityStorage() = default;
    // Brand-id text to the property-list form of an activity record.
    virtual std::optional<nlohmann::json> retrieveSavedActivityBreaches() const = 0;
    virtual void saveActivityBreachDictionary(const nlohmann::json& dictionary) = 0;
    // Brand-id text to breach name.
    virtual std::optional<nlohmann::json> retrieveSavedBreaches() const = 0;
    virtual void saveBreachDictionary(const nlohmann::json& dictionary) = 0;
};

class KESTROVA_APP_CORE_API BreachModel final : public platform::Object {
public:
    enum class BreachDisposition { unresolved, resolved, addressed, notconcerned };

    // What the activity feed remembers of one breach, per user and device.
    struct ActivityBreachModel {
        std::optional<std::string> activityBreachName;
        std::optional<std::string> activityBreachReportedDate;
        std::optional<std::string> breachDateAddedToActivity;  // "yyyy-MM-dd"
        bool breachSeenStatus = false;

        // The four entries, absent dates as empty texts.
        nlohmann::json propertyListRepresentation() const;
        // Nothing unless all four keys are there and the seen flag is a boolean.
        static std::optional<ActivityBreachModel> fromDictionary(const nlohmann::json& dictionary);
        bool operator==(const ActivityBreachModel&) const = default;
    };

    static std::shared_ptr<BreachModel> create();
    static Decoded<std::shared_ptr<BreachModel>> decode(const nlohmann::json& json);

    // Records every breach of the reply's brand records whose brand id this user
    // has not met before, and returns them by brand-id text, always with one
    // placeholder under the empty text (so more than one entry means news).
    static std::map<std::string, ActivityBreachModel> checkForNewBreachesSinceLastLogin(const nlohmann::json& accounts,
                                                                                        BreachActivityStorage& storage);
    // The same over the "breaches" record, cleared at sign-out: brand-id text to name.
    static std::map<std::string, std::string> checkForNewBreachesSinceLastSession(const nlohmann::json& accounts,
                                                                                  BreachActivityStorage& storage);
    static void saveActivityBreachModelToUserDefaults(std::optional<std::int64_t> brandId,
                                                      const ActivityBreachModel& activityModel,
                                                      BreachActivityStorage& storage);
    static void saveBrandIdsToUserDefaults(std::optional<std::int64_t> brandId,
                                           const std::optional<std::string>& breachName,
                                           BreachActivityStorage& storage);

    // Copies the stored seen flag and day added into this breach.
    void readActivityBreachesFromUserDefaults(const BreachActivityStorage& storage);
    bool checkUserHasUnseenBreaches(const BreachActivityStorage& storage) const;

    // The exposed items as display lines (lower case, each ending in a line
    // feed): an empty list while the store counts no breach, nothing when there
    // is no item.
    std::optional<std::vector<std::string>> getCombinedDataClasses(const BreachAlertSource& store) const;

    std::optional<std::string> domain;
    std::optional<std::string> breachOverview;
    std::optional<std::int64_t> brandId;
    BreachDisposition breachDisposition = BreachDisposition::unresolved;
    std::optional<std::map<std::string, std::vector<std::string>>> dataClasses;
    std::optional<std::int64_t> breachAlertId;
    std::optional<std::string> breachDate;  // as the service writes it; never parsed
    std::optional<std::string> breachDetails;
    std::optional<std::string> breachName;
    std::optional<std::vector<std::shared_ptr<BreachAction>>> actions;
    std::optional<std::string> statusDisplayDate;
    // Non-owning: the account owns its linked alert.
    std::weak_ptr<AccountModel> associatedAccount;
    std::optional<std::string> emailAddress;
    std::optional<std::string> breachDateAddedToActivity;
    bool breachSeenStatus = false;
    std::optional<std::int64_t> noOfAccountsImpacted;

private:
    BreachModel() = default;
};

KESTROVA_APP_CORE_API std::string toString(BreachModel::BreachDisposition disposition);
template <>
KESTROVA_APP_CORE_API std::optional<BreachModel::BreachDisposition> fromString<BreachModel::BreachDisposition>(
    std::string_view text);
KESTROVA_APP_CORE_API std::string displayKey(BreachModel::BreachDisposition disposition);
KESTROVA_APP_CORE_API std::string displayComment(BreachModel::BreachDisposition disposition);

// The breaches of one mailbox, as the account store files them.
class KESTROVA_APP_CORE_API BreachAccountsResponseModel final : public platform::Object {
public:
    static std::shared_ptr<BreachAccountsResponseModel> create();
    static Decoded<std::shared_ptr<BreachAccountsResponseModel>> decode(const nlohmann::json& json);

    std::optional<std::string> emailAddress;
    std::optional<std::vector<std::shared_ptr<BreachModel>>> breaches;

private:
    BreachAccountsResponseModel() = default;
};
