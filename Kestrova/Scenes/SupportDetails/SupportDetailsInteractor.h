#pragma once
// The answer screen's one decision: the support mail, built when mail could be sent at the time the screen was
// made, and dismissed however it ends. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SupportDetailsPresentationLogic;

class SupportDetailsBusinessLogic {
public:
    virtual ~SupportDetailsBusinessLogic() = default;
    virtual void composeMailViewController() = 0;
};

class SupportDetailsInteractor final : public platform::Object,
                                       public SupportDetailsBusinessLogic,
                                       public ui::MailComposeViewControllerDelegate {
public:
    std::shared_ptr<SupportDetailsPresentationLogic> presenter;
    const bool mailComposerCanSendEmail;

    void composeMailViewController() override;
    std::shared_ptr<ui::MailComposeViewController> configureMailComposeViewController();
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                        const std::optional<platform::Error>& error) override;

protected:
    SupportDetailsInteractor();
    friend class platform::Factory;
};
