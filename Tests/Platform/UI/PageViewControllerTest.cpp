/*
 * Turns pages by swipe, by slow drag and by code, and checks the page left showing, the order of
 * appearance calls and the reports of finished turns. One Pages object acts as data source and
 * delegate: the pager asks it for the neighbour of a page and tells it how each turn ended, while
 * the pages themselves write to a log they share. Turns run in virtual time, so the driver has to
 * settle or advance before a result is read.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Navigation/PageViewController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Platform/UI/Demo/DemoScenes.h"

using namespace ui;
using demo::Log;

namespace {
struct Pages : PageViewControllerDataSource, PageViewControllerDelegate {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<ViewController>> pages;
    Log finished;
    Pages() {
        for (int i = 0; i < 3; ++i)
            pages.push_back(std::make_shared<demo::LoggingScreen>("p" + std::to_string(i), log));
    }
    // Pages are told apart by address, and one that isn't in the list gives -1, which both
    // neighbour lookups must turn into null.
    int indexOf(ViewController& page) const {
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == &page) return static_cast<int>(i);
        return -1;
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerBefore(PageViewController&,
                                                                           ViewController& page) override {
        int i = indexOf(page);
        return i > 0 ? pages[static_cast<std::size_t>(i - 1)] : nullptr;
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerAfter(PageViewController&,
                                                                          ViewController& page) override {
        int i = indexOf(page);
        // Without the check for i >= 0, an unknown page (-1) would get page 0 as its successor.
        return i >= 0 && i + 1 < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(i + 1)] : nullptr;
    }
    void pageViewControllerDidFinishAnimating(PageViewController&, bool,
                                              const std::vector<std::shared_ptr<ViewController>>&,
                                              bool completed) override {
        // A turn that springs back is reported too, so the list holds one entry for each turn that
        // ended, not just for each page change.
        finished.push_back(completed ? "completed" : "cancelled");
    }
};
}  // namespace

TEST(PageViewController, SwipesTurnPagesAndShortSlowDragsSpringBack) {
    auto pages = std::make_shared<Pages>();
    auto pager = PageViewController::create();
    pager->dataSource = pages;
    pager->delegate = pages;
    pager->setViewControllers({pages->pages[0]}, PageViewController::NavigationDirection::forward, false);
    auto driver = ui::testing::UITestDriver::show(pager);
    EXPECT_EQ(*pages->log, (Log{"p0.willAppear", "p0.didAppear"}));
    // Clearing here leaves only the calls of the coming swipe for the exact comparison below.
    pages->log->clear();

    driver.swipe(pager->view(), ui::testing::UITestDriver::Direction::left, 120);
    driver.settle();
    ASSERT_EQ(pager->viewControllers().size(), 1u);
    EXPECT_EQ(pager->viewControllers().front(), pages->pages[1]);
    // The page turned away from must no longer be a child once the turn is over.
    EXPECT_EQ(pager->children(), pager->viewControllers());
    EXPECT_EQ(*pages->log, (Log{"p0.willDisappear", "p1.willAppear", "p0.didDisappear", "p1.didAppear"}));
    EXPECT_EQ(pages->finished, Log{"completed"});
    EXPECT_EQ(pages->pages[1]->view()->frame(), pager->view()->bounds());

    driver.pan({250, 300}, {150, 300}, 10, 2.0);  // slow and short of half a page
    driver.settle();
    EXPECT_EQ(pager->viewControllers().front(), pages->pages[1]);
    EXPECT_EQ(pages->finished.back(), "cancelled");
    EXPECT_EQ(pages->pages[1]->view()->frame(), pager->view()->bounds());

    driver.swipe(pager->view(), ui::testing::UITestDriver::Direction::right, 120);
    driver.settle();
    driver.swipe(pager->view(), ui::testing::UITestDriver::Direction::right, 120);  // nothing before the first page
    driver.settle();
    EXPECT_EQ(pager->viewControllers().front(), pages->pages[0]);
    // The three are completed, cancelled and completed; the last swipe found no page before the
    // first, so no turn took place and nothing was reported.
    EXPECT_EQ(pages->finished.size(), 3u);
}

TEST(PageViewController, SettingPagesByCodeSlidesInFromTheDirection) {
    auto pages = std::make_shared<Pages>();
    auto pager = PageViewController::create();
    pager->setViewControllers({pages->pages[0]}, PageViewController::NavigationDirection::forward, false);
    auto driver = ui::testing::UITestDriver::show(pager);
    // An empty optional means the completion hasn't run yet, which a plain bool could not tell
    // from a run that passed false.
    std::optional<bool> done;
    // Page 2 comes after page 0 in the list, yet reverse brings it in from the left: the argument
    // decides the side, not the order of the pages. No data source is needed for this.
    pager->setViewControllers({pages->pages[2]}, PageViewController::NavigationDirection::reverse, true,
                              [&](bool finished) { done = finished; });
    // At 0.15 seconds the slide is still under way and the presentation frame gives the position
    // on the way; by 0.35 it must have ended.
    driver.advance(0.15);
    EXPECT_FALSE(done);
    EXPECT_LT(pages->pages[2]->view()->presentationFrame().x(), 0);  // coming in from the left
    driver.advance(0.2);
    EXPECT_EQ(done, true);
    EXPECT_EQ(pager->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{pages->pages[2]}));
    EXPECT_FALSE(pages->pages[0]->view()->superview());
}
