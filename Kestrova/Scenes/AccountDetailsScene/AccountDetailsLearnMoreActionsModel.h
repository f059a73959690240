#pragma once
// The three learn-more actions of an account page, in their declared order. No screen reads it yet.

#include <vector>

#include "Kestrova/UI/LearnMoreAction.h"

struct AccountDetailsLearnMoreActionsModel {
    std::vector<LearnMoreAction> learnMoreActionArray{LearnMoreAction::accountDeletion, LearnMoreAction::optOut,
                                                      LearnMoreAction::purgeData};
};
