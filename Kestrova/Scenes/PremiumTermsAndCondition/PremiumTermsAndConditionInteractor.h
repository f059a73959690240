#pragma once
// The premium terms screen's work: downloads the premium-terms document from the address in the latest legal
// document list and reports the page view. Only a reply with status 200 is shown; any other status, a failed
// download or a body that is not rich text becomes an error message. Without a list, a premium-terms entry or an
// address nothing is requested and nothing shown. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionPresenter.h"
#include "Kestrova/UI/Legal/LegalWorker.h"
#include "Platform/Core/Factory.h"

class PremiumTermsAndConditionBusinessLogic {
public:
    virtual ~PremiumTermsAndConditionBusinessLogic() = default;
    virtual void getPrivacyPolicy() = 0;
    virtual void screenAppeared() = 0;
};

class PremiumTermsAndConditionDataStore {
public:
    virtual ~PremiumTermsAndConditionDataStore() = default;
};

class PremiumTermsAndConditionInteractor final
    : public PremiumTermsAndConditionBusinessLogic,
      public PremiumTermsAndConditionDataStore,
      public LegalWorkerDelegate,
      public std::enable_shared_from_this<PremiumTermsAndConditionInteractor> {
public:
    std::shared_ptr<PremiumTermsAndConditionPresentationLogic> presenter;
    // Made with the interactor; a test may put its own in first.
    std::shared_ptr<LegalWorker> legalWorker = std::make_shared<LegalWorker>();

    void getPrivacyPolicy() override;
    void screenAppeared() override;
    void legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) override;
    void legalPoliciesError(const std::optional<platform::Error>& error) override;
};
