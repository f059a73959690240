/*
 * Forwards each sign-in outcome one to one, adding no state or wording of its own; the failure
 * message goes through unchanged.
 */
#pragma once
// Passes the add-new-mailbox sign-in's outcome to the screen while it still exists. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailInteractor.h"

class ConnectedEmailAddNewEmailDisplayLogic {
public:
    virtual ~ConnectedEmailAddNewEmailDisplayLogic() = default;
    virtual void displayOAuthLoginSuccess() = 0;
    virtual void displayOAuthLoginFailed(const std::string& message) = 0;
};

class ConnectedEmailAddNewEmailPresenter : public ConnectedEmailAddNewEmailPresentationLogic {
public:
    // Held weakly because the screen keeps the interactor and the interactor keeps this presenter;
    // a strong pointer would close the loop and keep all three alive.
    std::weak_ptr<ConnectedEmailAddNewEmailDisplayLogic> viewController;

    void presentOAuthLoginSuccess() override {
        if (auto screen = viewController.lock()) screen->displayOAuthLoginSuccess();
    }
    void presentOAuthFailed(const std::string& message) override {
        if (auto screen = viewController.lock()) screen->displayOAuthLoginFailed(message);
    }
};
