/*
 * Maps the four account states to texts and back, splits them into a breach flag and a new flag,
 * and builds a state from those two flags. The predicates read the flags of an account's own state
 * category, never its text, and test them against the chosen state.
 */
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"

#include <array>

namespace {
// Indexed by the enum's value, so the order must follow the enum's declaration; "breach" at index
// 3 reads back as `newBreach`.
constexpr std::array<const char*, 4> rawValues{"safe", "new", "past breach", "breach"};
}

const char* toString(CorvaneStatusCategory state) { return rawValues[static_cast<std::size_t>(state)]; }

std::optional<CorvaneStatusCategory> corvaneStatusCategoryFromString(std::string_view rawValue) {
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValue == rawValues[index]) return static_cast<CorvaneStatusCategory>(index);
    }
    return std::nullopt;
}

bool hasBreach(CorvaneStatusCategory state) {
    return state == CorvaneStatusCategory::oldBreach || state == CorvaneStatusCategory::newBreach;
}

bool isNew(CorvaneStatusCategory state) {
    return state == CorvaneStatusCategory::new_ || state == CorvaneStatusCategory::newBreach;
}

const std::vector<CorvaneStatusCategory>& allStatusValues() {
    // Not in enum order, so a position in this list is no index into `rawValues`.
    static const std::vector<CorvaneStatusCategory> all{CorvaneStatusCategory::new_, CorvaneStatusCategory::newBreach,
                                                        CorvaneStatusCategory::oldBreach, CorvaneStatusCategory::safe};
    return all;
}

CorvaneStatusCategory stateWithBreach(bool breach, bool isNew) {
    if (breach) return isNew ? CorvaneStatusCategory::newBreach : CorvaneStatusCategory::oldBreach;
    return isNew ? CorvaneStatusCategory::new_ : CorvaneStatusCategory::safe;
}

std::shared_ptr<ui::Image> markerImage(CorvaneStatusCategory) { return ui::Image::named("fullCircle"); }

AccountPredicate filteringMethod(CorvaneStatusCategory state) {
    return [state](const viz::VizUserAccount& account) {
        const auto& category = account.state();
        // An account without a state category counts as neither breached nor new, so only `safe`
        // accepts it.
        const bool breach = category && category->hasBreach();
        const bool fresh = category && category->isNew();
        switch (state) {
        case CorvaneStatusCategory::safe: return !breach;
        // Ignores the breach flag: an account with both flags set passes `new_` as well as
        // `newBreach`.
        case CorvaneStatusCategory::new_: return fresh;
        case CorvaneStatusCategory::oldBreach: return breach && !fresh;
        case CorvaneStatusCategory::newBreach: return breach && fresh;
        }
        return false;
    };
}
