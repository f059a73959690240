#pragma once
// The explanatory texts of the three learn-more actions of an account.

#include <optional>
#include <string>

#include "Kestrova/UI/LearnMoreAction.h"

struct AccountLearnMoreModels {
    // The action's localized explanation; empty without an action.
    std::string getLearnMoreContent(std::optional<LearnMoreAction> action) const;
};
