/*
 * Drives view controllers through a UITestDriver window and checks the order of their life-cycle
 * calls, which views are in the window, where they lie and what is drawn. Screen objects write
 * their calls into one shared Log, so a single comparison covers the order across several
 * controllers. A test clears that log after its set-up, and what is compared then comes from the
 * step under test. Animated transitions move on as the driver advances or settles, which lets a
 * test look at the state at the start of a slide as well as at its end. Calls made without
 * animation are checked straight away.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/BackIndicator.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/ScreenTestSupport.h"

using namespace ui;
using Log = std::vector<std::string>;

namespace {
// Records its life-cycle calls into a shared log, prefixed by its name.
class Screen : public ViewController {
public:
    // The title is taken from name_, as the parameter has already been moved from in the body.
    // Navigation tests find this same name as the back button's title and among the visible texts.
    Screen(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {
        setTitle(name_);
    }
    static std::shared_ptr<Screen> create(const std::string& name, const std::shared_ptr<Log>& log) {
        return std::make_shared<Screen>(name, log);
    }
    // The entry is written before onLoad runs, so whatever a hook sets off, such as a change of
    // the stack, is logged after the load that caused it.
    void viewDidLoad() override {
        log_->push_back(name_ + ".load");
        if (onLoad) onLoad(*this);
    }
    // The base step runs first, since the appearance hooks are reached through it. A "+" marks an
    // animated appearance; the other three calls do not record the flag.
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        log_->push_back(name_ + ".willAppear" + (animated ? "+" : ""));
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        log_->push_back(name_ + ".didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        log_->push_back(name_ + ".willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        log_->push_back(name_ + ".didDisappear");
    }
    // Empty unless a test sets it. It runs inside viewDidLoad, while the controller that asked for
    // the view is still in the middle of its own step.
    std::function<void(Screen&)> onLoad;

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

// A navigation controller with one screen, already shown in a window. The members are initialised
// in the order they are declared, and each later one needs an earlier one: root writes to log, nav
// holds root, and driver shows nav. Moving a member up would read one that does not exist yet.
struct Stack {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Screen> root = Screen::create("root", log);
    std::shared_ptr<NavigationController> nav = NavigationController::create(root);
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(nav);
    // Showing nav has already loaded root and made it appear, so those entries are dropped and a
    // test starts from an empty log.
    Stack() { log->clear(); }
};
}  // namespace

TEST(ViewController, ViewLoadsLazilyAndOnce) {
    auto log = std::make_shared<Log>();
    auto screen = Screen::create("a", log);
    EXPECT_FALSE(screen->isViewLoaded());
    // The first call of view() loads it. The second must return the same object without another
    // "a.load", which is why the log is compared as a whole and not searched.
    auto view = screen->view();
    EXPECT_EQ(screen->view(), view);
    EXPECT_EQ(*log, Log{"a.load"});
    // Events a view does not handle go on to its controller, so the view's next responder has to
    // be the controller itself.
    EXPECT_EQ(view->nextResponder(), screen);
}

TEST(NavigationController, AnimatedPushLoadsTheNewScreenBeforeTheOldOneDisappears) {
    Stack s;
    auto next = Screen::create("next", s.log);
    s.nav->pushViewController(next, true);
    // The load and both "will" calls come within the push itself, before any time has passed. The
    // "did" calls wait for the end of the slide.
    EXPECT_EQ(*s.log, (Log{"next.load", "root.willDisappear", "next.willAppear+"}));
    // Advancing by exactly the transition's duration must be enough to finish it, with no further
    // step.
    s.driver.advance(NavigationController::transitionDuration);
    EXPECT_EQ(*s.log,
              (Log{"next.load", "root.willDisappear", "next.willAppear+", "root.didDisappear", "next.didAppear"}));
    EXPECT_EQ(s.driver.topViewController(), next);
    EXPECT_EQ(next->navigationController(), s.nav);
    ASSERT_TRUE(s.nav->navigationBar()->backButton());
    // The back button carries the title of the screen below, not that of the screen on show.
    EXPECT_EQ(s.nav->navigationBar()->backButton()->currentTitle(), "root");
}

TEST(NavigationController, AScreenThatSwitchesTheLargeTitleOffSitsRightBelowTheShorterBar) {
    // A screen that wants the bar without its large title, as a detail screen over a large-title list does.
    class Detail final : public ViewController {
    public:
        void viewWillAppear(bool animated) override {
            ViewController::viewWillAppear(animated);
            // The stack is already reachable in viewWillAppear, and the bar changes there, before
            // the slide starts. The new view can therefore be placed under the shorter bar from
            // its first frame.
            if (auto stack = navigationController()) stack->navigationBar()->setPrefersLargeTitles(false);
        }
    };
    Stack s;
    auto bar = s.nav->navigationBar();
    // With an opaque bar the screen's view begins at the bar's lower edge, which is what the
    // comparisons with maxY() below rely on.
    bar->setTranslucent(false);
    bar->setPrefersLargeTitles(true);
    s.driver.settle();
    const double largeBottom = bar->frame().maxY();
    EXPECT_EQ(s.root->view()->frame().y(), largeBottom);

    auto detail = std::make_shared<Detail>();
    s.nav->pushViewController(detail, true);
    // No time has been advanced since the push, so this and the next check see the very start of
    // the slide. The same position is checked again once it has ended.
    EXPECT_LT(bar->frame().maxY(), largeBottom) << "the bar is shorter from the start of the slide";
    EXPECT_EQ(detail->view()->frame().y(), bar->frame().maxY()) << "no gap under the bar while it slides in";
    s.driver.advance(NavigationController::transitionDuration);
    s.driver.settle();
    EXPECT_EQ(detail->view()->frame().y(), bar->frame().maxY());
    // The view also has to reach the bottom of the stack: the height the bar gave up goes to the
    // screen and is not left empty at the lower edge.
    EXPECT_EQ(detail->view()->frame().maxY(), s.nav->view()->bounds().maxY());

    // All screens of the stack share one bar, and Detail switched its large title off. Root does
    // not switch it on again by itself, so the test does so before going back.
    bar->setPrefersLargeTitles(true);
    s.nav->popViewController(false);
    s.driver.settle();
    EXPECT_EQ(s.root->view()->frame().y(), largeBottom) << "back under the large bar";
}

TEST(NavigationController, PopRunsAppearanceOrderAndReleasesThePoppedScreen) {
    Stack s;
    auto next = Screen::create("next", s.log);
    s.nav->pushViewController(next, false);
    std::weak_ptr<Screen> weak = next;
    // The test gives up its own reference, which leaves the stack as the owner of the screen. The
    // weak pointer can then tell whether the pop really let go of it.
    next.reset();
    s.log->clear();
    ASSERT_TRUE(s.driver.tap("BackButton"));  // the bar's back button pops, animated
    s.driver.settle();
    // The "+" on root's entry shows that the back button asks for an animated pop, although the
    // push was made without animation.
    EXPECT_EQ(*s.log, (Log{"next.willDisappear", "root.willAppear+", "next.didDisappear", "root.didAppear"}));
    EXPECT_EQ(s.nav->viewControllers().size(), 1u);
    EXPECT_TRUE(weak.expired());
}

TEST(NavigationController, AStackLetGoOfInTheMiddleOfASlideIsFreedWithItsScreens) {
    // Both directions are tried, as a push and a pop have different screens arriving and leaving
    // while the slide holds on to them.
    for (bool push : {true, false}) {
        SCOPED_TRACE(push ? "push" : "pop");
        std::weak_ptr<NavigationController> nav;
        std::weak_ptr<Screen> root, next;
        {
            // The stack and the test's own reference to the screen live in this inner block.
            // Leaving it destroys them while the slide is unfinished, because the driver is never
            // advanced here.
            Stack s;
            auto screen = Screen::create("next", s.log);
            if (push) {
                s.nav->pushViewController(screen, true);
            } else {
                s.nav->pushViewController(screen, false);
                s.nav->popViewController(true);
            }
            // Weak pointers do not keep anything alive. If the running slide kept a strong
            // reference to the stack or to one of its screens, the matching pointer would still be
            // valid after the block.
            nav = s.nav;
            root = s.root;
            next = screen;
        }
        // As when an app is launched again in the same process: its window goes while a slide is still running.
        EXPECT_TRUE(nav.expired());
        EXPECT_TRUE(root.expired());
        EXPECT_TRUE(next.expired());
    }
}

TEST(NavigationController, ReplacingTheStackGivesAppearanceCallsToTheNewTopOnly) {
    Stack s;
    auto a = Screen::create("a", s.log), b = Screen::create("b", s.log);
    // Three screens go in at once, but a is covered from the start. It gets no appearance calls
    // and its view is not even loaded, which the check below confirms.
    s.nav->setViewControllers({s.root, a, b}, false);
    EXPECT_EQ(*s.log, (Log{"b.load", "root.willDisappear", "b.willAppear", "root.didDisappear", "b.didAppear"}));
    EXPECT_FALSE(a->isViewLoaded());
    s.log->clear();
    auto popped = s.nav->popToRootViewController(false);
    // The removed screens are returned from the bottom up, so a comes before b although b was the
    // one on show.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a, b}));
    EXPECT_EQ(*s.log, (Log{"b.willDisappear", "root.willAppear", "b.didDisappear", "root.didAppear"}));
}

TEST(NavigationController, AScreenMayRebuildTheStackInItsOwnViewDidLoad) {
    Stack s;
    auto middle = Screen::create("middle", s.log);
    s.nav->pushViewController(middle, false);
    auto last = Screen::create("last", s.log);
    // The new screen drops the one before it while it loads, as flows that cannot go back do.
    last->onLoad = [&](Screen& screen) { screen.navigationController()->setViewControllers({s.root, last}, false); };
    s.log->clear();
    // The push is animated, but the change made during the load is not, and that one decides:
    // "last.willAppear" has no "+" in the log. Each call also comes once, so the outer push does
    // not repeat the appearance after the inner change.
    s.nav->pushViewController(last, true);
    s.driver.settle();
    EXPECT_EQ(s.nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{s.root, last}));
    EXPECT_EQ(*s.log,
              (Log{"last.load", "middle.willDisappear", "last.willAppear", "middle.didDisappear", "last.didAppear"}));
    // A screen dropped while another loads must be detached like one that was popped, or it would
    // still point to a stack that no longer lists it.
    EXPECT_EQ(middle->parent(), nullptr);
}

TEST(ViewController, FullScreenPresentationHidesThePresenterUntilDismissed) {
    Stack s;
    auto modal = Screen::create("modal", s.log);
    bool presented = false;
    // Root asks for the presentation, but nav carries it out, being the outermost container. That
    // is why the checks below look for the modal on nav.
    s.root->present(modal, true, [&] { presented = true; });
    EXPECT_EQ(*s.log, (Log{"modal.load", "root.willDisappear", "modal.willAppear+"}));
    s.driver.settle();
    EXPECT_TRUE(presented);
    EXPECT_EQ(s.nav->presentedViewController(), modal);  // presentations go to the outermost container
    EXPECT_EQ(modal->presentingViewController(), s.nav);
    // A full-screen presentation takes the presenter's view out of the window. The dismissal has
    // to put it back, as the last check of the test asks.
    EXPECT_EQ(s.root->view()->window(), nullptr);
    s.log->clear();
    modal->dismiss(false);
    // Without animation the dismissal is complete when the call returns, so all four entries are
    // there with no settling in between.
    EXPECT_EQ(*s.log, (Log{"modal.willDisappear", "root.willAppear", "modal.didDisappear", "root.didAppear"}));
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_EQ(s.root->view()->window(), s.driver.window());
}

TEST(ViewController, ADismissalAskedForWhileThePresentationRunsLeavesThePresenterOnScreen) {
    Stack s;
    auto modal = Screen::create("modal", s.log);
    s.root->present(modal, true);
    // A short step leaves the presentation under way, so the dismissal below arrives while another
    // transition is still running.
    s.driver.advance(0.1);
    bool dismissed = false;
    modal->dismiss(true, [&] { dismissed = true; });
    // Settling twice leaves room for a dismissal that can start only after the presentation has
    // ended.
    s.driver.settle();
    s.driver.settle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->window(), nullptr);
    EXPECT_EQ(s.root->view()->window(), s.driver.window());
    // The presenter has to come back exactly once. A count is used in place of the whole log, so
    // the test does not fix how the two overlapping transitions mix their entries.
    EXPECT_EQ(std::count(s.log->begin(), s.log->end(), "root.didAppear"), 1);
    EXPECT_EQ(s.log->back(), "modal.didDisappear");
}

TEST(ViewController, PresentationIsRefusedWhileAlreadyPresentingOrOffScreen) {
    Stack s;
    auto first = Screen::create("first", s.log), second = Screen::create("second", s.log);
    s.root->present(first, false);
    // The capture starts after the first presentation, which succeeds, so the lines it holds come
    // from the two refusals below.
    platform::testing::ConsoleCapture capture;
    s.root->present(second, false);
    EXPECT_EQ(s.nav->presentedViewController(), first);
    // A refused screen is left untouched: its view is not loaded, and it can still be presented
    // later, as happens further down.
    EXPECT_FALSE(second->isViewLoaded());
    auto loose = Screen::create("loose", s.log);
    // The loose screen is in no window, so there is nothing to present over.
    loose->present(Screen::create("never", s.log), false);
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
    // Dismissing the presenter takes down everything above it.
    first->present(second, false);
    // Nav presents first and first presents second. Dismissing at nav clears the whole chain, so
    // first has nothing on it afterwards either.
    s.nav->dismiss(false);
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

// A banner presented in the context of the screen that shows it takes that screen's presentation only: the
// window's alert still shows over it, and the banner leaves the window when it goes, also after its screen has.
TEST(ViewController, ABannerInItsScreensContextLeavesTheWindowFreeToPresent) {
    Stack s;
    auto screen = Screen::create("screen", s.log);
    s.nav->pushViewController(screen, false);
    s.driver.settle();
    auto banner = Screen::create("banner", s.log);
    banner->modalPresentationStyle = ModalPresentationStyle::custom;
    banner->customPresentationFrame = [](const Rect&) { return Rect{60, 50, 255, 52}; };
    // This makes the screen itself the presenter of the banner. Without it the presentation would
    // go out to nav, as in the other tests, and the alert below would find nav taken.
    screen->definesPresentationContext = true;
    screen->present(banner, false);
    EXPECT_EQ(screen->presentedViewController(), banner);
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);

    platform::testing::ConsoleCapture capture;
    auto alert = AlertController::create("Reconnect?", "", AlertController::Style::alert);
    alert->addAction(AlertAction::create("Not Now", AlertAction::Style::cancel));
    // The same screen asks again while its banner shows. The alert goes to nav, which is still
    // free, so there is neither a refusal nor a line on the console.
    screen->present(alert, false);
    EXPECT_EQ(s.nav->presentedViewController(), alert) << "the alert is not refused behind the banner";
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(s.driver.alert(), alert);
    ASSERT_TRUE(s.driver.tapAlertAction("Not Now"));

    // The screen leaves the stack and is released while its banner still shows; the banner still goes.
    s.nav->popViewController(false);
    // The pop took the screen out of the stack and the next line drops the test's reference. That
    // the pointer then expires shows that the banner on show does not keep its presenter alive.
    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    s.driver.settle();
    EXPECT_TRUE(gone.expired());
    ASSERT_TRUE(banner->viewIfLoaded() && banner->viewIfLoaded()->window());
    // The presenter is gone by now, so the banner has to take its view out of the window without
    // help from it.
    banner->dismiss(false);
    EXPECT_EQ(banner->viewIfLoaded()->superview(), nullptr) << "no banner is left in the window";
    EXPECT_TRUE(s.driver.tap(s.root->view())) << "nothing lies over the screen";
}

TEST(AlertController, PresenterStaysAndHandlerRunsAfterTheAlertCloses) {
    Stack s;
    auto alert = AlertController::create("Title", "Message", AlertController::Style::alert);
    std::vector<std::string> events;
    alert->addAction(AlertAction::create("OK", AlertAction::Style::defaultStyle, [&](AlertAction&) {
        // The handler looks at the driver's alert at the moment it runs, so the text it records
        // tells whether the alert had already closed. A handler that presents something else
        // depends on this order.
        events.emplace_back(s.driver.alert() ? "handler while shown" : "handler after close");
    }));
    alert->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel));
    s.root->present(alert, true);
    s.driver.settle();
    EXPECT_EQ(*s.log, Log{});  // an alert does not make its presenter disappear
    EXPECT_EQ(s.driver.alert(), alert);
    // The numbers are the positions in which the actions were added: OK is 0 and Cancel is 1. {1,
    // 0} therefore puts Cancel first.
    EXPECT_EQ(alert->displayOrder(), (std::vector<std::size_t>{1, 0}));  // cancel on the left
    // buttonForAction takes the position of adding, not the place on screen, so 1 is still the
    // cancel button.
    EXPECT_LT(alert->buttonForAction(1)->frame().x(), alert->buttonForAction(0)->frame().x());
    EXPECT_TRUE(s.driver.tapAlertAction("OK"));
    EXPECT_EQ(events, std::vector<std::string>{"handler after close"});
    EXPECT_EQ(s.driver.alert(), nullptr);
}

TEST(AlertController, ItsDimmingCoversTheScreensAndTheStatusStripKeepsItsOwnColourOverIt) {
    // As the phone's status bar, the strip lies over everything: a screen that wants it dimmed under an alert gives
    // it the dimmed colour, which a second dimming would darken into a dark band.
    Stack s;
    // The strip belongs to the shared application and not to this stack, so a colour set here
    // stays until it is set again. The test ends with the strip without a colour.
    auto strip = Application::shared().statusBarView();
    strip->setBackgroundColor(Color::rgba(1, 0, 0, 1));
    s.root->view()->setBackgroundColor(Color::whiteColor());
    const Point inStrip{5, strip->frame().midY()};
    // Both points lie near the left edge, clear of the alert's box, so the difference between them
    // is whether the strip covers them.
    const Point below{5, strip->frame().maxY() + 30};
    // Window points are used directly as pixel positions, with the fraction cut off.
    auto at = [](const std::shared_ptr<Image>& shot, Point p) {
        return shot->pixelColor(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto before = s.driver.window()->snapshot();
    EXPECT_NEAR(at(before, inStrip).red, 1, 0.02);

    auto alert = AlertController::create("Title", "Message", AlertController::Style::alert);
    alert->addAction(AlertAction::create("OK", AlertAction::Style::defaultStyle));
    s.root->present(alert, false);
    s.driver.settle();
    auto dimmed = s.driver.window()->snapshot();
    EXPECT_NEAR(at(dimmed, inStrip).red, 1, 0.02) << "the strip as the app coloured it, dimmed once by the app alone";
    EXPECT_NEAR(at(dimmed, inStrip).green, 0, 0.02);
    // The dimming leaves 0.6 of the brightness, so a red of 1 becomes 0.6. The pixel from before
    // the alert is the reference, and the check holds whatever colour is drawn at that point.
    EXPECT_NEAR(at(dimmed, below).red, at(before, below).red * 0.6, 0.02) << "the screen under the alert's dimming";
    // The alert's box still lies over the screens, in its own colours.
    auto box = alert->buttonForAction(0)->convertRectTo(alert->buttonForAction(0)->bounds(), nullptr);
    // Three points in from the button's corner, the sample hits its background and not the letters
    // of the title.
    const auto button = dimmed->pixelColor(static_cast<int>(box.x() + 3), static_cast<int>(box.y() + 3));
    EXPECT_GT(button.red, 0.9);

    // A strip without colour lets the dimming through to the top of the window.
    strip->setBackgroundColor(std::nullopt);
    auto clear = s.driver.window()->snapshot();
    EXPECT_NEAR(at(clear, inStrip).red, at(clear, below).red, 0.02);
}

TEST(AlertController, ActionSheetPutsCancelApartAtTheBottom) {
    Stack s;
    // Both title and message are left out, so the sheet consists of its actions alone.
    auto sheet = AlertController::create(std::nullopt, std::nullopt, AlertController::Style::actionSheet);
    for (auto [title, style] : {std::pair{"Cancel", AlertAction::Style::cancel},
                                {"Delete", AlertAction::Style::destructive},
                                {"Share", AlertAction::Style::defaultStyle}})
        sheet->addAction(AlertAction::create(title, style));
    s.root->present(sheet, false);
    s.driver.settle();
    // Cancel was added first, as 0, Delete as 1 and Share as 2. The order shown is Delete, Share,
    // Cancel: the cancel action moves to the end and the others keep the order of adding.
    EXPECT_EQ(sheet->displayOrder(), (std::vector<std::size_t>{1, 2, 0}));
    // Frames are relative to a view's own superview, and the cancel button stands apart from the
    // others. Converting to window coordinates makes the two positions comparable.
    auto cancel = sheet->buttonForAction(0)->convertRectTo(sheet->buttonForAction(0)->bounds(), nullptr);
    auto share = sheet->buttonForAction(2)->convertRectTo(sheet->buttonForAction(2)->bounds(), nullptr);
    EXPECT_GT(cancel.y(), share.maxY());
    // "root" is still among the texts because a sheet leaves its presenter on screen.
    EXPECT_EQ(s.driver.visibleTexts(), (std::vector<std::string>{"root", "Delete", "Share", "Cancel"}));
}

TEST(ViewController, AppearanceHooksRunForEveryControllerThatReachesTheBaseSteps) {
    Stack s;
    std::vector<std::string> seen;
    // The hook is set on the class, not on one controller. It is set after the stack has been
    // shown, so root's first appearance is not among the names seen.
    ViewController::setAppearanceHook(ViewController::AppearanceStep::willAppear,
                                      [&](ViewController& c, bool) { seen.push_back(c.className()); });
    auto alert = AlertController::create("t", std::nullopt, AlertController::Style::alert);
    s.root->present(alert, false);
    s.nav->pushViewController(Screen::create("x", s.log), false);
    // The pushed Screen is listed as "ViewController", since it brings no class name of its own.
    // It also shows that a screen pushed under an open alert still gets its appearance step.
    EXPECT_EQ(seen, (std::vector<std::string>{"AlertController", "ViewController"}));
}

TEST(TabBarController, TabImagesTakeTheTabsTintUnlessTheyKeepTheirOwnColours) {
    auto square = ImageRenderer({10, 10}).image([](GraphicsContext& c) {
        c.fill({0, 0, 10, 10}, Color::blackColor());
    });
    auto first = ViewController::create(), second = ViewController::create();
    first->tabBarItem().setImage(square);
    // Both tabs use the same picture; the rendering mode is the one difference between them.
    second->tabBarItem().setImage(square->withRenderingMode(Image::RenderingMode::alwaysOriginal));
    auto tabs = TabBarController::create();
    tabs->tabBar()->setTintColor(Color::whiteColor());
    tabs->tabBar()->unselectedItemTintColor = Color::rgba(0.5, 0.6, 0.8);
    tabs->setViewControllers({first, second});
    auto driver = ui::testing::UITestDriver::show(tabs);
    const auto& buttons = tabs->tabBar()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // An image with no mode of its own is turned into a template, which is drawn in the tint. One
    // marked alwaysOriginal has to pass through unchanged.
    EXPECT_EQ(buttons[0]->currentImage()->renderingMode(), Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(buttons[1]->currentImage()->renderingMode(), Image::RenderingMode::alwaysOriginal);
    // The first tab is selected from the start and takes the bar's tint, while the second takes
    // the colour for unselected items.
    EXPECT_EQ(buttons[0]->tintColor(), Color::whiteColor());
    EXPECT_EQ(buttons[1]->tintColor(), Color::rgba(0.5, 0.6, 0.8));
}

TEST(TabBarController, SwitchingTabsGivesAppearanceCallsAndAsksBeforeUserTaps) {
    auto log = std::make_shared<Log>();
    auto first = Screen::create("first", log), second = Screen::create("second", log);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({first, second});
    int asked = 0;
    // The count goes up before it is compared: the first question gives 1 > 1 and is refused, the
    // second gives 2 > 1 and is allowed.
    tabs->shouldSelect = [&](TabBarController&, ViewController&) { return ++asked > 1; };
    auto driver = ui::testing::UITestDriver::show(tabs);
    log->clear();
    ASSERT_TRUE(driver.tap("Tab1"));
    EXPECT_EQ(tabs->selectedIndex(), 0u);  // refused the first time
    ASSERT_TRUE(driver.tap("Tab1"));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // The list starts with the load of the second screen, so the refused tap left no trace: it
    // neither loaded the screen nor sent an appearance call.
    EXPECT_EQ(*log, (Log{"second.load", "first.willDisappear", "second.willAppear", "first.didDisappear",
                         "second.didAppear"}));
    EXPECT_EQ(second->tabBarController(), tabs);
    // The bar covers the lower part of the screen, and the safe area tells the screen by how much.
    EXPECT_EQ(second->safeAreaInsets().bottom, TabBar::height);
}

TEST(TabBarController, TappingTheShownTabAgainReturnsItsStackToItsFirstScreen) {
    auto log = std::make_shared<Log>();
    auto first = Screen::create("first", log);
    auto stack = NavigationController::create(first);
    auto other = Screen::create("other", log);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({stack, other});
    auto driver = ui::testing::UITestDriver::show(tabs);
    stack->pushViewController(Screen::create("second", log), false);
    stack->pushViewController(Screen::create("third", log), false);
    driver.settle();
    // Tab0 is already selected, so the tap changes no tab and takes the stack from three screens
    // back to one.
    ASSERT_TRUE(driver.tap("Tab0"));
    driver.settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // Choosing the other tab and coming back keeps where each stack was.
    stack->pushViewController(Screen::create("again", log), false);
    ASSERT_TRUE(driver.tap("Tab1"));
    ASSERT_TRUE(driver.tap("Tab0"));
    driver.settle();
    // Two screens remain, the first and "again". Coming back from another tab is a change of
    // selection and must not count as a second tap on the shown tab.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST(TabBarController, ATabShowsItsImageAboveItsTitle) {
    auto glyph = ImageRenderer({24, 24}).image([](GraphicsContext& c) { c.fill({0, 0, 24, 24}, Color::blackColor()); });
    auto first = ViewController::create(), second = ViewController::create();
    first->tabBarItem().setImage(glyph);
    first->tabBarItem().setTitle("Home");
    second->tabBarItem().setImage(glyph);
    second->tabBarItem().setTitle("Settings");
    auto tabs = TabBarController::create();
    tabs->setViewControllers({first, second});
    auto driver = ui::testing::UITestDriver::show(tabs);
    driver.settle();
    for (const auto& button : tabs->tabBar()->buttons()) {
        // Both frames are in the button's own coordinates, so they can be compared with each
        // other, with the button's middle and with the bar's height.
        Rect image = button->imageView()->frame(), title = button->titleLabel()->frame();
        EXPECT_LE(image.maxY(), title.y());
        EXPECT_NEAR(image.midX(), button->bounds().midX(), 0.5);
        EXPECT_NEAR(title.midX(), button->bounds().midX(), 0.5);
        EXPECT_GE(image.y(), 0);
        EXPECT_LE(title.maxY(), TabBar::height);
    }
    // Drawn, not only placed: the first tab's image shows in the tint, its title below it.
    auto shown = driver.window()->snapshot(1);
    const auto& firstTab = tabs->tabBar()->buttons()[0];
    // The image's centre is in the button's coordinates and is converted by the button. The
    // nullptr target stands for the window, whose points match the pixels of a snapshot taken at
    // scale 1.
    Point middle = firstTab->convertPointTo(firstTab->imageView()->frame().center(), nullptr);
    // A point close to the bar's corner, away from image and title, serves as the sample of the
    // bare background.
    Point corner = tabs->tabBar()->convertPointTo({1, 2}, nullptr);
    EXPECT_NE(shown->pixelColor(static_cast<int>(middle.x), static_cast<int>(middle.y)),
              shown->pixelColor(static_cast<int>(corner.x), static_cast<int>(corner.y)))
        << "the bar's background shows where the image should be";
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("Platform", "tab-bar")));
}

// Escape and Alt+Left, as the desktop's keyboard sends them.
TEST(DesktopBack, EscapeAndAltLeftGoBackWhereTheScreenShowsAWayBack) {
    for (const char* keys : {"Esc", "Alt+Left"}) {
        SCOPED_TRACE(keys);
        // A new stack for each key, as the first key has already emptied the one before it down to
        // its first screen.
        Stack s;
        auto second = Screen::create("second", s.log);
        s.nav->pushViewController(second, false);
        s.driver.settle();
        s.driver.nativeKeys(keys);
        s.driver.settle();
        EXPECT_EQ(s.nav->viewControllers().size(), 1u);
        s.driver.nativeKeys(keys);  // the first screen has no way back
        EXPECT_EQ(s.nav->viewControllers().size(), 1u);
    }
    {  // a hidden back button, or a hidden bar, keeps the screen
        Stack s;
        auto second = Screen::create("second", s.log);
        // The stack could still pop here. Escape follows what the screen shows, so a hidden back
        // button blocks it too.
        second->navigationItem().setHidesBackButton(true);
        s.nav->pushViewController(second, false);
        s.driver.settle();
        s.driver.nativeKeys("Esc");
        EXPECT_EQ(s.nav->viewControllers().size(), 2u);
        second->navigationItem().setHidesBackButton(false);
        // The back button is allowed again, so what keeps the screen this time is the hidden bar
        // alone.
        s.nav->setNavigationBarHidden(true, false);
        s.driver.settle();
        s.driver.nativeKeys("Esc");
        EXPECT_EQ(s.nav->viewControllers().size(), 2u);
    }
    {  // a presented stack's "Cancel" in the back button's place
        Stack s;
        int cancelled = 0;
        auto sheet = Screen::create("sheet", s.log);
        sheet->navigationItem().setLeftBarButtonItem(BarButtonItem::create("Cancel", [&] { ++cancelled; }));
        // The sheet is the first screen of its own stack and has nothing to pop to. Escape presses
        // its left bar button instead, and the counter shows that the button's action ran.
        s.root->present(NavigationController::create(sheet), false);
        s.driver.settle();
        s.driver.nativeKeys("Esc");
        EXPECT_EQ(cancelled, 1);
    }
    {  // a back control drawn in the screen's own view, under a hidden bar: pressed while it shows and is enabled
        Stack s;
        auto second = Screen::create("second", s.log);
        s.nav->pushViewController(second, false);
        s.nav->setNavigationBarHidden(true, false);
        auto back = Button::create(Button::Type::custom);
        back->setFrame({8, 24, 44, 44});
        int taps = 0;
        back->addAction(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
        second->view()->addSubview(back);
        // Adding the button to the view is not enough; it has to be named as the screen's back
        // control for the keys to press it.
        setBackButtonInView(*second, back);
        s.driver.settle();
        for (const char* keys : {"Esc", "Alt+Left"}) s.driver.nativeKeys(keys);
        EXPECT_EQ(taps, 2);
        back->setEnabled(false);
        s.driver.nativeKeys("Esc");
        // Enabled again before it is hidden, so that each of the two conditions is tried on its
        // own.
        back->setEnabled(true);
        back->setHidden(true);
        s.driver.nativeKeys("Esc");
        EXPECT_EQ(taps, 2) << "a disabled or hidden control is not pressed";
        back->setHidden(false);
        // Shown and enabled again, the control takes the third tap. The last check of the block
        // expects the count to stay at 3.
        s.driver.nativeKeys("Esc");
        // Only while its screen is on top: a screen pushed over it, with no way back of its own, stays.
        s.nav->setNavigationBarHidden(false, false);
        s.nav->pushViewController(Screen::create("third", s.log), false);
        // With the bar hidden and no back control of its own, the third screen offers no way back.
        // A control in the covered second screen must not be pressed in its place.
        s.nav->setNavigationBarHidden(true, false);
        s.driver.settle();
        s.driver.nativeKeys("Esc");
        EXPECT_EQ(taps, 3);
    }
}

TEST(DesktopBack, EscapeTakesAnAlertsCancelActionAndLeavesAnAlertWithoutOne) {
    Stack s;
    std::vector<std::string> chosen;
    auto alert = AlertController::create("Remove?", std::nullopt, AlertController::Style::alert);
    alert->addAction(AlertAction::create("Remove", AlertAction::Style::destructive,
                                         [&](AlertAction&) { chosen.push_back("remove"); }));
    alert->addAction(
        AlertAction::create("Keep", AlertAction::Style::cancel, [&](AlertAction&) { chosen.push_back("keep"); }));
    s.root->present(alert, false);
    s.driver.settle();
    // The test stops here if the alert is not on top, since the key press would then be tried on
    // another screen.
    ASSERT_EQ(s.driver.topViewController(), alert);
    s.driver.nativeKeys("Esc");
    s.driver.settle();
    // Escape runs the handler of the cancel-style action, "Keep", whatever its title or place, and
    // closes the alert. The destructive one must not run.
    EXPECT_EQ(chosen, (std::vector<std::string>{"keep"}));
    EXPECT_NE(s.driver.topViewController(), alert);

    auto only = AlertController::create("Done", std::nullopt, AlertController::Style::alert);
    only->addAction(
        AlertAction::create("OK", AlertAction::Style::defaultStyle, [&](AlertAction&) { chosen.push_back("ok"); }));
    s.root->present(only, false);
    s.driver.settle();
    ASSERT_EQ(s.driver.topViewController(), only);
    s.driver.nativeKeys("Esc");
    s.driver.settle();
    // The single action has the default style, so Escape finds no cancel action: the alert stays
    // open and "ok" is not added to the one choice made before.
    EXPECT_EQ(s.driver.topViewController(), only);
    EXPECT_EQ(chosen.size(), 1u);
}
