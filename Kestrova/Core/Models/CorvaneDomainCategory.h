#pragma once
// What kind of online account (brand) a discovered account is: the eight
// categories by which the sphere groups its markers, the account list sorts and
// sections, and one filter each picks. Made from the data service's
// classification code or name; the sphere's side of it is in Viz/CorvaneDomainCategory.h.
// Not a category of personal data: that is CorvanePersonalDataCategory.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


enum class CorvaneDomainCategory {
    lifestyle,
    professionalUtilities,
    finances,
    health,
    readingNews,
    shopping,
    social,
    other,
};

// The raw value ("professional_utilities" …), also the library's raw text.
const char* toString(CorvaneDomainCategory category);
// Exact, case-sensitive match of a raw value.
std::optional<CorvaneDomainCategory> corvaneDomainCategoryFromString(std::string_view rawValue);

// Fixed English display texts, not localization keys.
std::string title(CorvaneDomainCategory category);
std::string shortTitle(CorvaneDomainCategory category);
// The name of the category's icon among the app's image assets.
std::string markerImageName(CorvaneDomainCategory category);

// The display order: finances first, other last.
const std::vector<CorvaneDomainCategory>& allDomainCategories();
// The data service's sixteen classification codes and names.
const std::map<std::int64_t, CorvaneDomainCategory>& classificationToCat();
const std::map<std::string, CorvaneDomainCategory>& nameToCat();

// An absent code counts as 304 ("Unknown"); an unknown code gives `other`.
CorvaneDomainCategory domainCategoryForClassification(std::optional<std::int64_t> code);
// An absent name counts as "Other"; names match exactly, case included.
CorvaneDomainCategory domainCategoryForName(const std::optional<std::string>& name);

// -1, 0 or +1 by position in `allDomainCategories()`.
int compare(CorvaneDomainCategory lhs, CorvaneDomainCategory rhs);

template <>
struct std::hash<CorvaneDomainCategory> {
    std::size_t operator()(CorvaneDomainCategory category) const noexcept {
        return std::hash<int>()(static_cast<int>(category));
    }
};
