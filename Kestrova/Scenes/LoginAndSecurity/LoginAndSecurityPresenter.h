/*
 * Sits between the interactor, which calls the presentation interface, and the screen, which
 * implements the display interface. Three outcomes go in and two display calls come out.
 */
#pragma once
// Turns a name change's outcome into what the profile-and-login screen shows, while it still exists. Main
// thread only.

#include <memory>
#include <string>

class LoginAndSecurityDisplayLogic {
public:
    virtual ~LoginAndSecurityDisplayLogic() = default;
    virtual void displaySaveUserInfoSuccess() = 0;
    virtual void displaySaveUserInfoFailed(const std::string& message) = 0;
};

class LoginAndSecurityPresentationLogic {
public:
    virtual ~LoginAndSecurityPresentationLogic() = default;
    virtual void presentUserMetadataUpdateSuccess() = 0;
    virtual void presentUserMetadataFailure() = 0;
    virtual void presentNoInternetError(const std::string& description) = 0;
};

class LoginAndSecurityPresenter final : public LoginAndSecurityPresentationLogic {
public:
    // Weak because the screen owns the interactor and the interactor owns this presenter; a strong
    // pointer back would close the ring and keep all three alive.
    std::weak_ptr<LoginAndSecurityDisplayLogic> viewController;

    void presentUserMetadataUpdateSuccess() override;
    void presentUserMetadataFailure() override;
    void presentNoInternetError(const std::string& description) override;
};
