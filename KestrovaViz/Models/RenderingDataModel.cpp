/*
 * Turns the nested display groups into flat lists and finds placed accounts by path, by account
 * value or by comparison with another model. Path lookups funnel through groupAt() and
 * accountViewModelAt(), which hold the range checks, so accountAt() and the plural forms inherit
 * them. Comparisons and category grouping start from flattened(). Returned lists are new vectors,
 * but a node or placed account reached through one is the model's own object. The pointers in the
 * group lists are dereferenced unchecked, so they must not be null.
 */
#include "KestrovaViz/Models/RenderingDataModel.h"

#include <algorithm>

namespace viz {

// Cases are listed instead of casting the number, so 3 or -1 gives no value and never an
// enumerator that does not exist.
std::optional<AccountConnectionType> accountConnectionTypeFromRawValue(std::int64_t rawValue) {
    switch (rawValue) {
    case 0: return AccountConnectionType::none;
    case 1: return AccountConnectionType::showGroupConnections;
    case 2: return AccountConnectionType::showAllConnection;
    default: return std::nullopt;
    }
}

std::vector<IndexPath> RenderingGroupModel::paths() const {
    std::vector<IndexPath> result;
    result.reserve(accounts.size());
    // Paths are read from the accounts, not derived from list positions: reordering `accounts`
    // without updating their paths makes the two disagree.
    for (const auto& account : accounts) result.push_back(account->path());
    return result;
}

// The state object is passed on as it is; null is not replaced by the default state.
std::shared_ptr<RenderingDataModel> RenderingDataModel::create(std::shared_ptr<RenderingStateModel> stateModel) {
    return std::make_shared<RenderingDataModel>(std::move(stateModel));
}

std::vector<std::shared_ptr<scene::Node>> RenderingDataModel::allNodes() const {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    for (const auto& group : displayGroups)
        nodes.insert(nodes.end(), group->groupNodes.begin(), group->groupNodes.end());
    return nodes;
}

std::vector<IndexPath> RenderingDataModel::paths() const {
    std::vector<IndexPath> result;
    for (const auto& group : displayGroups) {
        auto groupPaths = group->paths();
        result.insert(result.end(), groupPaths.begin(), groupPaths.end());
    }
    return result;
}

std::shared_ptr<RenderingGroupModel> RenderingDataModel::groupAt(std::int64_t index) const {
    // The sign is tested before the cast to an unsigned index. With two groups, 0 and 1 are valid,
    // while -1 and 2 give null.
    if (index < 0 || index >= static_cast<std::int64_t>(displayGroups.size())) return nullptr;
    return displayGroups[static_cast<std::size_t>(index)];
}

// Accounts are compared by value, so a copy of the account finds its placed entry; entries without
// an account are passed over.
std::shared_ptr<VizUserAccountViewModel> RenderingDataModel::dataForAccount(const VizUserAccount& account) const {
    for (const auto& group : displayGroups)
        for (const auto& placed : group->accounts)
            if (placed->account() && *placed->account() == account) return placed;
    return nullptr;
}

std::shared_ptr<VizUserAccountViewModel> RenderingDataModel::accountViewModelAt(const IndexPath& path) const {
    auto group = groupAt(path.section);
    if (!group || path.row < 0 || path.row >= static_cast<std::int64_t>(group->accounts.size())) return nullptr;
    return group->accounts[static_cast<std::size_t>(path.row)];
}

std::vector<std::shared_ptr<VizUserAccountViewModel>> RenderingDataModel::accountViewModelsAt(
    const std::vector<IndexPath>& paths) const {
    std::vector<std::shared_ptr<VizUserAccountViewModel>> result;
    // Paths that lead nowhere are dropped, so the result can be shorter than `paths` and must not
    // be matched to it by position.
    for (const auto& path : paths)
        if (auto placed = accountViewModelAt(path)) result.push_back(std::move(placed));
    return result;
}

// An empty result has two causes: the path is outside the lists, or the placed entry there carries
// no account.
std::optional<VizUserAccount> RenderingDataModel::accountAt(const IndexPath& path) const {
    auto placed = accountViewModelAt(path);
    if (!placed) return std::nullopt;
    return placed->account();
}

std::vector<VizUserAccount> RenderingDataModel::accountsAt(const std::vector<IndexPath>& paths) const {
    std::vector<VizUserAccount> result;
    for (const auto& placed : accountViewModelsAt(paths))
        if (placed->account()) result.push_back(*placed->account());
    return result;
}

std::vector<VizNamedSet<VizUserAccount>> RenderingDataModel::policyCategories() const {
    std::vector<VizUserAccount> collected;
    for (const auto& placed : flattened())
        if (placed->account()) collected.push_back(*placed->account());
    // An account gives one name for each of its personal-data categories, so it can be counted in
    // several groups.
    auto grouping = VizSet<VizUserAccount>(std::move(collected)).groupMulti([](const UserAccount& account) {
        std::vector<std::string> names;
        for (const auto& lens : account.personalDataCategories()) names.push_back(lens.rawValue());
        return names;
    });
    return grouping.sortedDesc();
}

std::vector<PolicyKey> RenderingDataModel::policyKeys() const {
    const auto categories = policyCategories();
    std::vector<PolicyKey> keys;
    // The index is fixed while the list is still in size order, because sorting by name then moves
    // the keys. Sizes Mail 5 and Bank 3 give (0, Mail), (1, Bank), which end as (1, Bank), (0,
    // Mail).
    for (std::size_t i = 0; i < categories.size(); ++i)
        keys.push_back({static_cast<std::int64_t>(i), categories[i].name()});
    std::sort(keys.begin(), keys.end(), [](const PolicyKey& a, const PolicyKey& b) { return a.name < b.name; });
    return keys;
}

std::vector<std::shared_ptr<VizUserAccountViewModel>> RenderingDataModel::flattened() const {
    std::vector<std::shared_ptr<VizUserAccountViewModel>> result;
    for (const auto& group : displayGroups) result.insert(result.end(), group->accounts.begin(), group->accounts.end());
    return result;
}

namespace {

// Compares the pointed-to values, since two models hold different objects for the same placed
// account.
bool containsEqual(const std::vector<std::shared_ptr<VizUserAccountViewModel>>& list,
                   const VizUserAccountViewModel& placed) {
    return std::any_of(list.begin(), list.end(), [&](const auto& other) { return *other == placed; });
}

}  // namespace

std::vector<std::shared_ptr<VizUserAccountViewModel>> RenderingDataModel::missingAccounts(
    const RenderingDataModel& other) const {
    // The other model is flattened once, before the loop, and then searched for each account here;
    // the cost grows with the product of both sizes.
    const auto others = other.flattened();
    std::vector<std::shared_ptr<VizUserAccountViewModel>> result;
    for (const auto& placed : flattened())
        if (!containsEqual(others, *placed)) result.push_back(placed);
    return result;
}

std::vector<std::shared_ptr<VizUserAccountViewModel>> RenderingDataModel::intersectedAccounts(
    const RenderingDataModel& other) const {
    const auto others = other.flattened();
    std::vector<std::shared_ptr<VizUserAccountViewModel>> result;
    // The entries returned are this model's objects, not their equals in the other one.
    for (const auto& placed : flattened())
        if (containsEqual(others, *placed)) result.push_back(placed);
    return result;
}

}  // namespace viz
