#pragma once
// The filter that picks the highlighted group of the sphere and the account
// list (all, new, breached, favourites, one domain category, one personal-data
// field) with its account predicate, title, short image key and tint; and the
// filter selection that pairs a filter with the list's sort. Plain values.

#include <optional>
#include <string>
#include <vector>

#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Kestrova/UI/Viz/SortType.h"
#include "Platform/UI/Drawing/Color.h"

class FilterType {
public:
    enum class Kind { category, personalData, all, new_, breached, favorite };

    static FilterType category(CorvaneDomainCategory category) { return FilterType(Kind::category, category, {}); }
    static FilterType personalData(CorvanePersonalDataFieldCategory field) {
        return FilterType(Kind::personalData, {}, field);
    }
    static FilterType all() { return FilterType(Kind::all, {}, {}); }
    static FilterType new_() { return FilterType(Kind::new_, {}, {}); }
    static FilterType breached() { return FilterType(Kind::breached, {}, {}); }
    static FilterType favorite() { return FilterType(Kind::favorite, {}, {}); }

    Kind kind() const { return kind_; }
    // The payloads; absent for the other cases.
    std::optional<CorvaneDomainCategory> category() const { return category_; }
    std::optional<CorvanePersonalDataFieldCategory> personalData() const { return personalData_; }

    // Fixed English texts: a category's title, a field's raw value, "All" …
    std::string title() const;
    // The short key in image names; shared by every category filter ("cat")
    // and every personal-data filter ("pd").
    std::string selectionTitle() const;
    ui::Color color() const;
    bool isAll() const { return kind_ == Kind::all; }
    bool isAttributeFilter() const { return kind_ == Kind::new_ || kind_ == Kind::breached || kind_ == Kind::favorite; }
    AccountPredicate filterMethod() const;

    static ui::Color unselectedColor();
    // One category filter per domain category in display order, then new,
    // breached and favourite.
    static std::vector<FilterType> allFilters();
    // The filters whose colours the marker images are drawn in; the category and
    // personal-data entries stand for all filters of their kind.
    static std::vector<FilterType> highlightFilters();

    // By title.
    friend bool operator==(const FilterType& lhs, const FilterType& rhs) { return lhs.title() == rhs.title(); }

private:
    FilterType(Kind kind, std::optional<CorvaneDomainCategory> category,
               std::optional<CorvanePersonalDataFieldCategory> personalData)
        : kind_(kind), category_(category), personalData_(personalData) {}

    Kind kind_;
    std::optional<CorvaneDomainCategory> category_;
    std::optional<CorvanePersonalDataFieldCategory> personalData_;
};

class FilterSelection {
public:
    static FilterSelection any(FilterType type, SortType sort) { return FilterSelection(std::move(type), sort); }

    const FilterType& type() const { return type_; }
    SortType sort() const { return sort_; }

    friend bool operator==(const FilterSelection& lhs, const FilterSelection& rhs) {
        return lhs.type_ == rhs.type_ && lhs.sort_ == rhs.sort_;
    }

private:
    FilterSelection(FilterType type, SortType sort) : type_(std::move(type)), sort_(sort) {}

    FilterType type_;
    SortType sort_;
};
