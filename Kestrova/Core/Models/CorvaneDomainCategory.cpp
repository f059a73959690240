/*
 * Maps the service's classification codes and names onto eight app categories, and gives each
 * category its texts, image name and sort rank. Two constant tables hold the data: one row of
 * texts per category, and sixteen classifications from which both lookup maps are built on first
 * use. Lookups by code or name fall back to the category other, whereas parsing a raw value
 * reports an unknown text as nothing. The list of all categories also sets the order that compare
 * follows.
 */
#include "Kestrova/Core/Models/CorvaneDomainCategory.h"

#include <array>

namespace {

struct DomainCategoryTexts {
    CorvaneDomainCategory category;
    const char* rawValue;
    const char* title;
    const char* shortTitle;
    const char* markerImageName;
};

// In declaration order, so a case's index finds its row.
constexpr std::array<DomainCategoryTexts, 8> texts{{
    {CorvaneDomainCategory::lifestyle, "lifestyle", "Lifestyle", "lifestyle", "0522-lifestyle"},
    {CorvaneDomainCategory::professionalUtilities, "professional_utilities", "Tools & Utilities", "professional",
     "0522-tools"},
    {CorvaneDomainCategory::finances, "finances", "Financial", "financial", "0522-financial"},
    {CorvaneDomainCategory::health, "health", "Health & Fitness", "health", "0522-health"},
    {CorvaneDomainCategory::readingNews, "reading_news", "Reading & News", "reading", "0522-newspaper"},
    {CorvaneDomainCategory::shopping, "shopping", "Shopping", "shopping", "0522-shopping"},
    {CorvaneDomainCategory::social, "social", "Social", "social", "0522-social"},
    {CorvaneDomainCategory::other, "other", "Other", "other", "0522-other"},
}};

// The index is not checked. A new enum case needs its row at the same position in the table, or
// the lookup returns another category's texts or reads past the end.
const DomainCategoryTexts& row(CorvaneDomainCategory category) { return texts[static_cast<std::size_t>(category)]; }

struct Classification {
    std::int64_t code;
    const char* name;
    CorvaneDomainCategory category;
};

// Several classifications may share a category, as 301 and 309 both give finances, but codes and
// names must each stay unique: the maps are filled with emplace, which keeps the first row and
// silently drops a later duplicate.
constexpr std::array<Classification, 16> classifications{{
    {301, "Financial", CorvaneDomainCategory::finances},
    {302, "Personal", CorvaneDomainCategory::other},
    {303, "Not An Account", CorvaneDomainCategory::other},
    {304, "Unknown", CorvaneDomainCategory::other},
    {305, "Travel & Transportation", CorvaneDomainCategory::lifestyle},
    {306, "Other", CorvaneDomainCategory::other},
    {307, "Shopping", CorvaneDomainCategory::shopping},
    {308, "Internet", CorvaneDomainCategory::professionalUtilities},
    {309, "Finances & Utilities", CorvaneDomainCategory::finances},
    {310, "Entertainment", CorvaneDomainCategory::lifestyle},
    {311, "Health & Fitness", CorvaneDomainCategory::health},
    {312, "Social", CorvaneDomainCategory::social},
    {313, "Professional & Education", CorvaneDomainCategory::professionalUtilities},
    {314, "Activities & Recreation", CorvaneDomainCategory::lifestyle},
    {315, "Reading & News", CorvaneDomainCategory::readingNews},
    {316, "Food & Dining", CorvaneDomainCategory::lifestyle},
}};

}  // namespace

const char* toString(CorvaneDomainCategory category) { return row(category).rawValue; }

// Matches the raw value exactly, case included: "reading_news" gives readingNews, while the title
// "Reading & News" gives nothing.
std::optional<CorvaneDomainCategory> corvaneDomainCategoryFromString(std::string_view rawValue) {
    for (const auto& entry : texts) {
        if (rawValue == entry.rawValue) return entry.category;
    }
    return std::nullopt;
}

std::string title(CorvaneDomainCategory category) { return row(category).title; }
std::string shortTitle(CorvaneDomainCategory category) { return row(category).shortTitle; }
std::string markerImageName(CorvaneDomainCategory category) { return row(category).markerImageName; }

// The order here is the ranking used by compare and differs from the row order of the texts table,
// so moving an entry changes sorting. A new category has to be added here as well.
const std::vector<CorvaneDomainCategory>& allDomainCategories() {
    static const std::vector<CorvaneDomainCategory> all{CorvaneDomainCategory::finances,
                                                        CorvaneDomainCategory::shopping,
                                                        CorvaneDomainCategory::lifestyle,
                                                        CorvaneDomainCategory::health,
                                                        CorvaneDomainCategory::social,
                                                        CorvaneDomainCategory::readingNews,
                                                        CorvaneDomainCategory::professionalUtilities,
                                                        CorvaneDomainCategory::other};
    return all;
}

const std::map<std::int64_t, CorvaneDomainCategory>& classificationToCat() {
    static const auto map = [] {
        std::map<std::int64_t, CorvaneDomainCategory> result;
        for (const auto& entry : classifications) result.emplace(entry.code, entry.category);
        return result;
    }();
    return map;
}

const std::map<std::string, CorvaneDomainCategory>& nameToCat() {
    static const auto map = [] {
        std::map<std::string, CorvaneDomainCategory> result;
        for (const auto& entry : classifications) result.emplace(entry.name, entry.category);
        return result;
    }();
    return map;
}

// A missing code is looked up as 304, whose row gives other; a code outside the table, such as
// 999, ends at other too through the fallback.
CorvaneDomainCategory domainCategoryForClassification(std::optional<std::int64_t> code) {
    const auto& map = classificationToCat();
    auto found = map.find(code.value_or(304));
    return found == map.end() ? CorvaneDomainCategory::other : found->second;
}

// Expects a classification name, not a category title, in its exact spelling: "Internet" gives
// professionalUtilities, but "Tools & Utilities" is in no classification row and gives other.
CorvaneDomainCategory domainCategoryForName(const std::optional<std::string>& name) {
    const auto& map = nameToCat();
    auto found = map.find(name.value_or("Other"));
    return found == map.end() ? CorvaneDomainCategory::other : found->second;
}

// Whichever category the ranked list reaches first sorts lower. For shopping against health,
// finances matches neither, then shopping equals lhs and the result is -1; with the arguments
// swapped it is 1.
int compare(CorvaneDomainCategory lhs, CorvaneDomainCategory rhs) {
    if (lhs == rhs) return 0;
    for (auto category : allDomainCategories()) {
        if (category == lhs) return -1;
        if (category == rhs) return 1;
    }
    // Reached only when neither category is in the list; two such different categories would
    // compare as equal.
    return 0;
}
