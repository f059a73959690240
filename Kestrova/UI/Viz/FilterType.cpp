/*
 * Gives each filter its text, image key, tint and account test by switching on its kind. The title
 * also decides equality between filters, so changing a text can change which filters count as the
 * same.
 */
#include "Kestrova/UI/Viz/FilterType.h"

#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"

std::string FilterType::title() const {
    switch (kind_) {
    // The payload is read without a check because the constructor is private and the `category`
    // factory always fills it. The `::` is needed since the member `title` hides the free
    // function.
    case Kind::category: return ::title(*category_);
    case Kind::personalData: return toString(*personalData_);
    case Kind::all: return "All";
    case Kind::new_: return "New";
    case Kind::breached: return "Breach";
    case Kind::favorite: return "Fave";
    }
    return {};
}

std::string FilterType::selectionTitle() const {
    switch (kind_) {
    case Kind::category: return "cat";
    case Kind::personalData: return "pd";
    case Kind::all: return "all";
    case Kind::new_: return "new";
    case Kind::breached: return "breach";
    case Kind::favorite: return "fav";
    }
    return {};
}

ui::Color FilterType::color() const {
    switch (kind_) {
    case Kind::category:
    case Kind::personalData: return ui::Color::rgb(0xFFFFFF);
    case Kind::all: return ui::Color::rgb(0x5FB7FF);
    case Kind::new_: return ui::Color::rgb(0x94D60A);
    case Kind::breached: return ui::Color::rgb(0xFF064D);
    case Kind::favorite: return ui::Color::rgb(0xFF8706);
    }
    return ui::Color::rgb(0xFFFFFF);
}

AccountPredicate FilterType::filterMethod() const {
    switch (kind_) {
    case Kind::category:
        // The lens is looked up once, when the predicate is built, and then compared with each
        // account's category.
        return [lens = domainLens(*category_)](const viz::VizUserAccount& account) {
            return account.domainCategory() == lens;
        };
    case Kind::personalData:
        return [field = *personalData_](const viz::VizUserAccount& account) { return filteringMethod(field)(account); };
    case Kind::all: return [](const viz::VizUserAccount&) { return true; };
    // Accepts newly breached accounts too, as this predicate looks at the new flag alone.
    case Kind::new_: return filteringMethod(CorvaneStatusCategory::new_);
    case Kind::breached: return [](const viz::VizUserAccount& account) { return account.hasBreach(); };
    case Kind::favorite: return [](const viz::VizUserAccount& account) { return account.favorite(); };
    }
    return [](const viz::VizUserAccount&) { return false; };
}

ui::Color FilterType::unselectedColor() { return ui::Color::rgb(0x45B3DC); }

// Neither `all` nor the personal-data filters are in this list.
std::vector<FilterType> FilterType::allFilters() {
    std::vector<FilterType> filters;
    for (auto category : allDomainCategories()) filters.push_back(FilterType::category(category));
    filters.push_back(new_());
    filters.push_back(breached());
    filters.push_back(favorite());
    return filters;
}

// Location and finances can stand for their kinds because `selectionTitle` and `color` ignore the
// payload.
std::vector<FilterType> FilterType::highlightFilters() {
    return {all(),
            new_(),
            personalData(CorvanePersonalDataFieldCategory::location),
            breached(),
            category(CorvaneDomainCategory::finances),
            favorite()};
}
