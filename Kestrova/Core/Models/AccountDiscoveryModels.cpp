/*
 * Reads the account discovery reply into AccountModel objects and works out each account's breach
 * link and risk status. Two readers build the same models: readAccount and its helpers walk a
 * parsed JSON tree, while AccountsTextReader walks the text and leaves anything unusual to them,
 * so a change to one needs the same change in the other. The account's setters derive domain names
 * and status from what was read. updateAccountModel then keeps the store's first alert for those
 * domains together with the store's stamp, and getAccountBreach and hasBreach answer from it while
 * that stamp matches.
 */
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"

#include <array>
#include <utility>

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Models/ModelText.h"
#include "Platform/Core/Console.h"
#include "Platform/Text/Text.h"

namespace {
using InformationList = std::vector<std::map<std::string, std::string>>;

// One element that is no object, or one value that is no text, fails the whole list. The path
// names the spot, as in "collectedInformation[2].taxonomyType".
InformationList readInformationList(const nlohmann::json& value, const std::string& key) {
    if (!value.is_array()) {
        decoding::fail(DecodingError::Kind::typeMismatch, key,
                       std::string("expected an array, found ") + value.type_name());
    }
    InformationList list;
    list.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const auto& element = value[index];
        auto path = key + "[" + std::to_string(index) + "]";
        decoding::requireObject(element, path);
        std::map<std::string, std::string> entry;
        for (const auto& [name, text] : element.items()) {
            // The JSON object hands out its members in key order, so the end is the right hint and
            // each insert is cheap. A wrong hint would cost time, not correctness.
            entry.emplace_hint(entry.end(), name, decoding::string(text, path + "." + name));
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// A missing or null member gives no list, which stays distinct from an empty one.
std::optional<InformationList> optionalInformationList(const nlohmann::json& object, const char* key) {
    const auto* value = decoding::member(object, key);
    if (!value) return std::nullopt;
    return readInformationList(*value, key);
}

// The key of the address is a parameter because it differs by caller: "domainUrl" inside an
// account's domains, "domainURL" when a DomainValue is decoded by itself.
DomainValue readDomainValue(const nlohmann::json& json, const char* addressKey) {
    decoding::requireObject(json);
    DomainValue value;
    value.domainURL = decoding::optionalString(json, addressKey);
    value.collectedInformation = optionalInformationList(json, "collectedInformation");
    value.sharedInformation = optionalInformationList(json, "sharedInformation");
    return value;
}

// The object's keys are the domain names themselves, so they serve both as map keys and as the
// path step in errors.
Domains readDomains(const nlohmann::json& json) {
    decoding::requireObject(json);
    Domains domains;
    // Items, not structured bindings: clang before 16 cannot capture a binding in a lambda.
    for (const auto& item : json.items()) {
        const auto& entry = item.value();
        domains.domains.emplace_hint(domains.domains.end(), item.key(),
                                     decoding::nested(item.key(), [&] { return readDomainValue(entry, "domainUrl"); }));
    }
    return domains;
}

std::vector<Domains> readDomainsList(const nlohmann::json& value) {
    if (!value.is_array()) {
        decoding::fail(DecodingError::Kind::typeMismatch, "domains",
                       std::string("expected an array, found ") + value.type_name());
    }
    std::vector<Domains> list;
    list.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        // The index goes into the path, so a failure in the second map is reported under
        // "domains[1]".
        list.push_back(
            decoding::nested("domains[" + std::to_string(index) + "]", [&] { return readDomains(value[index]); }));
    }
    return list;
}

// Flags arrive as text, so the member is read as a string first. A missing flag stays absent and
// does not become false.
std::optional<bool> optionalFlagText(const nlohmann::json& object, const char* key) {
    auto text = decoding::optionalString(object, key);
    if (!text) return std::nullopt;
    return modeltext::boolValue(*text);
}

// Both toString and fromString search this one table, so a new status needs one new row and a
// larger array size, and the two directions cannot drift apart.
constexpr std::array<std::pair<AccountDiscoveryProgressStatus, const char*>, 4> progressTexts = {{
    {AccountDiscoveryProgressStatus::running, "Running"},
    {AccountDiscoveryProgressStatus::completed, "Completed"},
    {AccountDiscoveryProgressStatus::mlError, "MLError"},
    {AccountDiscoveryProgressStatus::error, "Error"},
}};

// A collected item counts for a category when it names both the category and the field.
bool namesCategoryAndField(const std::map<std::string, std::string>& information) {
    return information.contains("taxonomyType") && information.contains("taxonomyData");
}
}  // namespace

// Groups the fields by category: items (Contact, email), (Finance, card) and (Contact, phone) give
// two keys, with Contact holding two values in the order collected. Repeated fields are kept.
std::map<std::string, std::vector<std::string>> DomainValue::retrievedCategoryValues() const {
    std::map<std::string, std::vector<std::string>> values;
    if (!collectedInformation) return values;
    for (const auto& information : *collectedInformation) {
        // Without this test the at() calls below would throw for an item that lacks either key.
        if (!namesCategoryAndField(information)) continue;
        values[information.at("taxonomyType")].push_back(
            modeltext::capitalizeLowercasedWords(information.at("taxonomyData")));
    }
    return values;
}

Decoded<DomainValue> DomainValue::decode(const nlohmann::json& json) {
    return decoding::run([&] { return readDomainValue(json, "domainURL"); });
}

Decoded<Domains> Domains::decode(const nlohmann::json& json) {
    return decoding::run([&] { return readDomains(json); });
}

// The range must match the enum's raw values. The -1 that rawRiskStatus gives for an account
// without a status falls outside it and reads back as nothing.
std::optional<RiskStatus> riskStatusFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<RiskStatus>(raw);
}

// Accounts live under a shared_ptr because updateAccountModel calls weak_from_this, which yields
// an empty pointer for an object that no shared_ptr owns.
std::shared_ptr<AccountModel> AccountModel::create() { return std::shared_ptr<AccountModel>(new AccountModel()); }

namespace {
// Reads in two stages. A failure in the first, such as a missing "emailAccount", leaves this
// function and fails the whole list being read; a failure in the second is printed and the account
// is kept with what was set so far.
std::shared_ptr<AccountModel> readAccount(const nlohmann::json& json) {
    decoding::requireObject(json);
    auto account = AccountModel::create();
    account->friendlyName = decoding::requiredString(json, "brandName");
    account->favoriteIconURLString = decoding::optionalString(json, "brandLogoUrl");
    // A creation time that is no service date leaves the time absent; the account stays.
    account->accountCreatedTime = modeltext::serviceDateSeconds(decoding::requiredString(json, "brandCreatedTime"));
    account->emailAccount = decoding::requiredString(json, "emailAccount");
    account->brandId = decoding::optionalInt64(json, "brandId");
    account->isFavorite = optionalFlagText(json, "isFavorite");
    account->subscriberAccountId = decoding::optionalInt64(json, "subscriberAccountId");
    // The service omits these for some brands; the account is still worth showing,
    // so a failure here ends only this stage.
    try {
        // The order decides what survives: the first failure skips the rest, so an account without
        // "classification" keeps its new flag but gets no domains, even if the reply has them. The
        // domain list is read in full before it is set, so one bad domain leaves the account with
        // none rather than with part of them.
        account->setIsNew(optionalFlagText(json, "newAccount"));
        account->setClassification(decoding::requiredInt64(json, "classification"));
        account->setDomainItems(readDomainsList(decoding::requiredMember(json, "domains")));
    } catch (const decoding::DecodingFailure& failure) {
        platform::consoleLine("Account details incomplete: " + failure.error().description());
    }
    return account;
}
}  // namespace

Decoded<std::shared_ptr<AccountModel>> AccountModel::decode(const nlohmann::json& json) {
    return decoding::run([&] { return readAccount(json); });
}

std::optional<std::string> AccountModel::lowerCaseFriendlyName() const {
    if (!friendlyName) return std::nullopt;
    return platform::text::lowercased(*friendlyName);
}

void AccountModel::setClassification(std::int64_t classification) { classification_ = classification; }

// The names are collected from all maps in order, with repeats kept. No list leaves domains_
// absent, while an empty list leaves it present and empty; updateAccountModel asks the store only
// in the second case.
void AccountModel::setDomainItems(std::optional<std::vector<Domains>> domainItems) {
    domainItems_ = std::move(domainItems);
    // The link holds the interned keys, the last alert and the personal data flag, all worked out
    // from the previous items, so it is dropped before anything can use it with the new ones.
    domainLink_ = {};
    if (!domainItems_) {
        domains_.reset();
        return;
    }
    std::vector<std::string> names;
    for (const auto& map : *domainItems_) {
        for (const auto& [name, value] : map.domains) names.push_back(name);
    }
    domains_ = std::move(names);
}

std::int64_t AccountModel::rawRiskStatus() const { return riskStatus ? static_cast<std::int64_t>(*riskStatus) : -1; }

// An unknown flag counts as standard in the status, while isNew_ still tells unknown from false.
void AccountModel::setIsNew(std::optional<bool> isNew) {
    isNew_ = isNew;
    status_ = isNew_.value_or(false) ? StatusType::new_ : StatusType::standard;
}

const std::optional<std::vector<std::string>>& AccountModel::categories() const {
    // Without domain items nothing is stored, so a later call can still build the list. Names go
    // in once per domain that has them, so a category found in two domains appears twice.
    if (categories_ || !domainItems_) return categories_;
    std::vector<std::string> names;
    for (const auto& map : *domainItems_) {
        for (const auto& [name, value] : map.domains) {
            for (const auto& [category, fields] : value.retrievedCategoryValues()) names.push_back(category);
        }
    }
    categories_ = std::move(names);
    return categories_;
}

std::vector<std::string> AccountModel::getCollectedInformation(std::string_view category) const {
    std::vector<std::string> fields;
    if (!domainItems_) return fields;
    for (const auto& map : *domainItems_) {
        for (const auto& [name, value] : map.domains) {
            if (!value.collectedInformation) continue;
            for (const auto& information : *value.collectedInformation) {
                auto data = information.find("taxonomyData");
                auto type = information.find("taxonomyType");
                if (data == information.end() || type == information.end()) continue;
                // The stored type is formatted before the comparison, so the caller has to pass
                // the category in that formatted form, not as the service wrote it.
                if (modeltext::formatSelectedCategoryString(type->second) == category) {
                    fields.push_back(modeltext::capitalizeLowercasedWords(data->second));
                }
            }
        }
    }
    return fields;
}

namespace {
// Only the first alert for the domains counts: the same brand breached at
// another mailbox does not stand in for this one.
BreachModel* alertAtMailbox(const std::optional<BreachAlertSource::FiledBreach>& first,
                            const std::optional<std::string>& mailbox) {
    // The pointer is borrowed from first, so it must not be used after first is gone or changed.
    return first && first->isFiledAt(mailbox) ? first->alert.get() : nullptr;
}

// An alert marked addressed or notconcerned does not count, so hasBreach can be false while
// getAccountBreach still returns that alert.
bool countsAsBreached(const BreachModel* alert) {
    return alert && alert->breachDisposition != BreachModel::BreachDisposition::addressed &&
           alert->breachDisposition != BreachModel::BreachDisposition::notconcerned;
}
}  // namespace

// A stamp of 0 means there is no answer to reuse, even when the store reports 0 as well.
bool AccountModel::domainLinkIsCurrent(const BreachAlertSource& store) const {
    return domainLink_.stamp != 0 && domainLink_.stamp == store.breachStamp();
}

// A current link answers without asking the store, also when its answer is that there is no alert.
// Otherwise the store is asked afresh and the result is not kept, since filling the link is left
// to updateAccountModel.
std::shared_ptr<BreachModel> AccountModel::getAccountBreach(const BreachAlertSource& store) const {
    if (domainLinkIsCurrent(store)) {
        return alertAtMailbox(domainLink_.first, emailAccount) ? domainLink_.first->alert : nullptr;
    }
    if (!domains_) return nullptr;
    auto first = store.firstBreachForDomains(*domains_);
    return alertAtMailbox(first, emailAccount) ? std::move(first->alert) : nullptr;
}

bool AccountModel::hasBreach(const BreachAlertSource& store) const {
    // Works on the borrowed pointer, so a current link is answered without copying a shared_ptr.
    if (domainLinkIsCurrent(store)) return countsAsBreached(alertAtMailbox(domainLink_.first, emailAccount));
    return countsAsBreached(getAccountBreach(store).get());
}

// Works in order: refresh the kept alert if the store's stamp has moved, link account and alert to
// each other, then derive the risk status from that link and the personal data flag.
void AccountModel::updateAccountModel(const BreachAlertSource& store) {
    // The stamp is read before the answer: should the store change in between, the answer is newer than its
    // stamp, which then no longer matches, so it is asked again rather than kept.
    auto stamp = store.breachStamp();
    if (stamp == 0 || stamp != domainLink_.stamp) {
        // The keys depend on the domain names alone, so they are made once and reused when only
        // the stamp changes. setDomainItems clears the link, which makes the next call build them
        // again.
        if (!domainLink_.keysMade) {
            domainLink_.hasDomains = domains_.has_value();
            if (domains_) {
                domainLink_.keys.assign(domains_->size());
                // Key and name share an index, as the lookup below receives both lists side by
                // side.
                for (std::size_t index = 0; index < domains_->size(); ++index)
                    domainLink_.keys.set(index, internDomainKey((*domains_)[index]));
            }
            domainLink_.keysMade = true;
        }
        // hasDomains was recorded from domains_ when the keys were made, so the dereference is
        // reached only when there is a list of names.
        domainLink_.first =
            domainLink_.hasDomains ? store.firstBreachForDomainKeys(domainLink_.keys.keys(), *domains_) : std::nullopt;
        domainLink_.stamp = stamp;
    }
    // The mailbox is compared on each call, outside the stamp test, so a changed emailAccount
    // takes effect even if the store has not changed.
    if (alertAtMailbox(domainLink_.first, emailAccount)) {
        if (associatedBreachAccountModel != domainLink_.first->alert) {
            associatedBreachAccountModel = domainLink_.first->alert;
        }
        // Relinking the same alert to the same account leaves its back reference as it is.
        auto& back = associatedBreachAccountModel->associatedAccount;
        auto self = weak_from_this();
        // When neither owner comes before the other, both weak pointers share one owner. This
        // compares ownership without locking either pointer.
        if (back.owner_before(self) || self.owner_before(back)) back = platform::weakSelf(this);
    } else {
        associatedBreachAccountModel.reset();
    }
    // Found once per domain list and kept in the link, since the scan goes through the collected
    // items and its result does not depend on the store.
    if (!domainLink_.holdsPersonalData) domainLink_.holdsPersonalData = isPrivacyPolicyModelThere(*this);
    bool personalData = *domainLink_.holdsPersonalData;
    // With an alert the status is breachAndDigitalMe or breachOnly, without one digitalMeOnly or
    // noBreachAndDigitalMe, the last when there is no personal data either. The alert's
    // disposition is not looked at, so an addressed alert still gives breachOnly where hasBreach
    // says false.
    if (associatedBreachAccountModel) {
        riskStatus = personalData ? RiskStatus::breachAndDigitalMe : RiskStatus::breachOnly;
    } else {
        riskStatus = personalData ? RiskStatus::digitalMeOnly : RiskStatus::noBreachAndDigitalMe;
    }
}

bool isPrivacyPolicyModelThere(const AccountModel& account) {
    if (!account.domainItems()) return false;
    // Asked directly, instead of building each entry's category values (and their capitalised names) to see
    // whether any are there.
    for (const auto& map : *account.domainItems()) {
        for (const auto& [name, value] : map.domains) {
            if (!value.collectedInformation) continue;
            for (const auto& information : *value.collectedInformation) {
                if (namesCategoryAndField(information)) return true;
            }
        }
    }
    return false;
}

Decoded<AccountDiscoveryResponseModel> AccountDiscoveryResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        AccountDiscoveryResponseModel model;
        const auto& details = decoding::requiredMember(json, "brandDetails");
        if (!details.is_array()) {
            decoding::fail(DecodingError::Kind::typeMismatch, "brandDetails",
                           std::string("expected an array, found ") + details.type_name());
        }
        std::vector<std::shared_ptr<AccountModel>> accounts;
        accounts.reserve(details.size());
        for (std::size_t index = 0; index < details.size(); ++index) {
            // One account that fails its first stage fails the whole reply, with its index in the
            // path, such as "brandDetails[3]".
            accounts.push_back(decoding::nested("brandDetails[" + std::to_string(index) + "]",
                                                [&] { return readAccount(details[index]); }));
        }
        model.accountModelsArray = std::move(accounts);
        if (auto lastLogin = decoding::optionalString(json, "lastLoginTime")) {
            model.lastLoginTime = modeltext::serviceDateSeconds(*lastLogin);
        }
        return model;
    });
}

namespace {
// Reads the accounts reply straight from checked JSON text. It takes only the road on which nothing is unusual:
// whatever the general reader would fail on, report or resolve in its own way (a missing, null or mistyped
// member, a repeated key, a number that is not a plain integer, a second-stage failure) makes it give up, and the
// caller then parses the text and reads it the general way. So a reply it reads yields exactly the records the
// general reader yields, and every failure is the general reader's own.
class AccountsTextReader {
public:
    // Carries no reason, because the answer is to read everything again from the start; accounts
    // built so far are released as the exception unwinds.
    struct GiveUp {};

    explicit AccountsTextReader(std::string_view text) : text_(text) {}

    AccountDiscoveryResponseModel reply() {
        AccountDiscoveryResponseModel model;
        std::optional<std::vector<std::shared_ptr<AccountModel>>> accounts;
        // The outer optional tells whether the key was seen, the inner one whether its value was
        // null. A null followed by a second "lastLoginTime" is therefore still noticed as a
        // repeat.
        std::optional<std::optional<std::string>> lastLogin;
        forEachMember([&](std::string_view key) {
            if (key == "brandDetails") {
                once(accounts.has_value());
                accounts = array([&] { return account(); });
            } else if (key == "lastLoginTime") {
                once(lastLogin.has_value());
                lastLogin = optionalString();
            } else {
                skip();
            }
        });
        if (!accounts) throw GiveUp{};
        model.accountModelsArray = std::move(accounts);
        if (lastLogin && *lastLogin) model.lastLoginTime = modeltext::serviceDateSeconds(**lastLogin);
        finish();
        return model;
    }

private:
    static void once(bool seen) {
        if (seen) throw GiveUp{};
    }

    // There is no bounds check here: the reader relies on text already checked as complete JSON,
    // where each open object or array is closed before the end. For the same reason the ':' is
    // stepped over without a test.
    char peek() const { return text_[at_]; }
    void space() { at_ = jsontext::skipWhitespace(text_, at_); }
    void skip() { at_ = jsontext::skipValue(text_, at_); }

    void finish() {
        space();
        if (at_ != text_.size()) throw GiveUp{};
    }

    // Calls `member` at each member's value; it must read or skip that value.
    template <typename F>
    void forEachMember(F&& member) {
        space();
        if (peek() != '{') throw GiveUp{};
        ++at_;
        space();
        while (peek() != '}') {
            // The key is a view into text_ unless escapes had to be unpacked into keyScratch_, and
            // comparing the data pointers tells which. As only views into text_ go on to the
            // callback, a key stays valid while nested objects reuse the scratch string.
            auto key = jsontext::readString(text_, at_, keyScratch_);
            // A key with escapes may equal a known name; such rare text is left to the general reader.
            if (key.data() == keyScratch_.data()) throw GiveUp{};
            space();
            ++at_;  // ':'
            space();
            member(key);
            space();
            if (peek() == ',') {
                ++at_;
                space();
            }
        }
        ++at_;
    }

    template <typename F>
    auto array(F&& element) -> std::vector<decltype(element())> {
        // Unlike forEachMember this does not skip leading space, so at_ must already stand on the
        // value's first character, as it does when a member callback runs.
        if (peek() != '[') throw GiveUp{};
        ++at_;
        space();
        std::vector<decltype(element())> list;
        while (peek() != ']') {
            list.push_back(element());
            space();
            if (peek() == ',') {
                ++at_;
                space();
            }
        }
        ++at_;
        return list;
    }

    // Steps over the null when it finds one, so the caller must not skip it again. The first
    // letter is enough, since null is the only JSON value that starts with n.
    bool isNull() {
        if (peek() != 'n') return false;
        skip();
        return true;
    }

    std::string string() {
        if (peek() != '"') throw GiveUp{};
        // Copied into an own string, because the view may point into valueScratch_, which the next
        // text overwrites.
        return std::string(jsontext::readString(text_, at_, valueScratch_));
    }

    std::optional<std::string> optionalString() {
        if (isNull()) return std::nullopt;
        return string();
    }

    // A plain integer within 64 bits; anything else (a fraction, an exponent, a larger number) is left to the
    // general reader, which decides whether it is a whole number.
    std::int64_t integer() {
        std::size_t start = at_;
        skip();
        std::string_view token = text_.substr(start, at_ - start);
        bool negative = !token.empty() && token.front() == '-';
        std::string_view digits = negative ? token.substr(1) : token;
        // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop cannot overflow.
        // For "-42" the sign is cut off, the digits build 4 and then 42, and the result is -42.
        // "1.5" and "1e3" give up at the first character that is no digit.
        if (digits.empty() || digits.size() > 18) throw GiveUp{};
        std::int64_t value = 0;
        for (char character : digits) {
            if (character < '0' || character > '9') throw GiveUp{};
            value = value * 10 + (character - '0');
        }
        return negative ? -value : value;
    }

    std::optional<std::int64_t> optionalInteger() {
        if (isNull()) return std::nullopt;
        return integer();
    }

    std::optional<bool> optionalFlag() {
        auto text = optionalString();
        if (!text) return std::nullopt;
        return modeltext::boolValue(*text);
    }

    std::vector<std::map<std::string, std::string>> informationList() {
        return array([&] {
            std::map<std::string, std::string> entry;
            forEachMember([&](std::string_view key) {
                // The entry is made before its value is read, so a repeated key is noticed at
                // once. The map's iterator stays valid until the text is stored through it.
                auto [position, inserted] = entry.try_emplace(std::string(key));
                if (!inserted) throw GiveUp{};
                position->second = string();
            });
            return entry;
        });
    }

    std::optional<std::vector<std::map<std::string, std::string>>> optionalInformationList() {
        if (isNull()) return std::nullopt;
        return informationList();
    }

    DomainValue domainValue() {
        DomainValue value;
        // Separate flags are needed because the fields stay empty after a null, so they cannot
        // tell a key that was seen from one that was not. std::exchange sets the flag and passes
        // on its old value, which makes the second sighting give up.
        bool address = false, collected = false, shared = false;
        forEachMember([&](std::string_view key) {
            // Must be the same key that readDomains passes to readDomainValue, or the two readers
            // would disagree on the address.
            if (key == "domainUrl") {
                once(std::exchange(address, true));
                value.domainURL = optionalString();
            } else if (key == "collectedInformation") {
                once(std::exchange(collected, true));
                value.collectedInformation = optionalInformationList();
            } else if (key == "sharedInformation") {
                once(std::exchange(shared, true));
                value.sharedInformation = optionalInformationList();
            } else {
                skip();
            }
        });
        return value;
    }

    Domains domains() {
        Domains domains;
        forEachMember([&](std::string_view key) {
            auto [position, inserted] = domains.domains.try_emplace(std::string(key));
            if (!inserted) throw GiveUp{};
            position->second = domainValue();
        });
        return domains;
    }

    std::shared_ptr<AccountModel> account() {
        // Values are collected first and the model is built afterwards, so the order of the
        // members in the text does not matter. As in the reply, the outer optional means seen and
        // the inner one not null.
        std::optional<std::optional<std::string>> name, logo, created, mailbox, favorite, isNew;
        std::optional<std::optional<std::int64_t>> brandId, subscriberId, classification;
        std::optional<std::optional<std::vector<Domains>>> domainItems;
        auto optionalStringInto = [&](auto& slot) {
            once(slot.has_value());
            slot = optionalString();
        };
        auto optionalIntegerInto = [&](auto& slot) {
            once(slot.has_value());
            slot = optionalInteger();
        };
        forEachMember([&](std::string_view key) {
            if (key == "brandName") optionalStringInto(name);
            else if (key == "brandLogoUrl") optionalStringInto(logo);
            else if (key == "brandCreatedTime") optionalStringInto(created);
            else if (key == "emailAccount") optionalStringInto(mailbox);
            else if (key == "brandId") optionalIntegerInto(brandId);
            else if (key == "isFavorite") optionalStringInto(favorite);
            else if (key == "subscriberAccountId") optionalIntegerInto(subscriberId);
            else if (key == "newAccount") optionalStringInto(isNew);
            else if (key == "classification") optionalIntegerInto(classification);
            else if (key == "domains") {
                once(domainItems.has_value());
                if (isNull()) {
                    // Sets the outer optional and leaves the inner one empty. Assigning
                    // std::nullopt would clear the outer one, and the key would look unseen.
                    domainItems.emplace(std::nullopt);
                } else {
                    domainItems.emplace(array([&] { return domains(); }));
                }
            } else {
                skip();
            }
        });
        // Required members that are missing or null fail the general reader (or end its second stage).
        auto present = [](const auto& slot) { return slot && *slot; };
        if (!present(name) || !present(created) || !present(mailbox) || !present(classification) ||
            !present(domainItems)) {
            throw GiveUp{};
        }
        // Mirrors readAccount member for member, including the setters that derive status and
        // domain names. A member added there must be added here too, or the same reply would read
        // differently depending on the reader.
        auto model = AccountModel::create();
        model->friendlyName = std::move(**name);
        if (logo) model->favoriteIconURLString = std::move(*logo);
        model->accountCreatedTime = modeltext::serviceDateSeconds(**created);
        model->emailAccount = std::move(**mailbox);
        if (brandId) model->brandId = *brandId;
        if (favorite && *favorite) model->isFavorite = modeltext::boolValue(**favorite);
        if (subscriberId) model->subscriberAccountId = *subscriberId;
        // A missing flag and a null one both end as absent, which setIsNew turns into the standard
        // status.
        model->setIsNew(isNew && *isNew ? modeltext::boolValue(**isNew) : std::nullopt);
        model->setClassification(**classification);
        model->setDomainItems(std::move(*domainItems));
        return model;
    }

    // Borrowed, so the text must outlive the reader. at_ is the next unread position and moves
    // forward only.
    std::string_view text_;
    std::size_t at_ = 0;
    std::string keyScratch_;
    std::string valueScratch_;
};
}  // namespace

Decoded<AccountDiscoveryResponseModel> AccountDiscoveryResponseModel::decode(const JSONText& json) {
    if (auto text = json.text()) {
        try {
            return AccountsTextReader(*text).reply();
        } catch (const AccountsTextReader::GiveUp&) {
            // The general reader gives the answer, and the failure, for what the text reader does not take.
        }
    }
    // Reached when there is no text or the text reader gave up. The JSON tree is asked for only
    // here, so a reply the text reader takes does not need one.
    return decode(json.json());
}

void AccountDiscoveryRequestModel::setupScanId(std::optional<std::string> sessionScanId) {
    scanId = std::move(sessionScanId);
}

Decoded<AccountDiscoveryRequestModel> AccountDiscoveryRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        return AccountDiscoveryRequestModel{decoding::optionalString(json, "scanId")};
    });
}

void to_json(nlohmann::json& json, const AccountDiscoveryRequestModel& model) {
    json = nlohmann::json::object();
    // Without a scan id the member is left out rather than written as null, and decode accepts
    // both forms.
    if (model.scanId) json["scanId"] = *model.scanId;
}

std::string toString(AccountDiscoveryProgressStatus status) {
    for (const auto& [value, text] : progressTexts) {
        if (value == status) return text;
    }
    // A value outside the table gives an empty text.
    return {};
}

template <>
std::optional<AccountDiscoveryProgressStatus> fromString<AccountDiscoveryProgressStatus>(std::string_view text) {
    // The match is exact, so "Running" is read and "running" gives nothing.
    for (const auto& [value, name] : progressTexts) {
        if (text == name) return value;
    }
    return std::nullopt;
}

Decoded<AccountDiscoveryProgressResponseModel> AccountDiscoveryProgressResponseModel::decode(
    const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        AccountDiscoveryProgressResponseModel model;
        // A missing "Status" fails the read, but an unknown text does not: it leaves the status
        // absent, and to_json then writes no "Status" at all.
        model.status = fromString<AccountDiscoveryProgressStatus>(decoding::requiredString(json, "Status"));
        return model;
    });
}

void to_json(nlohmann::json& json, const AccountDiscoveryProgressResponseModel& model) {
    json = nlohmann::json::object();
    if (model.status) json["Status"] = toString(*model.status);
}

// Takes the manager's scan id as it stands at the time of the call; a later change there does not
// reach this request until it is called again.
void AccountDiscoveryRequestModel::setupScanId() { setupScanId(KestrovaManager::scanId()); }
