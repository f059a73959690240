/*
 * Opens the breach-alert page on a driven test screen and checks what it draws, which addresses it
 * opens and which analytics hits it reports, for free and premium users. A test first fills the
 * shared account store, then pushes the page, which takes its breach from that store and not from
 * an argument. Taps, swipes and scrolls go through the UI driver, and virtual time is advanced or
 * settled before results are read. Hits and opened addresses add up over a test, so an exact count
 * also shows that an earlier step reported or opened nothing. The address rule of the
 * change-password link is checked by itself, without a screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeViewController.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Navigation/SafariViewController.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Tests/Kestrova/Scenes/ActivityHome/ActivityTestSupport.h"

namespace {
using activitytest::BreachSpec;

// Expected wording is looked up by key, so a change of copy or language does not break the tests.
std::string alertText(const std::string& key) { return localizedString(key); }

// Adds to the shared activity fixture the ways to open the page for a given breach and to reach
// its parts. Rows are addressed by position: row 2 holds the change-password sentence, row 3 the
// premium offer or the call card, so reordering the page's rows means changing the scrollTo calls.
class BreachAlertTest : public activitytest::ActivityTest {
protected:
    // The page as the openers push it: made from the registry, the breach stored, then pushed over a first screen.
    void openAlert(std::shared_ptr<BreachModel> breach) {
        // The plain first screen gives the page something to go back to; the test without a breach
        // counts on it being the one controller left.
        show(ui::ViewController::create());
        auto page = ui::instantiateIfRegistered(BREACH_ALERTS_HOME_STORYBOARD_NAME, BREACH_ALERTS_HOME_STORYBOARD_ID);
        ASSERT_TRUE(page);
        // The store is the page's only source for its breach, so this has to come before the push.
        // The pointer was passed by value, so moving it leaves the caller's own copy usable for
        // later comparisons.
        AccountManager::sharedInstance().setSelectedBreach(std::move(breach));
        stack_->pushViewController(page, true);
        driver_->settle();
    }
    // Loads the mock data and returns the first breach in the store, or null if there is none.
    std::shared_ptr<BreachModel> mockBreach() {
        loadFromMockBackEnd();
        auto breaches = AccountManager::sharedInstance().getAllBreachedAccounts();
        return breaches && !breaches->empty() ? breaches->front() : nullptr;
    }
    // Swaps the store's breaches for this single one, so the first entry is the one asked for.
    // Callers load the mock data before this; loading afterwards would bring the mock breach back
    // into play.
    std::shared_ptr<BreachModel> breachOf(const BreachSpec& spec) {
        fileBreaches({spec});
        auto breaches = AccountManager::sharedInstance().getAllBreachedAccounts();
        return breaches ? breaches->front() : nullptr;
    }
    // Null means either that no view has this identifier or that it is of another type, so one
    // check on the result covers both.
    template <typename T>
    std::shared_ptr<T> found(const std::string& identifier) const {
        return std::dynamic_pointer_cast<T>(driver_->find(identifier));
    }
    // Scrolls the page so that the row is in view.
    void scrollTo(int row) {
        // The jump is not animated, and settling afterwards lets the row take its final place
        // before anything is looked up or tapped in it.
        table("BreachAlertTable")->scrollToRow({0, row}, ui::TableView::ScrollPosition::middle, false);
        driver_->settle();
    }
    // A point in the window on the sentence's character at `index` (UTF-16), found as the label lays its text out.
    std::optional<ui::Point> pointOnCharacter(const ui::Label& label, int wanted) const {
        // Where a character lands depends on font and wrapping, so the label is probed on a grid,
        // 3 points down and 2 across, until it reports the wanted index. For a label 100 points
        // wide, x runs 1, 3, 5 up to 99. The hit is converted from label to window coordinates
        // because tapAt expects those.
        auto bounds = label.bounds();
        for (double y = 2; y < bounds.height(); y += 3)
            for (double x = 1; x < bounds.width(); x += 2)
                if (label.characterIndexAt({x, y}) == wanted) return label.convertPointTo({x, y}, nullptr);
        // Reached when the character is not laid out inside the bounds or is too small for the
        // grid to hit.
        return std::nullopt;
    }
};

TEST_F(BreachAlertTest, AFreeUserSeesTheBreachItsDetailsTheLinkAndThePremiumOffer) {
    auto breach = mockBreach();
    ASSERT_TRUE(breach);
    openAlert(breach);
    EXPECT_EQ(driver_->text("BreachAlertTitle"), "Northwind Shop");
    EXPECT_EQ(driver_->text("BreachDetailsDescription"), *breach->breachDetails);
    EXPECT_EQ(driver_->text("BreachDetailsViewMoreButton"), alertText("QK_BreachDetails_ViewMore"));
    auto list = driver_->text("BreachDetailsExposedData");
    // The bullet and the line break are part of the search, so the entry must match as a whole
    // line: "Passwords and hints" would not pass for "Passwords".
    EXPECT_NE(list.find("\u2022 Email addresses\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\u2022 Passwords\n"), std::string::npos) << list;
    auto views = hitsNamed("state", "/Kestrova/App/BreachAlert/Free");
    // Exactly one view hit: settling and layout must not report the page a second time.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(tag(views[0], "eVar41"), "Kestrova|ViewBreachAlertFree|Northwind Shop");
    EXPECT_EQ(tag(views[0], "event272"), "Northwind Shop");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "free")));

    scrollTo(3);
    EXPECT_EQ(driver_->text("BreachAlertPremiumText"), alertText("QK_Questions_about_breach"));
    EXPECT_FALSE(driver_->find("BreachAlertCallCard"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "free-offer")));
}

TEST_F(BreachAlertTest, TheHeaderPagesToTheDatesAndTheDotsFollow) {
    auto breach = mockBreach();
    openAlert(breach);
    auto dots = found<ui::PageControl>("BreachAlertPageControl");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->numberOfPages(), 2);
    EXPECT_EQ(dots->currentPage(), 0);
    ASSERT_TRUE(driver_->swipe(driver_->find("BreachAlertPager"), ui::testing::UITestDriver::Direction::left));
    // Gives the paging animation time to end, since the dots are read right after it.
    driver_->advance(2);
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(driver_->text("BreachAlertBreachedDate"), "2018-01-20");
    EXPECT_EQ(driver_->text("BreachAlertVerifiedDate"), "2018-01-21");
    EXPECT_EQ(driver_->text("BreachAlertImpactedAccounts"), "0") << "the service gives no count";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "header-dates")));
    ASSERT_TRUE(driver_->swipe(driver_->find("BreachAlertPager"), ui::testing::UITestDriver::Direction::right));
    driver_->advance(2);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(BreachAlertTest, TheDetailsUnfoldAndFoldWithTheArrowTurningInVirtualTime) {
    BreachSpec spec;
    spec.details = std::string("The mail service's database of users was copied and published on a forum. ") +
                   "It held names, e-mail addresses, passwords stored with a weak hash, the questions and answers " +
                   "used to recover accounts, and the addresses people signed in from over several years.";
    loadFromMockBackEnd();
    openAlert(breachOf(spec));
    // Both views are fetched once and read again after each fold, so the test relies on the cell
    // keeping the same label and arrow instead of being rebuilt.
    auto description = found<ui::Label>("BreachDetailsDescription");
    auto arrow = found<ui::ImageView>("BreachDetailsArrow");
    ASSERT_TRUE(description && arrow);
    double foldedHeight = description->frame().height();
    EXPECT_FALSE(found<ui::View>("BreachDetailsShade") == nullptr) << "the fade covers the folded text";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "details-folded")));

    ASSERT_TRUE(driver_->tap("BreachDetailsViewMoreButton"));
    driver_->advance(0.2);
    // Half-way through the turn the arrow shows neither its start nor its end; the model holds the half turn at once.
    auto midway = arrow->presentationTransform();
    // The matrix member a is the cosine of the angle. Half of the 0.4 seconds has passed, so it
    // should be near 0; the limits of 0.9 accept roughly 26 to 154 degrees and so leave room for
    // any easing curve.
    EXPECT_GT(midway.a, -0.9);
    EXPECT_LT(midway.a, 0.9);
    EXPECT_NEAR(arrow->transform().a, -1, 1e-6);
    // Together with the 0.2 seconds before, this makes 0.5, just past the end of the turn.
    driver_->advance(0.3);
    EXPECT_NEAR(arrow->presentationTransform().a, -1, 1e-6) << "the turn ends after 0.4 seconds";
    // A half turn may come out of atan2 as plus or minus pi, depending on the sign of a tiny
    // rounding error in b, hence the absolute value.
    EXPECT_NEAR(std::abs(std::atan2(arrow->transform().b, arrow->transform().a)), std::numbers::pi, 1e-6);
    EXPECT_EQ(driver_->text("BreachDetailsViewMoreButton"), alertText("QK_BreachDetails_SeeLess"));
    // Zero lines means no limit, so the label can grow to its whole text.
    EXPECT_EQ(description->numberOfLines(), 0);
    EXPECT_GT(description->frame().height(), foldedHeight);
    EXPECT_EQ(driver_->find("BreachDetailsShade"), nullptr) << "no fade over the whole text";
    auto actions = hitsNamed("action", "/Kestrova/App/BreachAlert/Free");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop13"), "ViewMore");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "details-unfolded")));

    // The arrow folds it again, unreported, and turns back.
    ASSERT_TRUE(driver_->tap("BreachDetailsArrow"));
    driver_->advance(0.5);
    EXPECT_EQ(description->numberOfLines(), BreachDetailsCell::foldedLines);
    EXPECT_EQ(driver_->text("BreachDetailsViewMoreButton"), alertText("QK_BreachDetails_ViewMore"));
    EXPECT_NEAR(std::atan2(arrow->transform().b, arrow->transform().a), 0, 1e-6);
    // Still the one hit from unfolding, so folding through the arrow added none.
    EXPECT_EQ(hitsNamed("action", "/Kestrova/App/BreachAlert/Free").size(), 1u);
}

TEST_F(BreachAlertTest, OnlyATapOnTheLinkOpensTheBreachedSiteSecurelyInTheInAppBrowser) {
    auto breach = mockBreach();
    openAlert(breach);
    scrollTo(2);
    auto sentence = found<ui::Label>("BreachAlertChangePasswordText");
    ASSERT_TRUE(sentence);
    const auto& shown = sentence->text();
    auto linkText = alertText("QK_BreachDetails_ChangePassword_Button");
    // A missing link text gives npos, which becomes -1 here and fails the check below. The index
    // counts bytes while pointOnCharacter counts UTF-16 units; they agree as long as the text
    // before the link is plain ASCII.
    auto at = static_cast<int>(shown.find(linkText));
    ASSERT_GT(at, 0);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "change-password")));

    // Index 3 stands for the plain text before the link, so the link must begin later than that.
    // The tap on the link below likewise aims three characters in, away from its edge.
    auto outside = pointOnCharacter(*sentence, 3);
    ASSERT_TRUE(outside);
    ASSERT_TRUE(driver_->tapAt(*outside));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController()) << "the sentence outside the link is no link";

    auto onLink = pointOnCharacter(*sentence, at + 3);
    ASSERT_TRUE(onLink);
    ASSERT_TRUE(driver_->tapAt(*onLink));
    driver_->settle();
    auto browser = std::dynamic_pointer_cast<ui::SafariViewController>(driver_->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), "https://northwind.example");
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"https://northwind.example"});
    auto actions = hitsNamed("action", "/Kestrova/App/BreachAlert/Free");
    // One action in all, so the first tap, outside the link, was not reported either.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop13"), "Change Your Password");
    EXPECT_EQ(tag(actions[0], "eVar41"), "Kestrova|BreachActionTakenFree|Northwind Shop");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "in-app-browser")));
    ASSERT_TRUE(driver_->tap("SafariDoneButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController());
}

// Anything beyond a host name is refused, not repaired: a scheme, path, user, port or fragment
// gives no address at all. Capitals are the one thing changed, to lower case. A single label and a
// numeric address are refused too, and the 64-letter label is one over the DNS limit of 63.
TEST(ChangePasswordAddress, OnlyABareHostBecomesASecureAddress) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {"northwind.example", "https://northwind.example"},
        {"Shop.Example", "https://shop.example"},
        {"www.my-shop.co.uk", "https://www.my-shop.co.uk"},
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"localhost", std::nullopt},
        {"http://northwind.example", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"northwind.example/reset?next=evil", std::nullopt},
        {"user@evil.example", std::nullopt},
        {"evil.example:8080", std::nullopt},
        {"evil.example#x", std::nullopt},
        {"two words.example", std::nullopt},
        {"-bad.example", std::nullopt},
        {"a..example", std::nullopt},
        {"10.0.0.1", std::nullopt},
        {"\u00e9xample.com", std::nullopt},
        {std::string(64, 'a') + ".example", std::nullopt},
    };
    for (const auto& [domain, address] : cases) {
        // The message names the failing input; a missing domain prints as "(none)", an empty one
        // as nothing.
        EXPECT_EQ(AlertsHomeChangePasswordCell::changePasswordAddress(domain), address) << domain.value_or("(none)");
    }
}

TEST_F(BreachAlertTest, ABreachWithMissingFieldsShowsEmptyValuesAndALinkThatDoesNothing) {
    BreachSpec spec;
    spec.name = std::string(140, 'L') + " Holdings";
    // Not empty but not a bare host either, so the link text is still there to tap while the
    // address check turns it down.
    spec.domain = "https://not-a-host.example/login";
    spec.details = "";
    spec.date = "";
    spec.dataClasses = nlohmann::json::object();
    loadFromMockBackEnd();
    openAlert(breachOf(spec));
    EXPECT_EQ(driver_->text("BreachDetailsExposedData"), "\u2022 ") << "no data classes: one empty entry";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "missing-fields-long-name")));
    scrollTo(2);
    auto sentence = found<ui::Label>("BreachAlertChangePasswordText");
    auto at = static_cast<int>(sentence->text().find(alertText("QK_BreachDetails_ChangePassword_Button")));
    auto onLink = pointOnCharacter(*sentence, at + 3);
    ASSERT_TRUE(onLink);
    ASSERT_TRUE(driver_->tapAt(*onLink));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController()) << "an address that is not a bare host is refused";
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(BreachAlertTest, APremiumUserCallsTheSupportLineFromTheCallCard) {
    auto breach = mockBreach();
    // Set before the page is opened, so that its view hit and its last row are both those of a
    // premium user.
    AccountManager::sharedInstance().setIsPremiumUser(true);
    openAlert(breach);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/BreachAlert/Premium").size(), 1u);
    scrollTo(3);
    EXPECT_FALSE(driver_->find("BreachAlertPremiumOffer"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "premium-call-card")));
    ASSERT_TRUE(driver_->tap("BreachAlertCallButton"));
    driver_->settle();
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel://18005550199"});
    // One tap yields three reports: this action under the page's own name, a separate "Call"
    // action, and a view of the call overlay.
    auto specialist = hitsNamed("action", "/Kestrova/App/BreachAlert/Premium");
    ASSERT_EQ(specialist.size(), 1u);
    EXPECT_EQ(tag(specialist[0], "prop13"), "CallSpecialist");
    auto call = hitsNamed("action", "Call");
    ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(tag(call[0], "prop12"), "/Kestrova/App/BreachAlert/Activity/Overlay/Call");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/BreachAlert/Overlay/CallSpecialist").size(), 1u);
}

// The page is pushed with nothing selected and must take itself off the stack again, without first
// reporting a view.
TEST_F(BreachAlertTest, AnOpenedPageWithoutABreachGoesBack) {
    loadFromMockBackEnd();
    openAlert(nullptr);
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(hitsNamed("state", "/Kestrova/App/BreachAlert/Free").empty());
}

TEST_F(BreachAlertTest, TheBarTurnsRedOnceTheHeaderHasScrolledAway) {
    BreachSpec spec;
    spec.details = std::string(600, 'x');
    loadFromMockBackEnd();
    openAlert(breachOf(spec));
    auto page = table("BreachAlertTable");
    const auto& bar = stack_->navigationBar();
    // The red is a pattern colour, so it is recognised by its kind and not by colour components.
    auto isRed = [&] { return bar->barTintColor() && bar->barTintColor()->isPattern(); };
    // Offsets are absolute positions, not steps. The two values sit on either side of the limit:
    // 219.9 still leaves the bar clear, 220 itself turns it red.
    driver_->scroll(page, {0, 219.9});
    EXPECT_FALSE(isRed());
    driver_->scroll(page, {0, 220});
    EXPECT_TRUE(isRed());
    EXPECT_TRUE(ui::Application::shared().statusBarView()->backgroundColor()->isPattern());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "scrolled-red-bar")));
    driver_->scroll(page, {0, 40});
    EXPECT_FALSE(isRed());
    EXPECT_EQ(bar->barTintColor(), ui::Color::clearColor());
}

// Scrolled part of the way up, the breach's name reaches the top of the screen: it passes under a bar of the
// header's night blue, not through a clear bar over the back arrow.
TEST_F(BreachAlertTest, ScrolledUnderTheClearBarTheNamePassesUnderTheHeadersNightBlue) {
    BreachSpec spec;
    spec.details = std::string(600, 'x');
    loadFromMockBackEnd();
    openAlert(breachOf(spec));
    auto page = table("BreachAlertTable");
    // Taken in window coordinates, because the snapshot sampled below is of the whole window.
    const auto bar = stack_->navigationBar()->convertRectTo(stack_->navigationBar()->bounds(), nullptr);
    auto barShows = [&](const ui::Image& shot, double x, double y) {
        // Positions are in points but the snapshot is read in pixels. On a screen with two pixels
        // to the point, (70, 4) reads pixel (140, 8).
        const double scale = shot.pixelWidth() / shot.size().width;
        return shot.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    auto name = driver_->find("BreachAlertTitle");
    ASSERT_TRUE(name);
    // All three lie below the 220 at which the bar turns red, yet far enough for the name to be
    // under it.
    for (const double offset : {160.0, 190.0, 215.0}) {
        SCOPED_TRACE(offset);
        driver_->scroll(page, {0, offset});
        driver_->settle();
        const auto shown = name->convertRectTo(name->bounds(), nullptr);
        // Without this the colour checks would pass even if the name had never come near the bar.
        ASSERT_LT(shown.minY(), bar.maxY()) << "the name has reached the bar";
        auto shot = driver_->window()->snapshot();
        ASSERT_TRUE(shot);
        // Across the bar and behind the status bar, beside the back arrow: the night blue, no white letters.
        for (double y : {4.0, bar.minY() + 6, bar.midY(), bar.maxY() - 3}) {
            // Starts right of the back arrow and stops short of the right edge; steps of 3 points
            // are close enough to meet the strokes of large letters.
            for (double x = 70; x < bar.maxX() - 20; x += 3) {
                const auto colour = barShows(*shot, x, y);
                // The tolerance of 0.03 is about 7.6 steps of 255, so red may lie between 13 and
                // 27; white, at 1.0, is far outside it.
                ASSERT_NEAR(colour.red, 20 / 255.0, 0.03) << "at " << x << "," << y;
                ASSERT_NEAR(colour.green, 9 / 255.0, 0.03) << "at " << x << "," << y;
                ASSERT_NEAR(colour.blue, 65 / 255.0, 0.03) << "at " << x << "," << y;
            }
        }
    }
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "scrolled-name-under-bar")));
    // Back at the top the bar is clear over the header again.
    driver_->scroll(page, {0, 0});
    driver_->settle();
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("BreachAlert", "back-at-top")));
    const auto name0 = name->convertRectTo(name->bounds(), nullptr);
    EXPECT_GT(name0.minY(), bar.maxY());
    EXPECT_EQ(stack_->navigationBar()->barTintColor(), ui::Color::clearColor());
}

TEST_F(BreachAlertTest, TryingPremiumFromAnAlertOpenedInTheActivityTabShowsThePremiumTab) {
    UserDefaultsHelper::setDidNavigateToActivityTab(true);
    loadFromMockBackEnd();
    auto tabs = MainTabBarViewController::getInstance();
    // Here the tab bar controller is the root of stack_, and the activity tab has a navigation
    // stack of its own. The alert is pushed on that inner one, which is why activityStack is
    // fetched from the selected tab.
    show(tabs);
    tabs->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::activity));
    driver_->settle();
    ASSERT_TRUE(driver_->tapRow(table("ActivityHomeTable"), {0, 0}));
    driver_->settle();
    auto activityStack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(activityStack);
    ASSERT_EQ(activityStack->viewControllers().size(), 2u);
    scrollTo(3);
    ASSERT_TRUE(driver_->tap("BreachAlertTryPremiumButton"));
    driver_->settle();
    EXPECT_EQ(tabs->selectedIndex(), static_cast<std::size_t>(MainTabBarViewController::tabNames::premium));
    // The pointer was kept from before the tab changed, so the stack can still be inspected
    // although another tab is showing.
    EXPECT_EQ(activityStack->viewControllers().size(), 1u) << "the activity tab is back at its feed";
    auto actions = hitsNamed("action", "/Kestrova/App/BreachAlert/Free");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop13"), "LearnMore");
}

}  // namespace
