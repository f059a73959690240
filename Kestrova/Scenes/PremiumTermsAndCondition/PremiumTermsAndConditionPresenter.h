#pragma once
// Hands the premium terms document, or the message of a failed download, to the screen while it exists. Main
// thread only.

#include <memory>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/UI/Text/AttributedString.h"

class PremiumTermsAndConditionDisplayLogic {
public:
    virtual ~PremiumTermsAndConditionDisplayLogic() = default;
    virtual void displayLegal(const ui::AttributedString& description) = 0;
    virtual void displayError(const std::string& error) = 0;
};

class PremiumTermsAndConditionPresentationLogic {
public:
    virtual ~PremiumTermsAndConditionPresentationLogic() = default;
    virtual void presentLegal(const ui::AttributedString& description) = 0;
    virtual void presentError(const std::string& error) = 0;
};

class PremiumTermsAndConditionPresenter final : public PremiumTermsAndConditionPresentationLogic {
public:
    std::weak_ptr<PremiumTermsAndConditionDisplayLogic> viewController;

    void presentLegal(const ui::AttributedString& description) override {
        if (auto screen = viewController.lock()) screen->displayLegal(description);
    }
    void presentError(const std::string& error) override {
        if (auto screen = viewController.lock()) screen->displayError(error);
    }
};

// The text a failed download shows: the error's domain, code and description.
std::string debugDescription(const platform::Error& error);
