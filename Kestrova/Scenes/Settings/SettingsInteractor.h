#pragma once
// The settings scene's decisions: the sign-out (asked for with a confirmation, then the local sign-out and the
// way to the welcome and login screens) and the feedback mail to support. Whether mail can be sent is taken once,
// when the interactor is made. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/Settings/SettingsWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SettingsPresentationLogic;

class SettingsBusinessLogic {
public:
    virtual ~SettingsBusinessLogic() = default;
    virtual void doSignOut() = 0;
    virtual void showSignOutAlert() = 0;
    virtual void composeMailViewController() = 0;
};

// Nothing is handed on to the screens the settings list opens.
class SettingsDataStore {
public:
    virtual ~SettingsDataStore() = default;
};

class SettingsInteractor final : public platform::Object,
                                 public SettingsBusinessLogic,
                                 public SettingsDataStore,
                                 public ui::MailComposeViewControllerDelegate {
public:
    std::shared_ptr<SettingsPresentationLogic> presenter;
    // Never made: the scene calls no service of its own.
    std::shared_ptr<SettingsWorker> worker;
    const bool mailComposerCanSendEmail;

    void doSignOut() override;
    void showSignOutAlert() override;
    void composeMailViewController() override;
    std::shared_ptr<ui::MailComposeViewController> configureMailComposeViewController();
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                        const std::optional<platform::Error>& error) override;

protected:
    SettingsInteractor();
    friend class platform::Factory;
};
