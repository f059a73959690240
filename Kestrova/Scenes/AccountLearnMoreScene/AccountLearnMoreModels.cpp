/*
 * Picks the localized explanation of a learn-more action by its key, and gives an empty string
 * when no action is set.
 */
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreModels.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

std::string AccountLearnMoreModels::getLearnMoreContent(std::optional<LearnMoreAction> action) const {
    if (!action) return {};
    switch (*action) {
    case LearnMoreAction::optOut: return localizedString("QK_Optout/Unsubscribe", "Account Category Details");
    case LearnMoreAction::purgeData: return localizedString("QK_Requesttopurgedata", "Account Category Details");
    // Account deletion leaves the switch for the return below, which also gives the function a
    // value on every path.
    case LearnMoreAction::accountDeletion: break;
    }
    return localizedString("QK_Accountdeletion", "Account Category Details");
}
