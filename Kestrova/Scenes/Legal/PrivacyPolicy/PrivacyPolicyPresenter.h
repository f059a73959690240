/*
 * Forwards the interactor's results to the page unchanged, through two interfaces that keep the
 * interactor and the page from depending on each other's class.
 */
#pragma once
// Passes the downloaded privacy policy or the error message on to the page while it still exists. Main thread
// only.

#include <memory>
#include <string>

#include "Platform/UI/Text/AttributedString.h"

class PrivacyPolicyDisplayLogic {
public:
    virtual ~PrivacyPolicyDisplayLogic() = default;
    virtual void displayPrivacyPolicy(const ui::AttributedString& privacyPolicy) = 0;
    virtual void displayError(const std::string& error) = 0;
};

class PrivacyPolicyPresentationLogic {
public:
    virtual ~PrivacyPolicyPresentationLogic() = default;
    virtual void presentPrivacyPolicy(const ui::AttributedString& description) = 0;
    virtual void presentError(const std::string& error) = 0;
};

class PrivacyPolicyPresenter final : public PrivacyPolicyPresentationLogic {
public:
    // Weak because the page holds the interactor and the interactor holds this presenter; a strong
    // link back would close the circle and none of the three would be freed.
    std::weak_ptr<PrivacyPolicyDisplayLogic> viewController;

    void presentPrivacyPolicy(const ui::AttributedString& description) override {
        if (auto screen = viewController.lock()) screen->displayPrivacyPolicy(description);
    }
    void presentError(const std::string& error) override {
        if (auto screen = viewController.lock()) screen->displayError(error);
    }
};
