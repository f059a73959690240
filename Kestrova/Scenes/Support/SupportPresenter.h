/*
 * Forms the link from the interactor back to the help screen, with an interface on either side so
 * that neither names the other's class. Both steps use one overloaded name: a composer pointer
 * means a mail to show, an error means a mail that failed.
 */
#pragma once
// Hands the help list's mail outcomes to the screen while it still exists. Main thread only.

#include <memory>

#include "Platform/Core/Error.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SupportDisplayLogic {
public:
    virtual ~SupportDisplayLogic() = default;
    virtual void displayMailViewController(
        const std::shared_ptr<ui::MailComposeViewController>& mailViewController) = 0;
    virtual void displayMailViewController(const platform::Error& error) = 0;
};

class SupportPresentationLogic {
public:
    virtual ~SupportPresentationLogic() = default;
    virtual void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) = 0;
    virtual void presentMailViewController(const platform::Error& error) = 0;
};

class SupportPresenter final : public SupportPresentationLogic {
public:
    // Weak because the interactor owns the presenter; a strong pointer back to a screen that owns
    // the interactor would close a cycle and none would be freed.
    std::weak_ptr<SupportDisplayLogic> viewController;

    void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) override {
        // The locked pointer keeps the screen alive until the call returns; with no screen, the
        // composer is dropped.
        if (auto screen = viewController.lock()) screen->displayMailViewController(mailVC);
    }
    void presentMailViewController(const platform::Error& error) override {
        if (auto screen = viewController.lock()) screen->displayMailViewController(error);
    }
};
