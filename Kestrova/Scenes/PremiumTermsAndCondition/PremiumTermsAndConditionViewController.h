#pragma once
// The premium terms: the document downloaded afresh each time the screen opens, shown as the styled text it is,
// under a navy bar with the back arrow. A failed download shows the request-unsuccessful alert and leaves the
// screen as it was. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionInteractor.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionPresenter.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Navigation/ViewController.h"

class PremiumTermsAndConditionViewController : public ui::ViewController, public PremiumTermsAndConditionDisplayLogic {
public:
    // A new premium terms screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<PremiumTermsAndConditionViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<PremiumTermsAndConditionViewController> create();

    std::shared_ptr<PremiumTermsAndConditionBusinessLogic> interactor;
    std::shared_ptr<PremiumTermsAndConditionRouter> router;
    std::shared_ptr<ui::TextView> textView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void displayLegal(const ui::AttributedString& description) override;
    void displayError(const std::string& error) override;
    void backButtonTapped();

    std::string className() const override { return "PremiumTermsAndConditionViewController"; }

protected:
    PremiumTermsAndConditionViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
