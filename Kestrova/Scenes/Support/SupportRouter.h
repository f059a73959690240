#pragma once
// Opens the answer to a help entry: the destructive answer screen for cancelling premium and deleting the
// account, the plain one otherwise, each handed the entry. Nothing opens when the list is gone or has no stack.
// Main thread only.

#include <memory>

#include "Kestrova/Scenes/Support/SupportModels.h"

class SupportViewController;

class SupportRoutingLogic {
public:
    virtual ~SupportRoutingLogic() = default;
    virtual void navigateToSupportDetailsViewController(const SupportItem& item) = 0;
    virtual void navigateToSupportDetailsDestructiveViewController(const SupportItem& item) = 0;
};

class SupportRouter final : public SupportRoutingLogic {
public:
    std::weak_ptr<SupportViewController> viewController;

    void navigateToSupportDetailsViewController(const SupportItem& item) override;
    void navigateToSupportDetailsDestructiveViewController(const SupportItem& item) override;
};
