#pragma once
// How the library sees a classification value of the app (a domain category, a
// personal-data category, a status, a mailbox): only through its raw text. The
// app's own enumerations adapt to it; the library never knows their cases.

#include <memory>
#include <optional>
#include <string>

#include "KestrovaViz/Export.h"

namespace viz {

class KESTROVA_VIZ_API DataCategory {
public:
    virtual ~DataCategory() = default;
    // The category's identity everywhere in the library: grouping keys, lens
    // keys and equality.
    virtual std::string rawValue() const = 0;
};

// A state category also tells whether the account is breached or new.
class KESTROVA_VIZ_API StateDataCategory : public DataCategory {
public:
    virtual bool hasBreach() const = 0;
    virtual bool isNew() const = 0;
};

// Categories are immutable once made, so records share them instead of
// copying; a copied record still behaves as an independent value.
using DataCategoryRef = std::shared_ptr<const DataCategory>;
using StateDataCategoryRef = std::shared_ptr<const StateDataCategory>;

// Raw values compare as texts, case-sensitively, with canonically equivalent
// Unicode texts counted equal; the concrete category types play no part.
KESTROVA_VIZ_API bool operator==(const DataCategory& lhs, const DataCategory& rhs);

// Adapts an enumeration with a `toString` found by argument-dependent lookup,
// so the app's enumerations become categories without a class of their own.
template <typename Enum>
class EnumDataCategory final : public DataCategory {
public:
    explicit EnumDataCategory(Enum value) : value_(value) {}
    static DataCategoryRef make(Enum value) { return std::make_shared<const EnumDataCategory>(value); }
    std::string rawValue() const override { return std::string(toString(value_)); }
    Enum value() const { return value_; }

private:
    Enum value_;
};

// The library's stand-in for a missing domain or e-mail category.
enum class DefaultDataCategory { none };

KESTROVA_VIZ_API const char* toString(DefaultDataCategory value);
// Exactly "none" gives `none`; any other text gives no value.
KESTROVA_VIZ_API std::optional<DefaultDataCategory> defaultDataCategoryFromString(const std::string& text);
KESTROVA_VIZ_API DataCategoryRef makeDataCategory(DefaultDataCategory value);

}  // namespace viz
