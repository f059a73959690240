#pragma once
// Value lists of accounts: `VizSet` (one list), `VizNamedSet` (a list with a
// name, one group on the sphere) and `VizNamedSetCollection` (a grouping).
// Membership is the element's equality (for accounts, the same `objectId`).
//
// Grouping delivers its named sets in the order in which their names first
// occur among the items; sorting by size is stable. Callers rely only on the
// order by size.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "KestrovaViz/Models/VizUserAccount.h"

namespace viz {

template <typename T>
class VizNamedSetCollection;

template <typename T>
class VizSet {
public:
    using KeyFunction = std::function<std::string(const UserAccount&)>;
    using MultiKeyFunction = std::function<std::vector<std::string>(const UserAccount&)>;

    VizSet() = default;
    explicit VizSet(std::vector<T> items) : items(std::move(items)) {}

    std::int64_t count() const { return static_cast<std::int64_t>(items.size()); }
    bool isEmpty() const { return items.empty(); }
    bool contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    // Unconditional, even when an equal item is already there.
    void append(T item) { items.push_back(std::move(item)); }
    // This set unchanged when it already holds an equal item.
    VizSet appending(const T& item) const {
        if (contains(item)) return *this;
        VizSet result = *this;
        result.items.push_back(item);
        return result;
    }
    std::optional<std::int64_t> indexFor(const T& item) const {
        auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) return std::nullopt;
        return static_cast<std::int64_t>(found - items.begin());
    }
    std::optional<T> elementAt(std::int64_t index) const {
        if (index < 0 || index >= count()) return std::nullopt;
        return items[static_cast<std::size_t>(index)];
    }

    VizNamedSetCollection<T> group(const KeyFunction& key) const;
    VizNamedSetCollection<T> groupMulti(const MultiKeyFunction& keys) const;

    std::vector<T> items;
};

template <typename T>
class VizNamedSet {
public:
    // A one-item set named by the raw text of the item's domain lens.
    explicit VizNamedSet(const T& item) : set(std::vector<T>{item}), name_(item.domainCategory().rawValue()) {}
    VizNamedSet(VizSet<T> set, std::string name) : set(std::move(set)), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::int64_t count() const { return set.count(); }
    bool isEmpty() const { return set.isEmpty(); }
    bool contains(const T& item) const { return set.contains(item); }
    void append(T item) { set.append(std::move(item)); }
    VizNamedSet appending(const T& item) const { return VizNamedSet(set.appending(item), name_); }
    std::optional<std::int64_t> indexFor(const T& item) const { return set.indexFor(item); }
    std::optional<T> elementAt(std::int64_t index) const { return set.elementAt(index); }

    VizSet<T> set;

private:
    std::string name_;
};

template <typename T>
class VizNamedSetCollection {
public:
    VizNamedSetCollection() = default;
    explicit VizNamedSetCollection(std::vector<VizNamedSet<T>> sets) : sets(std::move(sets)) {}

    std::int64_t count() const { return static_cast<std::int64_t>(sets.size()); }
    bool isEmpty() const { return sets.empty(); }
    // An item held by two sets counts twice.
    std::int64_t totalCount() const {
        std::int64_t total = 0;
        for (const auto& named : sets) total += named.count();
        return total;
    }
    std::vector<VizNamedSet<T>> sortedDesc() const {
        auto sorted = sets;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const VizNamedSet<T>& a, const VizNamedSet<T>& b) { return a.count() > b.count(); });
        return sorted;
    }
    std::vector<VizNamedSet<T>> sortedAsc() const {
        auto sorted = sets;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const VizNamedSet<T>& a, const VizNamedSet<T>& b) { return a.count() < b.count(); });
        return sorted;
    }
    std::optional<VizNamedSet<T>> setWithName(const std::string& name) const {
        if (auto found = find(name)) return *found;
        return std::nullopt;
    }
    // Only the names are compared, not the items.
    bool contains(const VizNamedSet<T>& named) const { return find(named.name()) != nullptr; }
    // Files the item under the raw text of its domain lens, whatever key built
    // the collection: into every set of that name, or into a new set at the end.
    void append(const T& item) {
        const std::string key = item.domainCategory().rawValue();
        if (!find(key)) {
            sets.emplace_back(item);
            return;
        }
        for (auto& named : sets)
            if (named.name() == key) named = named.appending(item);
    }

    std::vector<VizNamedSet<T>> sets;

private:
    const VizNamedSet<T>* find(const std::string& name) const {
        for (const auto& named : sets)
            if (named.name() == name) return &named;
        return nullptr;
    }
};

namespace detail {

// Named sets in order of first appearance of their names. Names and members
// are found through their hashes, so grouping stays linear in the number of
// items; the result is the same as appending item by item with `appending`.
template <typename T>
class GroupBuilder {
public:
    void add(const std::string& name, const T& item) {
        const std::size_t hash = std::hash<T>{}(item);
        auto found = positions_.find(name);
        if (found == positions_.end()) {
            positions_.emplace(name, sets_.size());
            sets_.emplace_back(VizSet<T>(std::vector<T>{item}), name);
            members_.emplace_back().emplace(hash, 0);
            return;
        }
        auto& named = sets_[found->second];
        auto& members = members_[found->second];
        auto [first, last] = members.equal_range(hash);
        for (auto candidate = first; candidate != last; ++candidate)
            if (named.set.items[candidate->second] == item) return;
        members.emplace(hash, named.set.items.size());
        named.append(item);
    }
    VizNamedSetCollection<T> finish() { return VizNamedSetCollection<T>(std::move(sets_)); }

private:
    std::unordered_map<std::string, std::size_t> positions_;
    std::vector<VizNamedSet<T>> sets_;
    // Per set: item hash to the item's position in the set.
    std::vector<std::unordered_multimap<std::size_t, std::size_t>> members_;
};

}  // namespace detail

template <typename T>
VizNamedSetCollection<T> VizSet<T>::group(const KeyFunction& key) const {
    detail::GroupBuilder<T> builder;
    for (const auto& item : items) builder.add(key(item), item);
    return builder.finish();
}

template <typename T>
VizNamedSetCollection<T> VizSet<T>::groupMulti(const MultiKeyFunction& keys) const {
    detail::GroupBuilder<T> builder;
    for (const auto& item : items)
        for (const auto& name : keys(item)) builder.add(name, item);
    return builder.finish();
}

}  // namespace viz
