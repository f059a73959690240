/*
 * Drives the welcome screen and its five-page carousel by drag, scroll, arrow key and wheel, and
 * checks the dots, the logo, the layout and the two buttons. The fixture shows the screen at the
 * root of a new navigation stack before each of its tests, and its helpers look views up by
 * accessibility identifier. Page numbers start at 0; page 0 has no logo and page 3 has its own dot
 * colour. Whether the buttons open their screens depends on the shared QKAppUpdate flag, so tests
 * that set it also put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeInteractor.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;

namespace {

// The welcome screen shown at the root of its stack, as the app opens it; found through the UI test driver.
class WelcomeScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        show();
    }
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }
    // Can be called again within a test: it replaces the stack and the driver with new ones. The
    // stack comes first because the driver is built from it.
    void show() {
        stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    }

    // Gives null both when nothing is found and when the view found is of another type.
    std::shared_ptr<ui::ScrollView> carousel() const {
        return std::dynamic_pointer_cast<ui::ScrollView>(driver_->find("WelcomeCarousel"));
    }
    std::shared_ptr<ui::PageControl> dots() const {
        return std::dynamic_pointer_cast<ui::PageControl>(driver_->find("WelcomePageDots"));
    }
    // A view of the screen by its identifier, on screen or not (a page scrolled away, the logo while transparent).
    std::shared_ptr<ui::View> anywhere(const std::string& identifier) const {
        // A std::function and not a plain lambda, because the search has to call itself by name.
        // It goes depth first from the window, returns the first match and ends with null when
        // there is none.
        std::function<std::shared_ptr<ui::View>(const std::shared_ptr<ui::View>&)> walk =
            [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::View> {
            if (view->accessibilityIdentifier() == identifier) return view;
            for (const auto& sub : view->subviews())
                if (auto found = walk(sub)) return found;
            return nullptr;
        };
        return walk(driver_->window());
    }
    double logoAlpha() const { return anywhere("WelcomeLogo")->alpha(); }
    double width() const { return carousel()->bounds().width(); }
    // The view of one page named `identifier` ("WelcomePageImage", "WelcomePageMessage").
    template <typename T>
    std::shared_ptr<T> onPage(int page, const std::string& identifier) const {
        // Looks only at the direct subviews of the page, since every page uses the same
        // identifiers for its picture and message and a search from the window would stop at the
        // first page. Null means no such page, no such view or a view that is not a T.
        auto view = anywhere("WelcomePage" + std::to_string(page));
        if (!view) return nullptr;
        for (const auto& sub : view->subviews())
            if (sub->accessibilityIdentifier() == identifier) return std::dynamic_pointer_cast<T>(sub);
        return nullptr;
    }
    // A slow drag by `pages` page widths (positive: towards the later pages), let go to come to rest on a page.
    void drag(double pages) {
        // The sign is turned round because the finger moves against the pages: with a carousel 320
        // wide, drag(0.9) moves it by -288 and brings in the next page.
        ASSERT_TRUE(driver_->drag(carousel(), {-pages * width(), 0}, 6.0, 60));
        driver_->settle();
    }
    void turn(ui::Window::Key key, int times = 1) {
        // Each press settles before the next, so that every turn starts from a page at rest and
        // `times` equals the number of pages turned.
        for (int step = 0; step < times; ++step) {
            ASSERT_TRUE(driver_->pressKey(key));
            driver_->settle();
        }
    }

    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(WelcomeScreenTest, TheCarouselHasFivePagesAndStartsOnTheFirstWithoutMessageOrLogo) {
    ASSERT_TRUE(dots());
    EXPECT_EQ(dots()->numberOfPages(), 5);
    EXPECT_EQ(dots()->currentPage(), 0);
    EXPECT_FALSE(dots()->isEnabled()) << "pages change only by swiping";
    // Counting from 0, the five pages are WelcomePage0 to WelcomePage4, so this identifier must
    // not exist.
    EXPECT_FALSE(anywhere("WelcomePage5"));
    EXPECT_EQ(UITestDriver::textOf(*onPage<ui::Label>(0, "WelcomePageMessage")), "");
    EXPECT_EQ(UITestDriver::textOf(*onPage<ui::Label>(1, "WelcomePageMessage")),
              localizedString("QK_WelcomeScreenTitle_Page2"));
    // Guards the comparison above: if the lookup merely gave back its key, both sides could agree
    // without any real text.
    EXPECT_NE(localizedString("QK_WelcomeScreenTitle_Page2"), "QK_WelcomeScreenTitle_Page2")
        << "the texts are in the string table";
    // Each page has its own picture, its top this far above (below, when positive) the page's middle.
    const std::vector<std::pair<const char*, double>> pictures = {{"welcomeCarousel", -70},
                                                                  {"footprintCarousel", -125},
                                                                  {"internetCarousel", -80},
                                                                  {"breachCarousel", -90},
                                                                  {"identityCarousel", -70}};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        auto page = anywhere("WelcomePage" + std::to_string(index));
        auto image = onPage<ui::ImageView>(index, "WelcomePageImage");
        ASSERT_TRUE(page && image);
        EXPECT_EQ(image->image(), ui::Image::named(pictures[index].first));
        // The pages lie side by side from the left edge, so page 3 begins at three page widths.
        EXPECT_EQ(page->frame().origin.x, index * width());
        // For example, on a page 400 high the middle is at 200, and an offset of -70 puts the top
        // of the picture at 130.
        EXPECT_DOUBLE_EQ(image->frame().minY() - page->bounds().height() / 2, pictures[index].second);
    }
    EXPECT_EQ(logoAlpha(), 0);
    auto logo = anywhere("WelcomeLogo");
    // A tenth of the parent's height less 25: a parent 800 high gives a logo 55 high.
    EXPECT_DOUBLE_EQ(logo->frame().height(), logo->superview()->bounds().height() * 0.1 - 25);
}

TEST_F(WelcomeScreenTest, ThePageAtRestDecidesTheDotColourAndTheLogo) {
    struct Case {
        const char* step;
        double pages;  // dragged from where the last step came to rest
        int page;
        bool red;
        double logoAlpha;
    };
    // The steps form a chain, each starting where the one before came to rest: 0 to 1, 2, 3, 4 and
    // back to 3. The last drag would reach 4 - 2.6 = 1.4 if followed freely, so ending on 3 shows
    // that one drag turns at most one page.
    const std::vector<Case> cases = {
        {"most of a page turns it", 0.9, 1, false, 1},         {"on to the third page", 0.9, 2, false, 1},
        {"past half a page turns it", 0.6, 3, true, 1},        {"the last page", 0.9, 4, false, 1},
        {"a long drag back turns one page", -2.6, 3, true, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.step);
        drag(testCase.pages);
        EXPECT_EQ(dots()->currentPage(), testCase.page);
        // Only page 3 is marked red in the table. Going on to page 4 and back checks that the
        // colour is changed both ways.
        EXPECT_EQ(dots()->currentPageIndicatorTintColor,
                  testCase.red ? WelcomeViewController::breachPageDotColor() : WelcomeViewController::pageDotColor());
        EXPECT_EQ(logoAlpha(), testCase.logoAlpha);
    }
    // On the second page, less than half a page springs back; more goes on to the first page.
    turn(ui::Window::Key::left, 2);
    // Two presses to the left from page 3 lead here. The springing back below needs a known start
    // with neighbours on both sides.
    ASSERT_EQ(dots()->currentPage(), 1);
    // Let go at 1 - 0.4 = 0.6 of a page, which is nearer to page 1 than to page 0.
    drag(-0.4);
    EXPECT_EQ(dots()->currentPage(), 1);
    // Let go at 1 - 0.6 = 0.4, now nearer to page 0.
    drag(-0.6);
    EXPECT_EQ(dots()->currentPage(), 0);
    EXPECT_EQ(dots()->currentPageIndicatorTintColor, WelcomeViewController::pageDotColor());
    EXPECT_EQ(logoAlpha(), 0) << "no logo on the first page";
}

TEST_F(WelcomeScreenTest, LeavingTheFirstPageFadesTheLogoInOnlyPastTwoThirdsOfAPage) {
    // Sets the offset directly, without a drag that would come to rest on a page. The two
    // positions, 0.6 and 0.7, lie on either side of two thirds.
    driver_->scroll(carousel(), {width() * 0.6, 0});
    // Lets time pass so that a fade, if one had started, would show in the alpha.
    driver_->advance(0.6);
    EXPECT_EQ(logoAlpha(), 0);
    driver_->scroll(carousel(), {width() * 0.7, 0});
    driver_->advance(0.6);
    EXPECT_EQ(logoAlpha(), 1);

    driver_->scroll(carousel(), {0, 0});
    turn(ui::Window::Key::right, 3);
    ASSERT_EQ(dots()->currentPage(), 3);
    // A little past page 3 and on the way to page 4. No time is advanced before the check, so the
    // logo has to stay fully visible from the start.
    driver_->scroll(carousel(), {3.2 * width(), 0});
    EXPECT_EQ(logoAlpha(), 1) << "on the breach page the logo stays";
}

TEST_F(WelcomeScreenTest, AnUpdateThatIsRequiredBlocksBothButtonsBehindTheAlert) {
    // The flag sits on a shared instance and outlives the screen. It is set to false again later
    // in this test, both to open the way and to keep it out of other tests.
    QKAppUpdate::sharedInstance().updateRequired = true;
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    // The tap is reported even though the alert keeps the login screen from opening.
    auto logins = hitsNamed("action", "/Kestrova/App/Splash");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(tag(logins[0], "prop13"), "Login");
    EXPECT_EQ(tag(logins[0], "prop12"), "/Kestrova/App/Splash");
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Update_Now")));
    driver_->settle();
    EXPECT_FALSE(driver_->alert());

    // The flag is read at every tap: the alert comes again, and once no update is required the way is open.
    ASSERT_TRUE(driver_->tap("WelcomeGetStartedButton"));
    driver_->settle();
    EXPECT_TRUE(driver_->alert());
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Update_Now")));
    driver_->settle();
    QKAppUpdate::sharedInstance().updateRequired = false;
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->alert());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController()));
}

TEST_F(WelcomeScreenTest, TheScreenIsReleasedWithItsStack) {
    // A weak pointer watches the screen without owning it. A shared one would keep it alive and
    // defeat the test.
    std::weak_ptr<ui::ViewController> welcome = stack_->topViewController();
    ASSERT_FALSE(welcome.expired());
    // The driver and the stack both hold on to the screen, so both are let go. The run loop is
    // then emptied, because work still queued could hold a last reference.
    driver_.reset();
    stack_.reset();
    testsupport::runLoop().runUntilIdle();
    EXPECT_TRUE(welcome.expired()) << "nothing of its scene keeps the screen alive";
}

TEST(WelcomeInteractor, WithoutAPresenterAnUpdateStillBlocksTheWay) {
    // Set explicitly, since this test has no fixture and the shared flag could hold a value from
    // elsewhere.
    QKAppUpdate::sharedInstance().updateRequired = false;
    // A bare interactor, with no screen built around it, so the answer has to come from the flag
    // alone.
    WelcomeInteractor interactor;
    EXPECT_FALSE(interactor.checkIfUpdateIsRequired());
    QKAppUpdate::sharedInstance().updateRequired = true;
    EXPECT_TRUE(interactor.checkIfUpdateIsRequired()) << "nothing is shown, the answer stands";
    QKAppUpdate::sharedInstance().updateRequired = false;
}

TEST_F(WelcomeScreenTest, WithoutARequiredUpdateLoginAndGetStartedOpenTheirScreens) {
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    driver_->settle();
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController()));
    // Returning to the welcome screen makes it appear a second time. That is the second of the two
    // page views counted at the end.
    stack_->popViewController(false);
    driver_->settle();

    ASSERT_TRUE(driver_->tap("WelcomeGetStartedButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SignUpFullNameViewController>(stack_->topViewController()));
    auto taps = hitsNamed("action", "/Kestrova/App/Splash");
    ASSERT_EQ(taps.size(), 2u);
    // Hits are read in the order they were made: the login tap is at index 0 and this one at index
    // 1.
    EXPECT_EQ(tag(taps[1], "prop13"), "Get Started");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Splash").size(), 2u) << "a page view at every appearance";
}

// Where a test's screenshots go: Screenshots/ beside the test program, or the folder the run names.
std::filesystem::path screenshotFolder(const std::string& name) {
    // getenv gives null when the variable is not set, and the folder is then placed under the
    // current working directory.
    const char* named = std::getenv("KESTROVA_TEST_OUTPUT");
    auto folder = (named ? std::filesystem::path(named) : std::filesystem::current_path() / "Screenshots") / name;
    // Also creates missing parent folders and accepts one that is already there, so repeated runs
    // can share it.
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(WelcomeScreenTest, NoPageMessageRunsOverThePageDotsOnAnyScreen) {
    using Class = ui::DeviceProfile::ScreenClass;
    for (auto screenClass : {Class::fourInch, Class::fourPointSevenInch, Class::plus, Class::notched}) {
        SCOPED_TRACE(static_cast<int>(screenClass));
        // The screen from SetUp or the previous round is let go before the device changes. show()
        // then builds a new one that is laid out for the new size.
        driver_.reset();
        ui::Application::shared().setDeviceProfile(ui::DeviceProfile::forScreenClass(screenClass));
        show();
        auto dotsView = driver_->find("WelcomePageDots");
        ASSERT_TRUE(dotsView);
        // The dots, messages and pictures have different parents, so their rectangles are
        // converted to one common space before their edges are compared.
        double dotsTop = dotsView->convertRectTo(dotsView->bounds(), nullptr).minY();
        for (int index = 0; index < 5; ++index) {
            SCOPED_TRACE(index);
            // Pages beside the visible one are covered too, because onPage finds views whether or
            // not they are on screen. Only vertical edges are compared, so the sideways position
            // of a page does not matter.
            auto message = onPage<ui::Label>(index, "WelcomePageMessage");
            auto image = onPage<ui::ImageView>(index, "WelcomePageImage");
            ASSERT_TRUE(message && image);
            ui::Rect shown = message->convertRectTo(message->bounds(), nullptr);
            EXPECT_LE(shown.maxY(), dotsTop);
            ui::Rect picture = image->convertRectTo(image->bounds(), nullptr);
            EXPECT_LE(picture.maxY(), shown.minY()) << "the image gives way";
            // Without this, a picture squeezed down to nothing would also satisfy the check above.
            EXPECT_GT(picture.height(), 0);
        }
    }
}

TEST_F(WelcomeScreenTest, TheArrowKeysTurnTheCarouselAPageAtATime) {
    auto folder = screenshotFolder("Welcome");
    ASSERT_TRUE(driver_->grab(folder / "page-0.png"));
    // Starts at 1 because page 0 was captured before the first key press; four presses reach the
    // last page.
    for (int page = 1; page <= 4; ++page) {
        EXPECT_TRUE(driver_->pressKey(ui::Window::Key::right));
        driver_->settle();
        EXPECT_EQ(dots()->currentPage(), page);
        EXPECT_EQ(logoAlpha(), 1);
        ASSERT_TRUE(driver_->grab(folder / ("page-" + std::to_string(page) + ".png")));
    }
    EXPECT_EQ(dots()->currentPageIndicatorTintColor, WelcomeViewController::pageDotColor());
    // The result tells whether the key did anything: on the last page there is nothing further to
    // the right, so the press goes unused.
    EXPECT_FALSE(driver_->pressKey(ui::Window::Key::right)) << "the last page";
    EXPECT_TRUE(driver_->pressKey(ui::Window::Key::left));
    driver_->settle();
    EXPECT_EQ(dots()->currentPage(), 3);
    EXPECT_EQ(dots()->currentPageIndicatorTintColor, WelcomeViewController::breachPageDotColor());
    // The wheel turns it as well.
    driver_->wheel({100, 300}, {0, 1});
    driver_->settle();
    // One turn of the wheel moves one page, here from 3 back to 2.
    EXPECT_EQ(dots()->currentPage(), 2);
}

}  // namespace
