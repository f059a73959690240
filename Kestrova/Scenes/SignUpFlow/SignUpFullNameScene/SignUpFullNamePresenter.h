#pragma once
// Hands the full-name step's outcome to its screen unchanged; the screen picks the message. Main thread only.

#include <memory>
#include <optional>

#include "Platform/Core/Error.h"

class SignUpFullNameDisplayLogic {
public:
    virtual ~SignUpFullNameDisplayLogic() = default;
    virtual void displayEmailScene() = 0;
    virtual void displayErrorMessage(const std::optional<platform::Error>& error) = 0;
};

class SignUpFullNamePresentationLogic {
public:
    virtual ~SignUpFullNamePresentationLogic() = default;
    // Despite the name, leads the screen to the user-name step.
    virtual void presentEmailScene() = 0;
    virtual void presentErrorMessage(const std::optional<platform::Error>& error) = 0;
};

class SignUpFullNamePresenter final : public SignUpFullNamePresentationLogic {
public:
    std::weak_ptr<SignUpFullNameDisplayLogic> viewController;

    void presentEmailScene() override;
    void presentErrorMessage(const std::optional<platform::Error>& error) override;
};
