#pragma once
// The first screen of a signed-out user: a carousel of five pages swiped by hand (an image and a short message
// each), a page indicator, the product logo that fades in once the user leaves the first page, and the Login and
// Get Started buttons, both blocked while the app must be updated. When it loads it starts drawing the sphere's
// basic marker images in the background, for the footprint screen to use later. Main thread, except the image
// warm-up.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Welcome/WelcomeInteractor.h"
#include "Kestrova/Scenes/Welcome/WelcomePresenter.h"
#include "Kestrova/Scenes/Welcome/WelcomeRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class WelcomeViewController : public ui::ViewController, public WelcomeDisplayLogic, public ui::ScrollViewDelegate {
public:
    enum class WelcomeCarouselImagesType { welcome = 0, footprint = 1, internet = 2, breach = 3, identity = 4 };
    static std::optional<WelcomeCarouselImagesType> carouselPageFromRawValue(int rawValue);

    // A new welcome screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<WelcomeViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<WelcomeViewController> create();

    // Outlets.
    std::shared_ptr<ui::LayoutConstraint> kestrovaLogoHeight;
    std::shared_ptr<ui::ImageView> kestrovaLogo;
    std::shared_ptr<ui::Button> getStartedButton;
    std::shared_ptr<ui::Button> loginButton;
    std::shared_ptr<ui::PageControl> pageControlDots;
    std::shared_ptr<ui::ScrollView> scrollView;

    std::optional<std::vector<std::string>> welcomeTitles;
    std::optional<std::vector<std::shared_ptr<ui::Image>>> welcomeImages;
    std::shared_ptr<WelcomeBusinessLogic> interactor;
    std::shared_ptr<WelcomeRoutingLogic> router;

    const std::string page1Title;
    const std::string page2Title;
    const std::string page3Title;
    const std::string page4Title;
    const double scrollViewWidth;
    const double scrollViewHeight;
    static constexpr double kestrovaLogoConstraint = -25;
    static constexpr double welcomeCarouselHeight = -70;
    static constexpr double footprintCarouselHeight = -125;
    static constexpr double internetCarouselHeight = -80;
    static constexpr double breachCarouselHeight = -90;
    static constexpr double iphoneXBottomImageConstraint = 200;
    static constexpr double scrollViewTranslation = 50;
    // The least room between a page's message and the page dots.
    static constexpr double messageDotsGap = 8;

    // The current-page dot colours.
    static ui::Color pageDotColor();
    static ui::Color breachPageDotColor();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    virtual void createLearningMessageFrames();
    virtual double getWelcomeCarouselHeightConstraint(int index);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    virtual void pageControlDotColorForBreachScreen();
    virtual void hideLogoInFirstScreen();
    void displayForceUpgradeMessage() override;
    virtual void logInButtonPressed();
    virtual void signUpButtonPressed();
    void initializeImages();

    std::string className() const override { return "WelcomeViewController"; }

protected:
    WelcomeViewController();
    friend class platform::Factory;

private:
    void setup();
    // Login or Get Started: the tap is reported, then the update check decides whether the next screen opens.
    void leaveWelcomeScreen(const std::string& action, void (WelcomeRoutingLogic::*route)());

    const std::string siteCatalystPageName;
};
