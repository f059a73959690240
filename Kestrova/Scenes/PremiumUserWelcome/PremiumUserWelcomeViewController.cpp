#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"

#include <cmath>

#include "Kestrova/Scenes/PremiumUserWelcome/PremiumCarouselView.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBar.h"
#include "Platform/UI/Navigation/TabBarController.h"

namespace {
ui::Size welcomeScreenSize() { return ui::Application::shared().deviceProfile().screenSize; }

std::string firstName() {
    const auto& user = KestrovaManager::user();
    return user && user->firstname ? *user->firstname : "";
}

// A button text goes through the formatter with no arguments, as every format of the table does.
std::string buttonText(const std::string& key, const std::string& comment) {
    return platform::format(localizedString(key, comment));
}
}  // namespace

ui::Color PremiumUserWelcomeViewController::skipColor() {
    return ui::Color::rgba(113 / 255.0, 168 / 255.0, 249 / 255.0);
}
ui::Color PremiumUserWelcomeViewController::getStartedBackground() {
    return ui::Color::rgba(15 / 255.0, 27 / 255.0, 95 / 255.0);
}

std::shared_ptr<PremiumUserWelcomeViewController> PremiumUserWelcomeViewController::getInstance() {
    return ui::Storyboard::named(PREMIUM_USER_WELCOME_STORYBOARD_NAME)
        ->instantiate<PremiumUserWelcomeViewController>(PREMIUM_USER_WELCOME_STORYBOARD_ID);
}

std::shared_ptr<PremiumUserWelcomeViewController> PremiumUserWelcomeViewController::create() {
    return platform::Factory::make<PremiumUserWelcomeViewController>();
}

PremiumUserWelcomeViewController::PremiumUserWelcomeViewController()
    : page1Title(localizedString("QK_Premium_User_WelcomeScreenTitle_Page1", "", firstName())),
      page2Title(localizedString("QK_Premium_User_WelcomeScreenTitle_Page2")),
      page3Title(localizedString("QK_Premium_User_WelcomeScreenTitle_Page3")),
      page1Message(localizedString("QK_Premium_User_WelcomeScreenDescription_Page1")),
      page2Message(localizedString("QK_Premium_User_WelcomeScreenDescription_Page2")),
      page3Message(localizedString("QK_Premium_User_WelcomeScreenDescription_Page3")),
      scrollViewWidth(welcomeScreenSize().width) {}

void PremiumUserWelcomeViewController::setup() {
    screen::wire<PremiumUserWelcomeInteractor, PremiumUserWelcomePresenter, PremiumUserWelcomeRouter>(*this);
}

void PremiumUserWelcomeViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, welcomeScreenSize()));
    setView(root);

    scrollView = ui::ScrollView::create(root->bounds());
    scrollView->isPagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->alwaysBounceVertical = false;
    scrollView->setAccessibilityIdentifier("PremiumWelcomeCarousel");
    scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(scrollView);

    pageControl = ui::PageControl::create();
    pageControl->pageIndicatorTintColor = ui::Color::whiteColor().withAlphaComponent(0.35);
    pageControl->currentPageIndicatorTintColor = ui::Color::whiteColor();
    pageControl->setEnabled(false);
    pageControl->setAccessibilityIdentifier("PremiumWelcomePageDots");
    pageControl->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(pageControl);

    premiumSkipButton = ui::Button::create(ui::Button::Type::custom);
    premiumSkipButton->layer().cornerRadius = 24;
    premiumSkipButton->setBackgroundColor(ui::Color::clearColor());
    premiumSkipButton->setTitleColor(skipColor());
    premiumSkipButton->setAccessibilityIdentifier("PremiumWelcomeButton");
    premiumSkipButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    premiumSkipButton->addAction(ui::ControlEvent::touchUpInside,
                                 platform::bindWeak(this, &PremiumUserWelcomeViewController::skipButtonTapped));
    root->addSubview(premiumSkipButton);

    for (const auto& constraint : {
             scrollView->topAnchor().constraintEqualTo(root->topAnchor()),
             scrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             scrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             scrollView->bottomAnchor().constraintEqualTo(pageControl->topAnchor(), -8),
             pageControl->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             premiumSkipButton->topAnchor().constraintEqualTo(pageControl->bottomAnchor(), 16),
             premiumSkipButton->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(premiumSkipButton->trailingAnchor(), 32),
             premiumSkipButton->heightAnchor().constraintEqualToConstant(48),
             root->bottomAnchor().constraintEqualTo(premiumSkipButton->bottomAnchor(), 36),
         }) {
        constraint->setActive(true);
    }
}

void PremiumUserWelcomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    backgroundWithGradient(*view(), ui::Color::rgba(0, 8 / 255.0, 55 / 255.0),
                           ui::Color::rgba(41 / 255.0, 60 / 255.0, 159 / 255.0));
    scrollView->delegate = std::static_pointer_cast<PremiumUserWelcomeViewController>(shared_from_this());
    pageControl->setTransform(ui::AffineTransform::scale(1.5, 1.5));
    premiumUserWelcomeTitles = std::vector<std::string>{page1Title, page2Title, page3Title};
    premiumUserWelcomeMessages = std::vector<std::string>{page1Message, page2Message, page3Message};
    premiumUserWelcomeImages = std::vector<std::shared_ptr<ui::Image>>{ui::Image::named("PremiumUserScreen1"),
                                                                       ui::Image::named("PremiumUserScreen2"),
                                                                       ui::Image::named("PremiumUserScreen3")};
    view()->layoutIfNeeded();
    createLearningMessageFrames();
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
    setStyleAndText(*premiumSkipButton, ::Appearance::Style::corvaneSubhead, buttonText("QK_SKIP", "SKIP"), 0,
                    skipColor());
}

void PremiumUserWelcomeViewController::createLearningMessageFrames() {
    if (!premiumUserWelcomeTitles) return;
    double counter = 0;
    const auto count = premiumUserWelcomeTitles->size();
    for (std::size_t index = 0; index < count; ++index) {
        auto page = PremiumCarouselView::loadFromNib();
        page->setFrame(
            ui::Rect(counter * scrollViewWidth, 0, scrollView->bounds().width(), scrollView->frame().height()));
        page->messageLabel->setTextAlignment(ui::TextAlignment::center);
        page->messageLabel->setBackgroundColor(ui::Color::clearColor());
        page->titleLabel->setText((*premiumUserWelcomeTitles)[index]);
        if (premiumUserWelcomeMessages && index < premiumUserWelcomeMessages->size())
            page->messageLabel->setText((*premiumUserWelcomeMessages)[index]);
        page->messageLabel->setTextColor(ui::Color::whiteColor());
        page->imageView->setContentMode(ui::ContentMode::scaleAspectFill);
        if (premiumUserWelcomeImages && index < premiumUserWelcomeImages->size())
            page->imageView->setImage((*premiumUserWelcomeImages)[index]);
        page->setAccessibilityIdentifier("PremiumWelcomePage" + std::to_string(index));
        scrollView->addSubview(page);
        counter += 1;
    }
    scrollView->setContentSize({scrollViewWidth * counter, 0});
    pageControl->setCurrentPage(0);
    pageControl->setNumberOfPages(static_cast<int>(counter));
}

void PremiumUserWelcomeViewController::scrollViewDidEndDecelerating(ui::ScrollView& carousel) {
    const double w = scrollViewWidth;
    const double x = carousel.contentOffset().x;
    // The nearest page; an offset of exactly half a page counts as the next one.
    pageControl->setCurrentPage(static_cast<int>(std::floor((x - w / 2) / w)) + 1);
    const int page = pageControl->currentPage();
    if (interactor) interactor->pageShown(page);
    setButtonLook(page == PremiumUserWelcomeInteractor::lastPage);
}

void PremiumUserWelcomeViewController::setButtonLook(bool getStarted) {
    if (getStarted) {
        setStyleAndText(*premiumSkipButton, ::Appearance::Style::corvaneSubhead,
                        buttonText("QK_Get_Started", "Gettarted"), 0, ui::Color::whiteColor());
        premiumSkipButton->setBackgroundColor(getStartedBackground());
        premiumSkipButton->setTitleColor(ui::Color::whiteColor());
    } else {
        setStyleAndText(*premiumSkipButton, ::Appearance::Style::corvaneSubhead, buttonText("QK_SKIP", "SKIP"), 0,
                        skipColor());
        premiumSkipButton->setBackgroundColor(ui::Color::clearColor());
        premiumSkipButton->setTitleColor(skipColor());
    }
}

void PremiumUserWelcomeViewController::skipButtonTapped() {
    if (interactor) interactor->buttonTapped(pageControl->currentPage());
    if (router) router->navigateToPremiumSupportScene();
}

// The tab bar is hidden only while the carousel is on screen, so the premium tab gets it back on the way out.
void PremiumUserWelcomeViewController::setTabBarHidden(bool hidden) {
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(hidden);
}

void PremiumUserWelcomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setTabBarHidden(true);
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
}

void PremiumUserWelcomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (interactor) interactor->carouselAppeared(pageControl->currentPage());
}

void PremiumUserWelcomeViewController::viewWillDisappear(bool animated) {
    if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
    setTabBarHidden(false);
    ui::ViewController::viewWillDisappear(animated);
}
