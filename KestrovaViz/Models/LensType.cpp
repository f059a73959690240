#include "KestrovaViz/Models/LensType.h"

#include <functional>

#include "KestrovaViz/Extensions/StringExtensions.h"

namespace viz {

namespace {

const char* prefix(LensType::Kind kind) {
    switch (kind) {
    case LensType::Kind::domain: return "domain-";
    case LensType::Kind::personalData: return "personal-";
    case LensType::Kind::state: return "state-";
    case LensType::Kind::email: return "email-";
    }
    return "";
}

}  // namespace

LensType::LensType(Kind kind, DataCategoryRef category) : kind_(kind), category_(std::move(category)) {
    // A lens always carries a category; a missing one stands for "none", as it
    // does for the account record's domain and e-mail lenses.
    if (!category_) category_ = makeDataCategory(DefaultDataCategory::none);
}

std::string LensType::rawValue() const { return category_->rawValue(); }

std::string LensType::keyText() const { return canonicalText(prefix(kind_) + rawValue()); }

std::int64_t LensType::hashValue() const { return static_cast<std::int64_t>(std::hash<std::string>{}(keyText())); }

// Key texts are compared themselves rather than their hashes, so two different
// keys can never pass for equal through a hash collision.
bool operator==(const LensType& lhs, const LensType& rhs) {
    if (lhs.kind_ != rhs.kind_) return false;
    return lhs.keyText() == rhs.keyText();
}

}  // namespace viz
