/*
 * Maps integers to actions and actions to titles.
 */
#include "Kestrova/UI/LearnMoreAction.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

std::optional<LearnMoreAction> learnMoreActionFromRawValue(int rawValue) {
    // The bounds mirror the enum's values, so a case added there is refused here until the upper
    // one moves.
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<LearnMoreAction>(rawValue);
}

std::string getLocalizedStringValue(LearnMoreAction action) {
    switch (action) {
    case LearnMoreAction::optOut: return localizedString("QK_Account_Learn_Common_Question_1");
    case LearnMoreAction::purgeData: return localizedString("QK_Account_Learn_Common_Question_2");
    // Its title is the one returned after the switch.
    case LearnMoreAction::accountDeletion: break;
    }
    return localizedString("QK_Account_Learn_Common_Question_0");
}
