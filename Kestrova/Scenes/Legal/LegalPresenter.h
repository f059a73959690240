#pragma once
// Shows the downloaded document as it came, or, whatever went wrong, the one system-error message: the cause is
// never shown to the user. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Text/AttributedString.h"

class LegalDisplayLogic {
public:
    virtual ~LegalDisplayLogic() = default;
    virtual void displayLegal(const ui::AttributedString& description) = 0;
    virtual void displayLoadLegalFailed(const std::string& message) = 0;
};

class LegalPresentationLogic {
public:
    virtual ~LegalPresentationLogic() = default;
    virtual void presentLegal(const ui::AttributedString& description) = 0;
    virtual void presentError(const std::string& message) = 0;
};

class LegalPresenter final : public LegalPresentationLogic {
public:
    std::weak_ptr<LegalDisplayLogic> viewController;

    void presentLegal(const ui::AttributedString& description) override;
    void presentError(const std::string& message) override;
};
