#pragma once
// Explains one learn-more action about an account (deleting it, opting out or unsubscribing, asking for the data
// to be purged): the action's question as the page's heading and bar title, and its explanation below. The opener
// sets the action before the page loads and pushes it. Calls no service and reports nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreInteractor.h"
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreModels.h"
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMorePresenter.h"
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Navigation/ViewController.h"

class AccountLearnMoreViewController : public ui::ViewController, public AccountLearnMoreDisplayLogic {
public:
    static std::shared_ptr<AccountLearnMoreViewController> getInstance();
    static std::shared_ptr<AccountLearnMoreViewController> create();

    std::shared_ptr<AccountLearnMoreBusinessLogic> interactor;
    std::shared_ptr<AccountLearnMoreRouter> router;

    // Outlets.
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextView> contentText;

    // The action explained: set by the opener before the page loads.
    std::optional<LearnMoreAction> contentMode;
    AccountLearnMoreModels accountLearnModel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void backButtonTapped();

    std::string className() const override { return "AccountLearnMoreViewController"; }

protected:
    AccountLearnMoreViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    std::string titleText() const;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> divider_;
};
