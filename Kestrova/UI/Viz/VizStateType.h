#pragma once
// What the sphere and the account list highlight: nothing, the group of a
// filter selection (as paths into the render-ready model), or that group with
// one selected account. A plain value; it does not check that the selected path
// is one of the group's paths (the state model only builds such states).

#include <algorithm>
#include <optional>
#include <vector>

#include "KestrovaViz/Models/IndexPath.h"
#include "Kestrova/UI/Viz/FilterType.h"

template <typename Path>
class VizStateType {
public:
    enum class Kind { selectGroup, selectGroupAndAccount, none };

    static VizStateType selectGroup(FilterSelection filter, std::vector<Path> paths) {
        return VizStateType(Kind::selectGroup, std::move(filter), std::move(paths), std::nullopt);
    }
    static VizStateType selectGroupAndAccount(FilterSelection filter, std::vector<Path> paths, Path selected) {
        return VizStateType(Kind::selectGroupAndAccount, std::move(filter), std::move(paths), std::move(selected));
    }
    static VizStateType none() { return VizStateType(Kind::none, noneSelection(), {}, std::nullopt); }
    static VizStateType stateFor(FilterSelection filter, std::vector<Path> paths) {
        return selectGroup(std::move(filter), std::move(paths));
    }

    Kind kind() const { return kind_; }
    const std::vector<Path>& paths() const { return paths_; }
    std::size_t count() const { return paths_.size(); }
    // `none` reports the all filter with A to Z, yet `isAll` is false for it.
    const FilterSelection& filterSelection() const { return filter_; }
    bool isGroup() const { return kind_ != Kind::none; }
    bool isAll() const { return isGroup() && filter_.type().isAll(); }
    bool isNone() const { return kind_ == Kind::none; }
    bool hasSelectedAccount() const { return kind_ == Kind::selectGroupAndAccount; }
    const std::optional<Path>& selectedAccount() const { return selected_; }

    // An all state contains every path, also paths not in its list.
    bool contains(const Path& path) const {
        if (isAll()) return true;
        return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
    }
    bool isSelectedAccount(const Path& path) const { return selected_ && *selected_ == path; }
    bool hasSameSelectedAccount(const VizStateType& other) const {
        return filter_ == other.filter_ && selected_ && other.selected_ && *selected_ == *other.selected_;
    }
    // No selection counts as a value of its own: a path against none differs.
    bool hasSameFilterDifferentAccount(const VizStateType& other) const {
        return filter_ == other.filter_ && selected_ != other.selected_;
    }
    bool hasDifferentFilter(const VizStateType& other) const { return !(filter_ == other.filter_); }

    // Filters play no part: the same case with the same paths (and selection) is equal.
    friend bool operator==(const VizStateType& lhs, const VizStateType& rhs) {
        if (lhs.kind_ != rhs.kind_) return false;
        if (lhs.kind_ == Kind::none) return true;
        return lhs.paths_ == rhs.paths_ && lhs.selected_ == rhs.selected_;
    }

private:
    static FilterSelection noneSelection() { return FilterSelection::any(FilterType::all(), SortType::az); }

    VizStateType(Kind kind, FilterSelection filter, std::vector<Path> paths, std::optional<Path> selected)
        : kind_(kind), filter_(std::move(filter)), paths_(std::move(paths)), selected_(std::move(selected)) {}

    Kind kind_;
    FilterSelection filter_;
    std::vector<Path> paths_;
    std::optional<Path> selected_;
};

using VizState = VizStateType<viz::IndexPath>;
