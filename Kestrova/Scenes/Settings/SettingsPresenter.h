/*
 * Two interfaces keep the interactor and the screen apart: the interactor calls
 * SettingsPresentationLogic, and the presenter passes the call on through SettingsDisplayLogic.
 */
#pragma once
// Hands the settings interactor's outcomes to the screen while it still exists. Main thread only.

#include <memory>

#include "Platform/Core/Error.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SettingsDisplayLogic {
public:
    virtual ~SettingsDisplayLogic() = default;
    virtual void displayLoginScreen() = 0;
    virtual void displaySignOutAlert() = 0;
    virtual void displayMailViewController(
        const std::shared_ptr<ui::MailComposeViewController>& mailViewController) = 0;
    virtual void displayMailViewController(const platform::Error& error) = 0;
};

class SettingsPresentationLogic {
public:
    virtual ~SettingsPresentationLogic() = default;
    virtual void presentLoginAndSecurityScene() = 0;
    virtual void presentSignOutAlert() = 0;
    virtual void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) = 0;
    // The argument's type picks the overload: a composer is shown as a sheet, an error as an
    // alert.
    virtual void presentMailViewController(const platform::Error& error) = 0;
};

class SettingsPresenter final : public SettingsPresentationLogic {
public:
    // Set by screen::wire. It must stay weak: the screen owns the interactor and the interactor
    // owns the presenter, so a strong reference would close a cycle.
    std::weak_ptr<SettingsDisplayLogic> viewController;

    void presentLoginAndSecurityScene() override;
    void presentSignOutAlert() override;
    void presentMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailVC) override;
    void presentMailViewController(const platform::Error& error) override;
};
