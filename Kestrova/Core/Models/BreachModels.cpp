/*
 * Decodes breach alerts with their actions, maps dispositions to and from their stored texts, and
 * remembers which breaches were already reported. The plain readers nest inside each other, and
 * the public decode functions wrap them in decoding::run to give a Decoded result. The remembered
 * breaches live in two separate dictionaries of the storage, both keyed by brand id: one holds
 * activity records with a seen flag, the other just names. Each update loads a whole dictionary,
 * changes it and saves it back. The alert source half finds the first alert that matches an
 * account's domains.
 */
#include "Kestrova/Core/Models/BreachModels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Platform/Text/Text.h"

namespace {
// The stored text is both what toString returns and what fromString compares with, so changing it
// makes values written earlier unreadable. The other texts only serve display.
struct ActionDispositionText {
    BreachAction::ActionDisposition disposition;
    const char* stored;
    const char* key;
    const char* english;
    const char* icon;
};

// The first row is also the fallback of entryFor, so its place matters. The array size has to
// equal the number of rows: a spare slot would be zero-filled, and fromString would then compare
// with a null pointer.
constexpr std::array<ActionDispositionText, 3> actionDispositions = {{
    {BreachAction::ActionDisposition::recommended, "Recommended", "QK_Action_Disposition_Recommended", "Recommended",
     "actionRecommendedImage"},
    {BreachAction::ActionDisposition::completed, "Marked Completed", "QK_Action_Disposition_Marked_Completed",
     "Marked Completed", "actionCompletedImage"},
    {BreachAction::ActionDisposition::skipped, "Marked Skipped", "QK_Action_Disposition_Marked_Skipped",
     "Marked Skipped", "actionSkippedImage"},
}};

struct BreachDispositionText {
    BreachModel::BreachDisposition disposition;
    const char* stored;
    const char* key;
    const char* english;
};

// Stored and display texts may differ: resolved is stored as "Resolved - Action Taken" but shown
// as "Resolved", so a display text can't be handed to fromString.
constexpr std::array<BreachDispositionText, 4> breachDispositions = {{
    {BreachModel::BreachDisposition::unresolved, "Unresolved", "QK_Breach_Disposition_Unresolved", "Unresolved"},
    {BreachModel::BreachDisposition::resolved, "Resolved - Action Taken", "QK_Breach_Disposition_Resolved", "Resolved"},
    {BreachModel::BreachDisposition::addressed, "Dismissed - Already Addressed", "QK_Breach_Disposition_Addressed",
     "Dismissed - Already Addressed"},
    {BreachModel::BreachDisposition::notconcerned, "Dismissed - Not Concerned", "QK_Breach_Disposition_NotConcerned",
     "Dismissed - Not Concerned"},
}};

// Returns a reference into the table, so the table must outlive the result; the constant tables
// above do. A value without a row, such as a cast integer, gets the first row instead of an error.
template <typename Table, typename Value>
const auto& entryFor(const Table& table, Value value) {
    for (const auto& entry : table) {
        if (entry.disposition == value) return entry;
    }
    return table.front();
}

// A disposition member never fails its record: anything but an exact stored text
// leaves the first case.
template <typename E>
std::optional<E> lenientDisposition(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    // The type test has to come before get_ref, which throws when the value is not a string.
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return fromString<E>(found->get_ref<const std::string&>());
}

// JSON object keys are text, so brand id 42 is filed under "42". Every function that reads or
// writes the two dictionaries builds its key here, which keeps their entries matching.
std::string brandIdText(std::int64_t brandId) { return std::to_string(brandId); }

// All or nothing: a single element that is no object rejects the whole list, while an empty list
// is accepted.
bool isListOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

std::optional<std::string> breachTextMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The result is sorted by category name, not by the order in the reply. The category becomes part
// of the label given to stringList, so a failure can be traced to one list.
std::map<std::string, std::vector<std::string>> readDataClasses(const nlohmann::json& value) {
    decoding::requireObject(value, "dataClasses");
    std::map<std::string, std::vector<std::string>> classes;
    for (const auto& [category, items] : value.items()) {
        classes.emplace(category, decoding::stringList(items, "dataClasses." + category));
    }
    return classes;
}

// Walks the brand records of an accounts reply and hands each well-formed
// breach to `visit`; anything of another shape is skipped. False when the reply
// is not a list of objects at all.
template <typename Visit>
bool forEachReplyBreach(const nlohmann::json& accounts, Visit&& visit) {
    // Both callers save their dictionary only on true, so a reply of the wrong shape leaves the
    // stored data as it was. An empty list counts as walked.
    if (!isListOfObjects(accounts)) return false;
    for (const auto& brand : accounts) {
        auto breaches = brand.find("breaches");
        // One malformed element drops all breaches of this brand, but the walk goes on with the
        // next brand.
        if (breaches == brand.end() || !isListOfObjects(*breaches)) continue;
        for (const auto& breach : *breaches) visit(breach);
    }
    return true;
}

// An absent dictionary and a stored value of another type both count as empty, so the next save
// replaces such a value with a proper object.
nlohmann::json storedDictionary(const std::optional<nlohmann::json>& stored) {
    if (stored && stored->is_object()) return *stored;
    return nlohmann::json::object();
}
}  // namespace

std::string toString(BreachAction::ActionDisposition disposition) {
    return entryFor(actionDispositions, disposition).stored;
}

// The comparison is exact, including case: "Marked Completed" is found, "completed" is not.
template <>
std::optional<BreachAction::ActionDisposition> fromString<BreachAction::ActionDisposition>(std::string_view text) {
    for (const auto& entry : actionDispositions) {
        if (text == entry.stored) return entry.disposition;
    }
    return std::nullopt;
}

std::string displayKey(BreachAction::ActionDisposition disposition) {
    return entryFor(actionDispositions, disposition).key;
}

std::string displayComment(BreachAction::ActionDisposition disposition) {
    return entryFor(actionDispositions, disposition).english;
}

std::string iconName(BreachAction::ActionDisposition disposition) {
    return entryFor(actionDispositions, disposition).icon;
}

std::string toString(BreachModel::BreachDisposition disposition) {
    return entryFor(breachDispositions, disposition).stored;
}

template <>
std::optional<BreachModel::BreachDisposition> fromString<BreachModel::BreachDisposition>(std::string_view text) {
    for (const auto& entry : breachDispositions) {
        if (text == entry.stored) return entry.disposition;
    }
    return std::nullopt;
}

std::string displayKey(BreachModel::BreachDisposition disposition) {
    return entryFor(breachDispositions, disposition).key;
}

std::string displayComment(BreachModel::BreachDisposition disposition) {
    return entryFor(breachDispositions, disposition).english;
}

// Only the disposition is lenient; the other members go through the required readers. Note that
// displayOrder is read as text while the two ids are read as integers. Call this inside
// decoding::run, as decode and the breach readers do.
std::shared_ptr<BreachAction> BreachAction::read(const nlohmann::json& json) {
    decoding::requireObject(json);
    auto action = std::shared_ptr<BreachAction>(new BreachAction());
    action->actionName = decoding::requiredString(json, "actionName");
    action->alertActionDescription = decoding::requiredString(json, "alertActionDescription");
    action->displayOrder = decoding::requiredString(json, "displayOrder");
    action->actionDescription = decoding::requiredString(json, "actionDescription");
    action->alertActionId = decoding::requiredInt64(json, "alertActionId");
    action->breachAlertId = decoding::requiredInt64(json, "breachAlertId");
    if (auto disposition = lenientDisposition<ActionDisposition>(json, "actionDisposition")) {
        action->actionDisposition = *disposition;
    }
    action->statusDisplayDate = decoding::requiredString(json, "statusDisplayDate");
    return action;
}

Decoded<std::shared_ptr<BreachAction>> BreachAction::decode(const nlohmann::json& json) {
    return decoding::run([&] { return read(json); });
}

namespace decoding {
// Shared by BreachModel::decode and the accounts reply, so both accept the same breaches. The
// disposition and statusDisplayDate may be missing, and the other members must be there.
std::shared_ptr<BreachModel> readBreach(const nlohmann::json& json) {
    requireObject(json);
    auto breach = BreachModel::create();
    breach->brandId = requiredInt64(json, "brandId");
    breach->domain = requiredString(json, "domain");
    breach->breachAlertId = requiredInt64(json, "breachAlertId");
    breach->breachName = requiredString(json, "breachName");
    breach->breachOverview = requiredString(json, "breachOverview");
    breach->breachDetails = requiredString(json, "breachDetails");
    breach->breachDate = requiredString(json, "breachDate");
    if (auto disposition = lenientDisposition<BreachModel::BreachDisposition>(json, "breachDisposition")) {
        breach->breachDisposition = *disposition;
    }
    breach->dataClasses = readDataClasses(requiredMember(json, "dataClasses"));
    auto actions = json.find("actions");
    // A missing key and a null are different here: without the key the breach fails, with null the
    // actions stay unset, and an empty array gives an empty list.
    if (actions == json.end()) fail(DecodingError::Kind::keyNotFound, "actions", "no value for the key");
    if (!actions->is_null()) {
        if (!actions->is_array()) {
            fail(DecodingError::Kind::typeMismatch, "actions",
                 std::string("expected an array, found ") + actions->type_name());
        }
        std::vector<std::shared_ptr<BreachAction>> list;
        list.reserve(actions->size());
        for (std::size_t index = 0; index < actions->size(); ++index) {
            // The label carries the zero-based position, so the second action is reported as
            // actions[1]. The loop skips no element.
            list.push_back(nested("actions[" + std::to_string(index) + "]",
                                  [&] { return BreachAction::read((*actions)[index]); }));
        }
        breach->actions = std::move(list);
    }
    breach->statusDisplayDate = optionalString(json, "statusDisplayDate");
    return breach;
}
}  // namespace decoding

std::shared_ptr<BreachModel> BreachModel::create() { return std::shared_ptr<BreachModel>(new BreachModel()); }

Decoded<std::shared_ptr<BreachModel>> BreachModel::decode(const nlohmann::json& json) {
    return decoding::run([&] { return decoding::readBreach(json); });
}

// Writes all four keys even for unset texts, because fromDictionary rejects a dictionary that
// lacks one. The price is that an unset text comes back as an empty one.
nlohmann::json BreachModel::ActivityBreachModel::propertyListRepresentation() const {
    // Detection always has a name; an unnamed record still writes a readable entry.
    return nlohmann::json{{"activityBreachName", activityBreachName.value_or("")},
                          {"activityBreachReportedDate", activityBreachReportedDate.value_or("")},
                          {"breachDateAddedToActivity", breachDateAddedToActivity.value_or("")},
                          {"breachSeenStatus", breachSeenStatus}};
}

// The counterpart of propertyListRepresentation. All four keys must exist and the seen flag must
// be a boolean, whereas a text member of another type is merely left unset.
std::optional<BreachModel::ActivityBreachModel> BreachModel::ActivityBreachModel::fromDictionary(
    const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) return std::nullopt;
    for (const char* key :
         {"activityBreachName", "activityBreachReportedDate", "breachDateAddedToActivity", "breachSeenStatus"}) {
        if (!dictionary.contains(key)) return std::nullopt;
    }
    const auto& seen = dictionary.at("breachSeenStatus");
    if (!seen.is_boolean()) return std::nullopt;
    return ActivityBreachModel{breachTextMember(dictionary, "activityBreachName"),
                               breachTextMember(dictionary, "activityBreachReportedDate"),
                               breachTextMember(dictionary, "breachDateAddedToActivity"), seen.get<bool>()};
}

// Reports breaches whose brand id has no activity record yet and files a record for each. With "7"
// stored and a reply holding brands 7, 9 and 9, the result has the placeholder and "9", so two
// entries, and the dictionary then holds "7" and "9".
std::map<std::string, BreachModel::ActivityBreachModel> BreachModel::checkForNewBreachesSinceLastLogin(
    const nlohmann::json& accounts, BreachActivityStorage& storage) {
    // The placeholder makes "more than one entry" mean "something new"; the
    // account store counts on that.
    std::map<std::string, ActivityBreachModel> newBreaches{{"", ActivityBreachModel{}}};
    auto stored = storedDictionary(storage.retrieveSavedActivityBreaches());
    bool walked = forEachReplyBreach(accounts, [&](const nlohmann::json& breach) {
        auto brandId = breach.find("brandId");
        if (brandId == breach.end()) return;
        auto id = decoding::integralValue(*brandId);
        auto name = breachTextMember(breach, "breachName");
        auto date = breachTextMember(breach, "breachDate");
        if (!id || !name || !date) return;
        auto key = brandIdText(*id);
        // Entries added earlier in this walk count too, so only the first usable breach of a brand
        // is reported. Skipping known brands also preserves the seen flag already stored for them.
        if (stored.contains(key)) return;
        // The record starts unseen and with an empty added date; checkUserHasUnseenBreaches
        // answers true for it until the stored flag changes.
        ActivityBreachModel record{name, date, std::string(), false};
        // Must run before the next line, which moves the record's texts away.
        stored[key] = record.propertyListRepresentation();
        newBreaches.emplace(key, std::move(record));
    });
    if (walked) storage.saveActivityBreachDictionary(stored);
    return newBreaches;
}

// Works like the check since the last login, but on the dictionary of names and without a
// placeholder, so an empty result means nothing new. The date is not needed: a breach without
// breachDate is reported here and ignored there.
std::map<std::string, std::string> BreachModel::checkForNewBreachesSinceLastSession(const nlohmann::json& accounts,
                                                                                    BreachActivityStorage& storage) {
    std::map<std::string, std::string> newBreaches;
    auto stored = storedDictionary(storage.retrieveSavedBreaches());
    bool walked = forEachReplyBreach(accounts, [&](const nlohmann::json& breach) {
        auto brandId = breach.find("brandId");
        if (brandId == breach.end()) return;
        auto id = decoding::integralValue(*brandId);
        auto name = breachTextMember(breach, "breachName");
        if (!id || !name) return;
        auto key = brandIdText(*id);
        if (stored.contains(key)) return;
        stored[key] = *name;
        newBreaches.emplace(key, *name);
    });
    if (walked) storage.saveBreachDictionary(stored);
    return newBreaches;
}

// Replaces an existing record, unlike the login check, which leaves known brands alone. This lets
// a caller store a changed seen flag. Without a brand id there is no key and nothing is saved.
void BreachModel::saveActivityBreachModelToUserDefaults(std::optional<std::int64_t> brandId,
                                                        const ActivityBreachModel& activityModel,
                                                        BreachActivityStorage& storage) {
    if (!brandId) return;
    auto stored = storedDictionary(storage.retrieveSavedActivityBreaches());
    stored[brandIdText(*brandId)] = activityModel.propertyListRepresentation();
    storage.saveActivityBreachDictionary(stored);
}

// Once a brand is filed here, checkForNewBreachesSinceLastSession no longer reports it. An
// existing name is overwritten.
void BreachModel::saveBrandIdsToUserDefaults(std::optional<std::int64_t> brandId,
                                             const std::optional<std::string>& breachName,
                                             BreachActivityStorage& storage) {
    if (!brandId || !breachName) return;
    auto stored = storedDictionary(storage.retrieveSavedBreaches());
    stored[brandIdText(*brandId)] = *breachName;
    storage.saveBreachDictionary(stored);
}

// Copies only the seen flag and the added date into this breach. A missing or mistyped member
// leaves the field at its present value, but a stored empty date does overwrite it.
void BreachModel::readActivityBreachesFromUserDefaults(const BreachActivityStorage& storage) {
    auto stored = storage.retrieveSavedActivityBreaches();
    if (!stored || !stored->is_object() || !brandId) return;
    auto entry = stored->find(brandIdText(*brandId));
    if (entry == stored->end() || !entry->is_object()) return;
    auto seen = entry->find("breachSeenStatus");
    if (seen != entry->end() && seen->is_boolean()) breachSeenStatus = seen->get<bool>();
    if (auto added = breachTextMember(*entry, "breachDateAddedToActivity")) breachDateAddedToActivity = *added;
}

// Asks the storage, not this object's own breachSeenStatus. Only an explicit stored false counts
// as unseen; a breach without a brand id or without a record answers false.
bool BreachModel::checkUserHasUnseenBreaches(const BreachActivityStorage& storage) const {
    auto stored = storage.retrieveSavedActivityBreaches();
    if (!stored || !stored->is_object() || !brandId) return false;
    auto entry = stored->find(brandIdText(*brandId));
    if (entry == stored->end() || !entry->is_object()) return false;
    auto seen = entry->find("breachSeenStatus");
    return seen != entry->end() && seen->is_boolean() && !seen->get<bool>();
}

// Callers must tell three results apart: an empty list when the store has no breaches, nothing
// when this breach has no data items, and otherwise one line per item. Items "Email" and "Phone"
// give "email\n" and "phone\n"; the category names are not included.
std::optional<std::vector<std::string>> BreachModel::getCombinedDataClasses(const BreachAlertSource& store) const {
    if (store.breachCount() <= 0) return std::vector<std::string>{};
    std::vector<std::string> lines;
    if (dataClasses) {
        for (const auto& [category, items] : *dataClasses) {
            for (const auto& item : items) lines.push_back(platform::text::lowercased(item) + "\n");
        }
    }
    if (lines.empty()) return std::nullopt;
    return lines;
}

std::shared_ptr<BreachAccountsResponseModel> BreachAccountsResponseModel::create() {
    return std::shared_ptr<BreachAccountsResponseModel>(new BreachAccountsResponseModel());
}

Decoded<std::shared_ptr<BreachAccountsResponseModel>> BreachAccountsResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        auto model = create();
        model->emailAddress = decoding::optionalString(json, "emailAddress");
        // Unlike the actions of a breach, the list may be missing here, and the model's breaches
        // then stay unset. A value that is present must be an array.
        if (const auto* breaches = decoding::member(json, "breaches")) {
            if (!breaches->is_array()) {
                decoding::fail(DecodingError::Kind::typeMismatch, "breaches",
                               std::string("expected an array, found ") + breaches->type_name());
            }
            std::vector<std::shared_ptr<BreachModel>> list;
            for (std::size_t index = 0; index < breaches->size(); ++index) {
                list.push_back(decoding::nested("breaches[" + std::to_string(index) + "]",
                                                [&] { return decoding::readBreach((*breaches)[index]); }));
            }
            model->breaches = std::move(list);
        }
        return model;
    });
}

// The order of the store's alerts decides, not the order of the domains: for domains a.com and
// b.com with alerts for b.com, then a.com, the b.com alert is returned. Domains are compared
// exactly, including case, and null alerts or alerts without a domain are passed over.
std::optional<BreachAlertSource::FiledBreach> BreachAlertSource::firstBreachForDomains(
    const std::vector<std::string>& domains) const {
    auto alerts = getAllBreachedAccounts();
    if (!alerts) return std::nullopt;
    for (const auto& alert : *alerts) {
        if (!alert || !alert->domain) continue;
        if (std::find(domains.begin(), domains.end(), *alert->domain) != domains.end())
            return FiledBreach{
                // The mailbox text is copied, so a later change to the alert's emailAddress does
                // not reach the returned value. It is null when the alert names no mailbox.
                alert, alert->emailAddress ? std::make_shared<const std::string>(*alert->emailAddress) : nullptr};
    }
    return std::nullopt;
}

// The keys are ignored and the names decide, so the answer equals that of firstBreachForDomains.
// The names must therefore be passed in full even when keys are given.
std::optional<BreachAlertSource::FiledBreach> BreachAlertSource::firstBreachForDomainKeys(
    std::span<const DomainKey>, const std::vector<std::string>& domains) const {
    return firstBreachForDomains(domains);
}
