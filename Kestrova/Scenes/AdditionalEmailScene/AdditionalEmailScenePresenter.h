#pragma once
// Passes the add-e-mail form's verdicts to the screen; the messages are looked up once more, so a key given as a
// message shows its text. Nothing happens once the screen has gone. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

class AdditionalEmailSceneDisplayLogic {
public:
    virtual ~AdditionalEmailSceneDisplayLogic() = default;
    virtual void displayInlineEmailError(const std::string& message) = 0;
    virtual void displayNoInternetConnection(const std::string& message) = 0;
    virtual void displayUnsupportedEmail() = 0;
    virtual void dispalySignupSyncInboxScene() = 0;
};

class AdditionalEmailScenePresentationLogic {
public:
    virtual ~AdditionalEmailScenePresentationLogic() = default;
    virtual void presentInlineEmailError(const std::string& message) = 0;
    virtual void presentNoInternetError(const std::string& message) = 0;
    virtual void presentUnsupportedEmail() = 0;
    virtual void presentSignupSyncInboxScene() = 0;
};

class AdditionalEmailScenePresenter final : public AdditionalEmailScenePresentationLogic {
public:
    std::weak_ptr<AdditionalEmailSceneDisplayLogic> viewController;

    void presentInlineEmailError(const std::string& message) override {
        if (auto screen = viewController.lock())
            screen->displayInlineEmailError(localizedString(message, "Email Inline Error"));
    }
    void presentNoInternetError(const std::string& message) override {
        if (auto screen = viewController.lock())
            screen->displayNoInternetConnection(localizedString(message, "Email No Internet Error"));
    }
    void presentUnsupportedEmail() override {
        if (auto screen = viewController.lock()) screen->displayUnsupportedEmail();
    }
    void presentSignupSyncInboxScene() override {
        if (auto screen = viewController.lock()) screen->dispalySignupSyncInboxScene();
    }
};
