#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/Welcome/LearningMessageView.h"
#include "Kestrova/Scenes/Welcome/WelcomeInteractor.h"
#include "Kestrova/Scenes/Welcome/WelcomePresenter.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Models/CheckForUpdateModel.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;
using Page = WelcomeViewController::WelcomeCarouselImagesType;

namespace {

class DisplaySpy final : public WelcomeDisplayLogic {
public:
    void displayForceUpgradeMessage() override { ++alerts; }
    int alerts = 0;
};

class PresenterSpy final : public WelcomePresentationLogic {
public:
    void presentUpdateRequiredMessage() override { ++calls; }
    int calls = 0;
};

using WelcomeLogicTest = scenetest::SceneTest;

TEST_F(WelcomeLogicTest, TheUpdateCheckReadsTheFlagAtEveryCallAndAsksForTheAlertOnlyWhenAnUpdateIsRequired) {
    WelcomeInteractor interactor;
    EXPECT_FALSE(interactor.checkIfUpdateIsRequired()) << "without a presenter";
    QKAppUpdate::sharedInstance().updateRequired = true;
    EXPECT_TRUE(interactor.checkIfUpdateIsRequired()) << "without a presenter nothing is shown, the answer stands";

    auto presenter = std::make_shared<PresenterSpy>();
    interactor.presenter = presenter;
    EXPECT_TRUE(interactor.checkIfUpdateIsRequired());
    EXPECT_TRUE(interactor.checkIfUpdateIsRequired());
    EXPECT_EQ(presenter->calls, 2);
    QKAppUpdate::sharedInstance().updateRequired = false;
    EXPECT_FALSE(interactor.checkIfUpdateIsRequired());
    EXPECT_EQ(presenter->calls, 2);
}

TEST_F(WelcomeLogicTest, ThePresenterReachesTheScreenOnlyWhileItExists) {
    WelcomePresenter presenter;
    auto screen = std::make_shared<DisplaySpy>();
    presenter.viewController = screen;
    presenter.presentUpdateRequiredMessage();
    EXPECT_EQ(screen->alerts, 1);
    std::weak_ptr<DisplaySpy> watch = screen;
    screen.reset();
    EXPECT_TRUE(watch.expired()) << "the presenter does not keep its screen alive";
    presenter.presentUpdateRequiredMessage();
}

TEST_F(WelcomeLogicTest, CarouselPagesComeFromTheirRawValuesOnly) {
    const std::vector<std::pair<int, std::optional<Page>>> cases = {
        {0, Page::welcome}, {1, Page::footprint}, {2, Page::internet}, {3, Page::breach},
        {4, Page::identity}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [raw, page] : cases) EXPECT_EQ(WelcomeViewController::carouselPageFromRawValue(raw), page) << raw;
}

class WelcomeScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        welcome_ = WelcomeViewController::getInstance();
        stack_ = ui::NavigationController::create(welcome_);
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    }
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }

    std::vector<std::shared_ptr<LearningMessageView>> pages() const {
        std::vector<std::shared_ptr<LearningMessageView>> found;
        for (const auto& view : welcome_->scrollView->subviews())
            if (auto page = std::dynamic_pointer_cast<LearningMessageView>(view)) found.push_back(page);
        return found;
    }
    // The carousel comes to rest at `x` as after a swipe.
    void restAt(double x) {
        driver_->scroll(welcome_->scrollView, {x, 0});
        welcome_->scrollViewDidEndDecelerating(*welcome_->scrollView);
        driver_->runUntilIdle();
    }
    double width() const { return welcome_->scrollViewWidth; }

    std::shared_ptr<WelcomeViewController> welcome_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(WelcomeScreenTest, TheCarouselHasFivePagesAndStartsOnTheFirstWithoutMessageOrLogo) {
    auto built = pages();
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(welcome_->pageControlDots->numberOfPages(), 5);
    EXPECT_EQ(welcome_->pageControlDots->currentPage(), 0);
    EXPECT_FALSE(welcome_->pageControlDots->isEnabled()) << "pages change only by swiping";
    EXPECT_EQ(built[0]->welcomeMessageLabel->text(), "");
    EXPECT_EQ(built[1]->welcomeMessageLabel->text(), welcome_->page1Title);
    EXPECT_NE(welcome_->page1Title, "QK_WelcomeScreenTitle_Page2") << "the texts are in the string table";
    const std::vector<double> tops = {-70, -125, -80, -90, -70};
    for (std::size_t index = 0; index < built.size(); ++index) {
        EXPECT_TRUE(built[index]->welcomeImageView->image()) << index;
        EXPECT_EQ(built[index]->frame().origin.x, static_cast<double>(index) * width());
        EXPECT_EQ(built[index]->topImageConstraint->constant(), tops[index]) << index;
    }
    EXPECT_EQ(welcome_->kestrovaLogo->alpha(), 0);
    EXPECT_EQ(welcome_->kestrovaLogoHeight->constant(), WelcomeViewController::kestrovaLogoConstraint);
}

TEST_F(WelcomeScreenTest, ThePageAtRestDecidesTheDotColourAndTheLogo) {
    struct Case {
        double offsetInPages;
        int page;
        bool red;
        double logoAlpha;
    };
    const std::vector<Case> cases = {
        {1.0, 1, false, 1}, {2.5, 3, true, 1}, {3.0, 3, true, 1}, {4.0, 4, false, 1}, {0.4, 0, false, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.offsetInPages);
        restAt(testCase.offsetInPages * width());
        EXPECT_EQ(welcome_->pageControlDots->currentPage(), testCase.page);
        EXPECT_EQ(welcome_->pageControlDots->currentPageIndicatorTintColor,
                  testCase.red ? WelcomeViewController::breachPageDotColor() : WelcomeViewController::pageDotColor());
        EXPECT_EQ(welcome_->kestrovaLogo->alpha(), testCase.logoAlpha);
    }
}

TEST_F(WelcomeScreenTest, LeavingTheFirstPageFadesTheLogoInOnlyPastTwoThirdsOfAPage) {
    driver_->scroll(welcome_->scrollView, {width() * 0.6, 0});
    driver_->advance(0.6);
    EXPECT_EQ(welcome_->kestrovaLogo->alpha(), 0);
    driver_->scroll(welcome_->scrollView, {width() * 0.7, 0});
    driver_->advance(0.6);
    EXPECT_EQ(welcome_->kestrovaLogo->alpha(), 1);

    restAt(3 * width());
    welcome_->kestrovaLogo->setAlpha(0.3);
    driver_->scroll(welcome_->scrollView, {3.2 * width(), 0});
    EXPECT_EQ(welcome_->kestrovaLogo->alpha(), 0.3) << "on the breach page the logo keeps its alpha";
}

TEST_F(WelcomeScreenTest, AnUpdateThatIsRequiredBlocksBothButtonsBehindTheAlert) {
    QKAppUpdate::sharedInstance().updateRequired = true;
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    auto logins = hitsNamed("action", "/Kestrova/App/Splash");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(tag(logins[0], "prop13"), "Login");
    EXPECT_EQ(tag(logins[0], "prop12"), "/Kestrova/App/Splash");
}

TEST_F(WelcomeScreenTest, WithoutARequiredUpdateLoginAndGetStartedOpenTheirScreens) {
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    driver_->settle();
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController()));
    stack_->popViewController(false);
    driver_->settle();

    ASSERT_TRUE(driver_->tap("WelcomeGetStartedButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SignUpFullNameViewController>(stack_->topViewController()));
    auto taps = hitsNamed("action", "/Kestrova/App/Splash");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(tag(taps[1], "prop13"), "Get Started");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Splash").size(), 2u) << "a page view at every appearance";
}

// Where a test's screenshots go: Screenshots/ beside the test program, or the folder the run names.
std::filesystem::path screenshotFolder(const std::string& name) {
    const char* named = std::getenv("KESTROVA_TEST_OUTPUT");
    auto folder = (named ? std::filesystem::path(named) : std::filesystem::current_path() / "Screenshots") / name;
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(WelcomeLogicTest, NoPageMessageRunsOverThePageDotsOnAnyScreen) {
    using Class = ui::DeviceProfile::ScreenClass;
    for (auto screenClass : {Class::fourInch, Class::fourPointSevenInch, Class::plus, Class::notched}) {
        SCOPED_TRACE(static_cast<int>(screenClass));
        ui::Application::shared().setDeviceProfile(ui::DeviceProfile::forScreenClass(screenClass));
        auto welcome = WelcomeViewController::getInstance();
        auto driver = UITestDriver::show(ui::NavigationController::create(welcome));
        auto dots = driver.find("WelcomePageDots");
        ASSERT_TRUE(dots);
        double dotsTop = dots->convertRectTo(dots->bounds(), nullptr).minY();
        int pages = 0;
        for (const auto& view : welcome->scrollView->subviews()) {
            auto page = std::dynamic_pointer_cast<LearningMessageView>(view);
            if (!page) continue;
            ++pages;
            const auto& message = page->welcomeMessageLabel;
            ui::Rect shown = message->convertRectTo(message->bounds(), nullptr);
            EXPECT_LE(shown.maxY(), dotsTop) << page->accessibilityIdentifier();
            ui::Rect image = page->welcomeImageView->convertRectTo(page->welcomeImageView->bounds(), nullptr);
            EXPECT_LE(image.maxY(), shown.minY()) << page->accessibilityIdentifier() << ": the image gives way";
            EXPECT_GT(image.height(), 0) << page->accessibilityIdentifier();
        }
        EXPECT_EQ(pages, 5);
    }
}

TEST_F(WelcomeScreenTest, TheArrowKeysTurnTheCarouselAPageAtATime) {
    auto folder = screenshotFolder("Welcome");
    ASSERT_TRUE(driver_->grab(folder / "page-0.png"));
    for (int page = 1; page <= 4; ++page) {
        EXPECT_TRUE(driver_->pressKey(ui::Window::Key::right));
        driver_->settle();
        EXPECT_EQ(welcome_->pageControlDots->currentPage(), page);
        EXPECT_EQ(welcome_->kestrovaLogo->alpha(), 1);
        ASSERT_TRUE(driver_->grab(folder / ("page-" + std::to_string(page) + ".png")));
    }
    EXPECT_EQ(welcome_->pageControlDots->currentPageIndicatorTintColor, WelcomeViewController::pageDotColor());
    EXPECT_FALSE(driver_->pressKey(ui::Window::Key::right)) << "the last page";
    EXPECT_TRUE(driver_->pressKey(ui::Window::Key::left));
    driver_->settle();
    EXPECT_EQ(welcome_->pageControlDots->currentPage(), 3);
    EXPECT_EQ(welcome_->pageControlDots->currentPageIndicatorTintColor, WelcomeViewController::breachPageDotColor());
    // The wheel turns it as well.
    driver_->wheel({100, 300}, {0, 1});
    driver_->settle();
    EXPECT_EQ(welcome_->pageControlDots->currentPage(), 2);
}

}  // namespace
