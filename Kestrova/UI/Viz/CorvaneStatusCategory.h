#pragma once
// An account's state on the sphere (safe, new, past breach, new breach) as the
// library's state category, through which it reads the breach and new flags.
// Not the account's risk status of the service records: the footprint screen
// derives this from the breach and new flags alone.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "KestrovaViz/Models/DataCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Platform/UI/Drawing/Image.h"

enum class CorvaneStatusCategory {
    safe,
    new_,
    oldBreach,
    newBreach,
};

// "safe", "new", "past breach", "breach".
const char* toString(CorvaneStatusCategory state);
std::optional<CorvaneStatusCategory> corvaneStatusCategoryFromString(std::string_view rawValue);
bool hasBreach(CorvaneStatusCategory state);
bool isNew(CorvaneStatusCategory state);
// new, newBreach, oldBreach, safe.
const std::vector<CorvaneStatusCategory>& allStatusValues();
inline constexpr int stateCount = 4;
CorvaneStatusCategory stateWithBreach(bool breach, bool isNew);
// The "fullCircle" asset, the same for every state; null without the asset.
std::shared_ptr<ui::Image> markerImage(CorvaneStatusCategory state);
// Reads the account's state through its two flags only, so the predicates of
// `safe` and `new` overlap for a new account without a breach.
AccountPredicate filteringMethod(CorvaneStatusCategory state);

// The state as the library sees it; `value()` gives the app's case back.
class CorvaneStatusDataCategory final : public viz::StateDataCategory {
public:
    explicit CorvaneStatusDataCategory(CorvaneStatusCategory value) : value_(value) {}
    static viz::StateDataCategoryRef make(CorvaneStatusCategory value) {
        return std::make_shared<const CorvaneStatusDataCategory>(value);
    }

    std::string rawValue() const override { return toString(value_); }
    bool hasBreach() const override { return ::hasBreach(value_); }
    bool isNew() const override { return ::isNew(value_); }
    CorvaneStatusCategory value() const { return value_; }

private:
    CorvaneStatusCategory value_;
};

template <>
struct std::hash<CorvaneStatusCategory> {
    std::size_t operator()(CorvaneStatusCategory state) const noexcept {
        return std::hash<int>()(static_cast<int>(state));
    }
};
