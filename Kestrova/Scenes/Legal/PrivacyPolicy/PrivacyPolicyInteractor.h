#pragma once
// Downloads the full privacy policy for the sign-up privacy-policy page from the address in the account store's
// legal-document list. A document arrives only with status 200; a missing address, any other status or a failed
// download ends in the presenter's error. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/Legal/LegalWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class PrivacyPolicyPresentationLogic;

class PrivacyPolicyBusinessLogic {
public:
    virtual ~PrivacyPolicyBusinessLogic() = default;
    virtual void getPrivacyPolicy() = 0;
};

class PrivacyPolicyDataStore {
public:
    virtual ~PrivacyPolicyDataStore() = default;
};

class PrivacyPolicyInteractor final : public platform::Object,
                                      public PrivacyPolicyBusinessLogic,
                                      public PrivacyPolicyDataStore,
                                      public LegalWorkerDelegate {
public:
    std::shared_ptr<PrivacyPolicyPresentationLogic> presenter;
    std::shared_ptr<LegalWorker> worker = LegalWorker::create();

    void getPrivacyPolicy() override;
    void legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) override;
    void legalPoliciesError(const std::optional<platform::Error>& error) override;

protected:
    PrivacyPolicyInteractor() = default;
    friend class platform::Factory;
};
