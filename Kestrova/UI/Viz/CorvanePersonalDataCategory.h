#pragma once
// The personal data an account holds about the user, in two vocabularies: the
// ten categories the data service reports for an account (carried into the
// sphere library as personal-data lenses), and the personal-data fields the
// footprint screen filters by, each with its account predicate. Not a domain
// category: that is CorvaneDomainCategory.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KestrovaViz/Models/DataCategory.h"
#include "KestrovaViz/Models/VizUserAccount.h"

using AccountPredicate = std::function<bool(const viz::VizUserAccount&)>;

enum class CorvanePersonalDataCategory {
    financial,
    accountAccess,
    medical,
    device,
    online,
    social,
    lifestyle,
    personal,
    contact,
    other,
};

// The service's category name ("Account Access" …), also the library's raw text.
const char* toString(CorvanePersonalDataCategory category);
// Exact, case-sensitive match; the service's names go through this too.
std::optional<CorvanePersonalDataCategory> corvanePersonalDataCategoryFromString(std::string_view rawValue);
// The raw value in lower case, spaces kept, then "-information".
std::string markerImageName(CorvanePersonalDataCategory category);
// All ten, in declaration order.
const std::vector<CorvanePersonalDataCategory>& allPersonalDataCategories();
// True when one of the account's personal-data items carries this category,
// whatever kind of lens carries it; shared flags and fields play no part.
AccountPredicate filteringMethod(CorvanePersonalDataCategory category);
viz::DataCategoryRef makeDataCategory(CorvanePersonalDataCategory category);

enum class CorvanePersonalDataFieldCategory {
    ssn,
    location,
    creditCard,
    sharingYourData,
    any,
};

const char* toString(CorvanePersonalDataFieldCategory category);
std::optional<CorvanePersonalDataFieldCategory> corvanePersonalDataFieldCategoryFromString(std::string_view rawValue);
// The raw value in lower case, then "-pdfield".
std::string markerImageName(CorvanePersonalDataFieldCategory category);
// The four filterable fields; `any` is not among them.
const std::vector<CorvanePersonalDataFieldCategory>& allPersonalDataFieldCategories();
// The lower-case field names that count as this field; none for
// `sharingYourData` and `any`.
std::vector<std::string> matchingFields(CorvanePersonalDataFieldCategory category);
// A field matches when its lower-cased name equals one of `matchingFields`
// whole; `sharingYourData` asks whether any item is shared; `any` accepts all.
AccountPredicate filteringMethod(CorvanePersonalDataFieldCategory category);
viz::DataCategoryRef makeDataCategory(CorvanePersonalDataFieldCategory category);

template <>
struct std::hash<CorvanePersonalDataCategory> {
    std::size_t operator()(CorvanePersonalDataCategory category) const noexcept {
        return std::hash<int>()(static_cast<int>(category));
    }
};

template <>
struct std::hash<CorvanePersonalDataFieldCategory> {
    std::size_t operator()(CorvanePersonalDataFieldCategory category) const noexcept {
        return std::hash<int>()(static_cast<int>(category));
    }
};
