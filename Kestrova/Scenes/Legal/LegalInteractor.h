#pragma once
// Chooses the legal document by the title the screen was opened with (the terms, the privacy policy or the
// open-source notices, matched whole and case-sensitively against the settings rows' titles), finds its address
// in the account store's legal-document list and has its worker download it. A document arrives only with
// status 200; any other status, a failed download, an unknown title or a document the list does not give an
// address for ends in the presenter's error. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/Legal/LegalWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class LegalPresentationLogic;

class LegalBusinessLogic {
public:
    virtual ~LegalBusinessLogic() = default;
    virtual void loadLegals(const std::string& title) = 0;
};

class LegalInteractor final : public platform::Object, public LegalBusinessLogic, public LegalWorkerDelegate {
public:
    std::shared_ptr<LegalPresentationLogic> presenter;
    // One worker for the scene's life; a test may put its own in first.
    std::shared_ptr<LegalWorker> worker = LegalWorker::create();

    void loadLegals(const std::string& title) override;
    void legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) override;
    void legalPoliciesError(const std::optional<platform::Error>& error) override;

protected:
    LegalInteractor() = default;
    friend class platform::Factory;
};
