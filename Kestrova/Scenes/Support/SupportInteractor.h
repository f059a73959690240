#pragma once
// The help list's one decision: the support mail, built when mail could be sent at the time the list was made,
// and dismissed however it ends. Main thread only.

#include <memory>
#include <optional>

#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"

class SupportPresentationLogic;

class SupportBusinessLogic {
public:
    virtual ~SupportBusinessLogic() = default;
    virtual void composeMailViewController() = 0;
};

class SupportInteractor final : public platform::Object,
                                public SupportBusinessLogic,
                                public ui::MailComposeViewControllerDelegate {
public:
    std::shared_ptr<SupportPresentationLogic> presenter;
    const bool mailComposerCanSendEmail;

    void composeMailViewController() override;
    std::shared_ptr<ui::MailComposeViewController> configureMailComposeViewController();
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                        const std::optional<platform::Error>& error) override;

protected:
    SupportInteractor();
    friend class platform::Factory;
};
