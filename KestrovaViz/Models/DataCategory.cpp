#include "KestrovaViz/Models/DataCategory.h"

#include "KestrovaViz/Extensions/StringExtensions.h"

namespace viz {

bool operator==(const DataCategory& lhs, const DataCategory& rhs) {
    return canonicalText(lhs.rawValue()) == canonicalText(rhs.rawValue());
}

const char* toString(DefaultDataCategory) { return "none"; }

std::optional<DefaultDataCategory> defaultDataCategoryFromString(const std::string& text) {
    // "none" is plain ASCII, so its canonical form is itself: an exact match
    // after normalising the argument is the canonical comparison.
    if (canonicalText(text) == "none") return DefaultDataCategory::none;
    return std::nullopt;
}

// Categories are immutable, so every record without a category of its own
// shares the one `none`: a sphere holds thousands of them.
DataCategoryRef makeDataCategory(DefaultDataCategory value) {
    static const DataCategoryRef none = EnumDataCategory<DefaultDataCategory>::make(DefaultDataCategory::none);
    if (value == DefaultDataCategory::none) return none;
    return EnumDataCategory<DefaultDataCategory>::make(value);
}

}  // namespace viz
