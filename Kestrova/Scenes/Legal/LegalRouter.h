#pragma once
// The legal document screen opens nothing: leaving it is a pop of its stack.

#include <memory>

class LegalViewController;

class LegalRoutingLogic {
public:
    virtual ~LegalRoutingLogic() = default;
};

class LegalRouter final : public LegalRoutingLogic {
public:
    std::weak_ptr<LegalViewController> viewController;
};
