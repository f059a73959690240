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

#include "Kestrova/Core/Export.h"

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
KESTROVA_APP_CORE_API const char* toString(CorvaneDomainCategory category);
// Exact, case-sensitive match of a raw value.
KESTROVA_APP_CORE_API std::optional<CorvaneDomainCategory> corvaneDomainCategoryFromString(std::string_view rawValue);

// Fixed English display texts, not localization keys.
KESTROVA_APP_CORE_API std::string title(CorvaneDomainCategory category);
KESTROVA_APP_CORE_API std::string shortTitle(CorvaneDomainCategory category);
// The name of the category's icon among the app's image assets.
KESTROVA_APP_CORE_API std::string markerImageName(CorvaneDomainCategory category);

// The display order: finances first, other last.
KESTROVA_APP_CORE_API const std::vector<CorvaneDomainCategory>& allDomainCategories();
// The data service's sixteen classification codes and names.
KESTROVA_APP_CORE_API const std::map<std::int64_t, CorvaneDomainCategory>& classificationToCat();
KESTROVA_APP_CORE_API const std::map<std::string, CorvaneDomainCategory>& nameToCat();

// An absent code counts as 304 ("Unknown"); an unknown code gives `other`.
KESTROVA_APP_CORE_API CorvaneDomainCategory domainCategoryForClassification(std::optional<std::int64_t> code);
// An absent name counts as "Other"; names match exactly, case included.
KESTROVA_APP_CORE_API CorvaneDomainCategory domainCategoryForName(const std::optional<std::string>& name);

// -1, 0 or +1 by position in `allDomainCategories()`.
KESTROVA_APP_CORE_API int compare(CorvaneDomainCategory lhs, CorvaneDomainCategory rhs);

template <>
struct KESTROVA_APP_CORE_API std::hash<CorvaneDomainCategory> {
    std::size_t operator()(CorvaneDomainCategory category) const noexcept {
        return std::hash<int>()(static_cast<int>(category));
    }
};
