/*
 * Separates the mail logic from the screen with two interfaces: the interactor calls the
 * presentation side, which forwards each call unchanged to the display side. The argument type
 * picks the overload, a composer to show or an error to report.
 */
#pragma once
// Hands the answer screen's mail outcomes to the screen while it still exists. Main thread only.

#include <memory>

#include "Platform/Core/Error.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SupportDetailsDisplayLogic {
public:
    virtual ~SupportDetailsDisplayLogic() = default;
    virtual void displayMailViewController(
        const std::shared_ptr<ui::MailComposeViewController>& mailViewController) = 0;
    virtual void displayMailViewController(const platform::Error& error) = 0;
};

class SupportDetailsPresentationLogic {
public:
    virtual ~SupportDetailsPresentationLogic() = default;
    virtual void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) = 0;
    virtual void presentMailViewController(const platform::Error& error) = 0;
};

class SupportDetailsPresenter final : public SupportDetailsPresentationLogic {
public:
    // Weak because the screen owns the interactor, which owns this presenter; a strong pointer
    // would close a ring that keeps all three alive.
    std::weak_ptr<SupportDetailsDisplayLogic> viewController;

    void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) override {
        if (auto screen = viewController.lock()) screen->displayMailViewController(mailVC);
    }
    void presentMailViewController(const platform::Error& error) override {
        if (auto screen = viewController.lock()) screen->displayMailViewController(error);
    }
};
