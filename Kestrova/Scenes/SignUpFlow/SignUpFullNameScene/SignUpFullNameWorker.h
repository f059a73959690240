#pragma once
// Fetches the legal-document list at the start of sign-up, so the user-name step can link the current terms.
// Any answer of the data service counts as success (a list it cannot read is only left out of the account
// store); the service's error, which may be absent, is failure. Main thread only.

#include <functional>
#include <optional>

#include "Platform/Core/Error.h"

class SignUpFullNameWorker {
public:
    using Completion = std::function<void(bool, std::optional<platform::Error>)>;
    virtual ~SignUpFullNameWorker() = default;
    virtual void getTermsAndConditionsVersion(Completion closure);
};
