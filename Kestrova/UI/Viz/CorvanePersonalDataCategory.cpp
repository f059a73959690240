/*
 * Ties two enums, personal-data categories and personal-data fields, to raw strings, marker image
 * names, sphere-library categories and account filters. Printing, parsing and image names all go
 * through two string arrays indexed by enum value. A category filter compares the wrapped
 * categories carried by an account's items, whereas a field filter mostly looks for fixed phrases
 * among the items' field texts.
 */
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"

#include <algorithm>
#include <array>

#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Text/Text.h"

namespace {

// The order must follow the enum's values, since a string's index is cast to the enum and back. An
// enum case without a string here would make toString read past the end.
constexpr std::array<const char*, 10> personalDataRawValues{
    "Financial", "Account Access", "Medical",     "Device",  "Online Activity",
    "Social",    "Lifestyle",      "Personal ID", "Contact", "Other"};

// Indexed by the field enum's value, under the same rule of order as the array above.
constexpr std::array<const char*, 5> fieldRawValues{"ssn", "location", "creditCard", "sharingYourData", "any"};

}  // namespace

const char* toString(CorvanePersonalDataCategory category) {
    return personalDataRawValues[static_cast<std::size_t>(category)];
}

// The match is exact, case included: "Medical" gives the value 2, "medical" gives nothing.
std::optional<CorvanePersonalDataCategory> corvanePersonalDataCategoryFromString(std::string_view rawValue) {
    for (std::size_t index = 0; index < personalDataRawValues.size(); ++index) {
        if (rawValue == personalDataRawValues[index]) return static_cast<CorvanePersonalDataCategory>(index);
    }
    return std::nullopt;
}

// Only the case changes, so spaces stay: "Account Access" gives "account access-information".
std::string markerImageName(CorvanePersonalDataCategory category) {
    return platform::text::lowercased(toString(category)) + "-information";
}

const std::vector<CorvanePersonalDataCategory>& allPersonalDataCategories() {
    // Built on the first call by counting through the strings, so the list has the array's order
    // and length.
    static const auto all = [] {
        std::vector<CorvanePersonalDataCategory> result;
        for (std::size_t index = 0; index < personalDataRawValues.size(); ++index) {
            result.push_back(static_cast<CorvanePersonalDataCategory>(index));
        }
        return result;
    }();
    return all;
}

AccountPredicate filteringMethod(CorvanePersonalDataCategory category) {
    // The category is captured by value, so the predicate can outlive this call.
    return [category](const viz::VizUserAccount& account) {
        const auto wanted = makeDataCategory(category);
        for (const auto& item : account.personalDataItems()) {
            const auto& carried = item.category().category();
            // An item may carry no category; skipping it here keeps the dereference below valid.
            if (!carried) continue;
            // Items can carry categories of other kinds. Checking the type first means that one of
            // another kind never matches, whatever its value.
            if (dynamic_cast<const viz::EnumDataCategory<CorvanePersonalDataCategory>*>(carried.get()) == nullptr) {
                continue;
            }
            if (*carried == *wanted) return true;
        }
        return false;
    };
}

viz::DataCategoryRef makeDataCategory(CorvanePersonalDataCategory category) {
    return viz::EnumDataCategory<CorvanePersonalDataCategory>::make(category);
}

const char* toString(CorvanePersonalDataFieldCategory category) {
    return fieldRawValues[static_cast<std::size_t>(category)];
}

std::optional<CorvanePersonalDataFieldCategory> corvanePersonalDataFieldCategoryFromString(std::string_view rawValue) {
    for (std::size_t index = 0; index < fieldRawValues.size(); ++index) {
        if (rawValue == fieldRawValues[index]) return static_cast<CorvanePersonalDataFieldCategory>(index);
    }
    return std::nullopt;
}

// The raw string's inner capitals are lost as well: "creditCard" gives "creditcard-pdfield".
std::string markerImageName(CorvanePersonalDataFieldCategory category) {
    return platform::text::lowercased(toString(category)) + "-pdfield";
}

const std::vector<CorvanePersonalDataFieldCategory>& allPersonalDataFieldCategories() {
    // The case any is left out, although the parser accepts its string and filteringMethod handles
    // it.
    static const std::vector<CorvanePersonalDataFieldCategory> all{
        CorvanePersonalDataFieldCategory::ssn, CorvanePersonalDataFieldCategory::location,
        CorvanePersonalDataFieldCategory::creditCard, CorvanePersonalDataFieldCategory::sharingYourData};
    return all;
}

// The phrases must stay in lower case, because filteringMethod lower-cases an account's field
// before comparing it with them.
std::vector<std::string> matchingFields(CorvanePersonalDataFieldCategory category) {
    switch (category) {
    case CorvanePersonalDataFieldCategory::ssn: return {"social security number"};
    case CorvanePersonalDataFieldCategory::location:
        return {"location", "location data", "your geolocation", "physical location of your device"};
    case CorvanePersonalDataFieldCategory::creditCard:
        return {"credit card information", "credit card numbers", "credit card number"};
    case CorvanePersonalDataFieldCategory::sharingYourData:
    // No phrases decide these two: filteringMethod returns their predicates before it asks for
    // this list.
    case CorvanePersonalDataFieldCategory::any: return {};
    }
    return {};
}

AccountPredicate filteringMethod(CorvanePersonalDataFieldCategory category) {
    switch (category) {
    case CorvanePersonalDataFieldCategory::sharingYourData:
        return [](const viz::VizUserAccount& account) { return hasSharedPersonalData(account); };
    case CorvanePersonalDataFieldCategory::any: return [](const viz::VizUserAccount&) { return true; };
    case CorvanePersonalDataFieldCategory::ssn:
    case CorvanePersonalDataFieldCategory::location:
    case CorvanePersonalDataFieldCategory::creditCard: break;
    }
    // The phrase list is made once and owned by the predicate, so it is not rebuilt for each
    // account.
    return [phrases = matchingFields(category)](const viz::VizUserAccount& account) {
        for (const auto& item : account.personalDataItems()) {
            for (const auto& field : item.fields) {
                // The whole field must equal a phrase: "Location Data" matches, "location history"
                // does not. One matching field in one item is enough.
                if (std::find(phrases.begin(), phrases.end(), platform::text::lowercased(field)) != phrases.end()) {
                    return true;
                }
            }
        }
        return false;
    };
}

viz::DataCategoryRef makeDataCategory(CorvanePersonalDataFieldCategory category) {
    return viz::EnumDataCategory<CorvanePersonalDataFieldCategory>::make(category);
}
