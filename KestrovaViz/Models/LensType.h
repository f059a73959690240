#pragma once
// One way of looking at an account (its domain category, a personal-data
// category, its state or its mailbox) carrying the app's category value. Two
// lenses are equal when their key texts (kind prefix plus raw value) are equal,
// whatever the concrete type of the categories they carry.

#include <cstddef>
#include <cstdint>
#include <string>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/DataCategory.h"

namespace viz {

class KESTROVA_VIZ_API LensType {
public:
    enum class Kind { domain, personalData, state, email };

    static LensType domain(DataCategoryRef category) { return LensType(Kind::domain, std::move(category)); }
    static LensType personalData(DataCategoryRef category) { return LensType(Kind::personalData, std::move(category)); }
    static LensType state(DataCategoryRef category) { return LensType(Kind::state, std::move(category)); }
    static LensType email(DataCategoryRef category) { return LensType(Kind::email, std::move(category)); }

    Kind kind() const { return kind_; }
    const DataCategoryRef& category() const { return category_; }
    std::string rawValue() const;
    // The kind's prefix ("domain-", "personal-", "state-", "email-") followed by
    // the raw value, in Unicode normalisation form C so that canonically
    // equivalent raw values give one key.
    std::string keyText() const;
    std::int64_t hashValue() const;

    friend KESTROVA_VIZ_API bool operator==(const LensType& lhs, const LensType& rhs);

private:
    LensType(Kind kind, DataCategoryRef category);

    Kind kind_;
    DataCategoryRef category_;
};

}  // namespace viz

template <>
struct KESTROVA_VIZ_API std::hash<viz::LensType> {
    std::size_t operator()(const viz::LensType& lens) const noexcept {
        return static_cast<std::size_t>(lens.hashValue());
    }
};
