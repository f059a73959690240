#pragma once
// The domain category of a discovered account, derived from the service's
// classification code each time it is asked, so it follows every new code.

#include "Kestrova/Shared/Models/AccountDiscoveryModels.h"
#include "Kestrova/Shared/Models/CorvaneDomainCategory.h"

// `other` while the account has no classification code.
inline CorvaneDomainCategory accountType(const AccountModel& account) {
    return domainCategoryForClassification(account.classification());
}
