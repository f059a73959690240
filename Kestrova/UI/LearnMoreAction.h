#pragma once
// The three learn-more actions of an account: deleting the account, opting out or unsubscribing, and asking
// for the data to be purged.

#include <optional>
#include <string>

enum class LearnMoreAction : int { accountDeletion = 0, optOut = 1, purgeData = 2 };

// The case of a raw value; nothing for any other integer.
std::optional<LearnMoreAction> learnMoreActionFromRawValue(int rawValue);

// The action's localized title.
std::string getLocalizedStringValue(LearnMoreAction action);
