#pragma once
// The settings list's routes: the profile-and-login screen, the connected mailboxes, the help list and the legal
// documents are pushed (the legal screen told which document by the row's title); sign-out replaces the app's
// root stack with the welcome screen and the login screen on top; the back arrow pops. Screens of other flows
// are found through the storyboard registry. Nothing happens when the settings screen is gone or has no stack.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Settings/SettingsInteractor.h"

class SettingsViewController;

class SettingsRoutingLogic {
public:
    virtual ~SettingsRoutingLogic() = default;
    virtual void navigateToLoginAndSecurityScene() = 0;
    virtual void moveToLegalViewController(const std::optional<std::string>& legalTitle) = 0;
    virtual void navigateToSupportScene() = 0;
    virtual void navigateToConnectedEmailViewController() = 0;
    virtual void navigateToLoginScene() = 0;
    virtual void moveToPreviousViewController() = 0;
};

class SettingsDataPassing {
public:
    virtual ~SettingsDataPassing() = default;
    virtual std::shared_ptr<SettingsDataStore> settingsDataStore() const = 0;
};

class SettingsRouter final : public SettingsRoutingLogic, public SettingsDataPassing {
public:
    std::weak_ptr<SettingsViewController> viewController;
    std::weak_ptr<SettingsDataStore> dataStore;

    std::shared_ptr<SettingsDataStore> settingsDataStore() const override { return dataStore.lock(); }

    void navigateToLoginAndSecurityScene() override;
    void moveToLegalViewController(const std::optional<std::string>& legalTitle) override;
    void navigateToSupportScene() override;
    void navigateToConnectedEmailViewController() override;
    void navigateToLoginScene() override;
    void moveToPreviousViewController() override;
};
