#pragma once
// The domain category of a discovered account, derived from the service's
// classification code each time it is asked, so it follows every new code.

#include <optional>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/CorvaneDomainCategory.h"

// Absent while the account has no classification code: such an account belongs to no category, not even
// `other`.
inline std::optional<CorvaneDomainCategory> accountType(const AccountModel& account) {
    if (!account.classification()) return std::nullopt;
    return domainCategoryForClassification(account.classification());
}
