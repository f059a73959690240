#pragma once
// The premium welcome carousel, shown full screen right after a user takes up premium: three pages (a picture, a
// title that greets the user by first name on the first page, a message) swiped by hand, page dots, and one
// button that reads "SKIP" on the first two pages and "Get Started" on the last; either way it closes the
// carousel. The main tab bar is hidden while the carousel is on screen and comes back when it closes. Main thread
// only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeInteractor.h"
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class PremiumUserWelcomeViewController : public ui::ViewController,
                                         public PremiumUserWelcomeDisplayLogic,
                                         public ui::ScrollViewDelegate {
public:
    // A new carousel from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<PremiumUserWelcomeViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<PremiumUserWelcomeViewController> create();

    // Outlets.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::Button> premiumSkipButton;

    const std::string page1Title;
    const std::string page2Title;
    const std::string page3Title;
    const std::string page1Message;
    const std::string page2Message;
    const std::string page3Message;
    std::optional<std::vector<std::string>> premiumUserWelcomeTitles;
    std::optional<std::vector<std::string>> premiumUserWelcomeMessages;
    std::optional<std::vector<std::shared_ptr<ui::Image>>> premiumUserWelcomeImages;
    std::shared_ptr<PremiumUserWelcomeBusinessLogic> interactor;
    std::shared_ptr<PremiumUserWelcomeRouter> router;
    // The page width: the main screen's, read when the carousel is made.
    const double scrollViewWidth;

    static ui::Color skipColor();
    static ui::Color getStartedBackground();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void createLearningMessageFrames();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void skipButtonTapped();

    std::string className() const override { return "PremiumUserWelcomeViewController"; }

protected:
    PremiumUserWelcomeViewController();
    friend class platform::Factory;

private:
    void setup();
    void setButtonLook(bool getStarted);
    void setTabBarHidden(bool hidden);
};
