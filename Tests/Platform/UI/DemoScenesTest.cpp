/*
 * Plays the demo screens as a user would, through a UITestDriver, and checks both what is on
 * screen and the log the screens share. Each test starts from its own Demo, so log, navigation
 * stack and driver begin fresh. Input only starts transitions, animations and scrolling; the tests
 * then move virtual time on with settle or advance before they read the outcome. Checks on the log
 * depend on when it was last cleared, because it gathers entries from the moment the home screen
 * loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Platform/UI/Demo/DemoScenes.h"

using namespace ui;
using demo::Log;

namespace {
// The members build on one another in declaration order: the log goes into makeDemo, its
// controller into the driver, and home is read from the stack last. The cast to HomeScreen is
// unchecked, so it relies on nothing having been pushed yet.
struct Demo {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<NavigationController> nav = demo::makeDemo(log);
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(nav);
    std::shared_ptr<demo::HomeScreen> home = std::static_pointer_cast<demo::HomeScreen>(nav->topViewController());

    // Settling before lastForm is read means callers get the form with its push finished and its
    // frames ready to measure.
    std::shared_ptr<demo::FormScreen> openForm() {
        driver.tap("openForm");
        driver.settle();
        return home->lastForm;
    }
};
}  // namespace

TEST(DemoScenes, PushAndPopThroughTheDriverInAppearanceOrder) {
    Demo d;
    EXPECT_EQ(*d.log, (Log{"home.load", "home.willAppear", "home.didAppear"}));
    // Without this the three entries from the first showing would stand before those of the push.
    d.log->clear();
    auto form = d.openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(*d.log,
              (Log{"form.load", "home.willDisappear", "form.willAppear", "home.didDisappear", "form.didAppear"}));
    EXPECT_EQ(d.driver.navigationStack(), (std::vector<std::shared_ptr<ViewController>>{d.home, form}));
    EXPECT_EQ(d.driver.navigationController()->navigationBar()->titleLabel()->text(), "Sign In");
    d.log->clear();
    ASSERT_TRUE(d.driver.tapText("Demo"));  // the back button carries the previous title
    d.driver.settle();
    // No load entry appears here: the home view stayed loaded under the form, so going back only
    // makes it appear again.
    EXPECT_EQ(*d.log, (Log{"form.willDisappear", "home.willAppear", "form.didDisappear", "home.didAppear"}));
    EXPECT_EQ(d.driver.navigationStack().size(), 1u);
}

TEST(DemoScenes, AlertAndActionSheetRunTheirHandlersAfterClosing) {
    Demo d;
    d.driver.tap("showAlert");
    d.driver.settle();
    ASSERT_TRUE(d.driver.alert());
    auto texts = d.driver.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Connection lost"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Try again?"), texts.end());
    EXPECT_FALSE(d.driver.tap("openForm"));  // covered by the alert
    EXPECT_TRUE(d.driver.tapAlertAction("Retry"));
    // Nothing settles between the action and these checks, so tapAlertAction must return with the
    // handler run and the alert gone.
    EXPECT_EQ(d.driver.text("status"), "Retrying");
    EXPECT_FALSE(d.driver.alert());
    d.driver.tap("showSheet");
    d.driver.settle();
    ASSERT_TRUE(d.driver.alert());
    EXPECT_EQ(d.driver.alert()->preferredStyle(), AlertController::Style::actionSheet);
    EXPECT_TRUE(d.driver.tapAlertAction("Date"));
    EXPECT_EQ(d.driver.text("status"), "Sorted by Date");
    EXPECT_EQ(*d.log, (Log{"home.load", "home.willAppear", "home.didAppear"}));  // alerts never hid the screen
}

TEST(DemoScenes, FormFieldsFollowTheDelegateOrderAndSecureEntryRules) {
    Demo d;
    auto form = d.openForm();
    d.driver.tap("userName");
    d.driver.type("jo hn");
    EXPECT_EQ(form->userName->text(), "john");  // the space was refused
    d.driver.pressReturn();                     // moves on to the password
    d.driver.type("pw");
    EXPECT_EQ(form->password->text(), "pw");
    // Leaving the password and coming back arms the secure field: the next character replaces "pw"
    // instead of following it.
    d.driver.tap("userName");
    d.driver.tap("password");
    form->delegateCalls.clear();
    d.driver.type("s");
    EXPECT_EQ(form->password->text(), "s");  // the returning secure field starts afresh
    // The change covers the old text, from position 0 for 2 characters, rather than an insertion
    // at position 2.
    EXPECT_EQ(form->delegateCalls, Log{"password.change@0+2"});
    EXPECT_EQ(d.driver.findText("Password"), nullptr);  // placeholder gone while there is text
    // The refused space adds nothing, and replacing "pw" with "s" counts once: 4 + 2 + 1 = 7.
    EXPECT_EQ(form->editingChanges, 7);                 // j, o, h, n, p, w, s
}

TEST(DemoScenes, WrongPasswordShowsTheErrorAndTheRowMovesUnderIt) {
    Demo d;
    auto form = d.openForm();
    double before = form->rememberLabel->frame().y();
    // With no error showing, the row hangs 24 points under the password field; once the error is
    // there it hangs 12 points under that label instead.
    EXPECT_EQ(before, form->password->frame().maxY() + 24);
    d.driver.tap("password");
    d.driver.type("wrong");
    d.driver.tap("signIn");
    d.driver.settle();
    EXPECT_EQ(d.driver.firstResponder(), nullptr);
    ASSERT_TRUE(d.driver.find("error"));
    EXPECT_EQ(form->rememberLabel->frame().y(), form->errorLabel->frame().maxY() + 12);
    EXPECT_GT(form->rememberLabel->frame().y(), before);
}

TEST(DemoScenes, InequalitiesAndIntrinsicSizesSizeTheForm) {
    Demo d;
    auto form = d.openForm();
    EXPECT_EQ(form->signIn->frame().width(), 120);  // the short title stays at the minimum width
    form->signIn->setTitle("Sign in with a rather long title that keeps going on and on and on");
    // The new title changes the button's width only through layout, so a pass is forced before the
    // frames are read.
    form->view()->layoutIfNeeded();
    double margins =
        form->view()->bounds().width() - form->view()->layoutMargins().left - form->view()->layoutMargins().right;
    EXPECT_EQ(form->signIn->frame().width(), margins);  // capped by the margins
    EXPECT_EQ(form->rememberLabel->frame().size, form->rememberLabel->intrinsicContentSize());
    EXPECT_EQ(form->userName->frame().height(), 44);
}

TEST(DemoScenes, AnimationCompletesInVirtualTime) {
    Demo d;
    d.driver.tap("animate");
    EXPECT_EQ(d.driver.text("status"), "Fading");
    // A quarter of a second in, the fade must be under way but not over. The wide bounds leave the
    // timing curve free; at 0.55 seconds in total the completion must have set the status.
    d.driver.advance(0.25);
    EXPECT_GT(d.home->badge->presentationAlpha(), 0.1);
    EXPECT_LT(d.home->badge->presentationAlpha(), 0.9);
    d.driver.advance(0.3);
    EXPECT_EQ(d.driver.text("status"), "Faded");
}

TEST(DemoScenes, ScreenshotOfTheFormIsWrittenToTheBuildFolder) {
    Demo d;
    auto form = d.openForm();
    d.driver.tap("userName");
    d.driver.type("jane");
    auto folder = std::filesystem::current_path() / "Screenshots";
    std::filesystem::create_directories(folder);
    auto path = folder / "DemoForm.png";
    // An old picture must not stand in for a failed write, so it goes before the new one is taken.
    std::filesystem::remove(path);
    ASSERT_TRUE(d.driver.grab(path, 2));
    auto image = Image::fromFile(path);
    ASSERT_TRUE(image);
    // A 375 by 667 point screen at scale 2.
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    // The sign-in button's blue is where the layout put it.
    Point center = form->signIn->convertRectTo(form->signIn->bounds(), nullptr).origin;
    // The point converted is the button's top left corner. Doubled into pixels and moved 6 across
    // and 20 down, it samples the fill 3 points in from the left edge.
    EXPECT_EQ(image->pixelColor(static_cast<int>(center.x * 2) + 6, static_cast<int>(center.y * 2) + 20).hexString(),
              Color::systemBlue().hexString());
}

TEST(DemoScenes, AThousandAccountsScrollWithFewCellsAndSelectThroughTheDriver) {
    Demo d;
    auto list = demo::ListScreen::create(d.log);
    d.nav->pushViewController(list, false);
    d.driver.settle();
    auto rows = d.driver.visibleRows(list->table);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (IndexPath{0, 0}));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), IndexPath{0, demo::ListScreen::hiddenRow}), 0);
    // The first row carries a long note and sized itself taller than a plain one.
    EXPECT_GT(list->table->rectForRow({0, 0}).height(), list->table->rectForRow({0, 1}).height());
    auto texts = d.driver.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Account 4"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Account 5"), texts.end());

    // A flick glides on in virtual time, then everything settles.
    d.driver.drag(list->table, {0, -300}, 0.2, 10);
    d.driver.advance(4);
    double offset = list->table->contentOffset().y;
    // The finger covers 300 points in 0.2 seconds, 1500 points a second, so the bound is 300 + 0.9
    // × 749.25, about 974: well past what the drag alone could reach.
    EXPECT_GT(offset, 300 + 0.9 * (1500 * 0.4995));
    rows = d.driver.visibleRows(list->table);
    ASSERT_FALSE(rows.empty());
    for (double y = offset; y < 40000; y += 600) d.driver.scroll(list->table, {0, y});
    // After a scroll through the list in steps of 600 points, the cells made still number about a
    // screenful, which holds only if cells leaving the screen are used again.
    EXPECT_LE(list->cellsMade, static_cast<int>(rows.size()) + 6);

    ASSERT_TRUE(d.driver.tapRow(list->table, {0, 998}));
    EXPECT_EQ(list->title(), "Account 998");
}

TEST(DemoScenes, PullingTheListRefreshesItWhileIndicatorsComeAndGo) {
    Demo d;
    auto list = demo::ListScreen::create(d.log);
    d.nav->pushViewController(list, false);
    d.driver.settle();
    // The resting offset is measured, not taken to be zero, so the later comparisons hold whatever
    // inset the table has.
    double top = list->table->contentOffset().y;

    d.driver.drag(list->table, {0, 400}, 0.6, 20);
    EXPECT_TRUE(list->refresh->isRefreshing());
    EXPECT_TRUE(list->table->verticalScrollIndicator());
    d.driver.advance(demo::ListScreen::refreshSeconds / 2);
    EXPECT_EQ(list->reloads, 0);
    // The content waits under the spinner until the reload is done.
    EXPECT_LT(list->table->contentOffset().y, top);
    // Half the refresh time has passed already, so this reaches one and a half times it and the
    // reload must have come, once.
    d.driver.advance(demo::ListScreen::refreshSeconds);
    EXPECT_EQ(list->reloads, 1);
    EXPECT_FALSE(list->refresh->isRefreshing());
    d.driver.settle();
    EXPECT_EQ(list->table->contentOffset().y, top);
    EXPECT_EQ(d.driver.visibleRows(list->table).front(), (IndexPath{0, 0}));
    // The indicator outlasts the scrolling: it lingers, then fades, and is gone only after both
    // durations.
    d.driver.advance(ScrollView::indicatorLingerDuration + ScrollView::indicatorFadeDuration);
    EXPECT_FALSE(list->table->verticalScrollIndicator());
}
