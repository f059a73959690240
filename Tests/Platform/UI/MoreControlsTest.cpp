/*
 * Drives small controls, rich text and animated images through their public calls and checks what
 * a user would see. Views that need touches or running time are added to a view controller's view
 * and shown through UITestDriver, which supplies the taps, drags and virtual clock; the spinner
 * and string tests need no window. Opened links collect in the one shared Application, so a test
 * that compares the whole list depends on what ran before it, and the scrolling test resets the
 * application at its start and end.
 */
#include <gtest/gtest.h>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/ActivityIndicator.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Views/Switch.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextView.h"

using namespace ui;

TEST(Switch, FlipsOnTapsOnlyAndReportsThem) {
    auto screen = ViewController::create();
    auto toggle = Switch::create();
    toggle->setFrame({20, 100, 51, 31});
    screen->view()->addSubview(toggle);
    int changes = 0;
    toggle->addAction(ControlEvent::valueChanged, [&](Control&) { ++changes; });
    auto driver = ui::testing::UITestDriver::show(screen);
    // The action is already registered here, so a count of 0 shows that setting the value by code
    // stays silent. The tap then flips on to off and reports once.
    toggle->setOn(true);
    EXPECT_EQ(changes, 0);
    driver.tap(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

TEST(PageControl, TapsStepOnePageTowardsTheTappedSide) {
    auto screen = ViewController::create();
    auto pages = PageControl::create();
    pages->setFrame({0, 100, 200, 26});
    pages->setNumberOfPages(3);
    screen->view()->addSubview(pages);
    auto driver = ui::testing::UITestDriver::show(screen);
    // The control spans x 0 to 200, so 150 lies right of its middle and 20 left of it. Three taps
    // go 0, 1, 2 and then stay at 2, as there is no fourth page.
    driver.tapAt({150, 110});
    driver.tapAt({150, 110});
    driver.tapAt({150, 110});
    EXPECT_EQ(pages->currentPage(), 2);
    driver.tapAt({20, 110});
    EXPECT_EQ(pages->currentPage(), 1);
    // Page 1 no longer exists once a single page is left, so the current page has to fall back to
    // 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST(ActivityIndicator, ShowsOnlyWhileAnimating) {
    auto spinner = ActivityIndicator::create();
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->layerAnimationKeys().size(), 1u);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Stopping must also take the animation off the layer; hiding alone would leave it running
    // unseen.
    EXPECT_TRUE(spinner->layerAnimationKeys().empty());
}

TEST(AttributedString, AttributesOverUtf16RangesSplitAndMerge) {
    TextAttributes bold;
    bold.font = Font::boldSystemFont(12);
    AttributedString s("I agree to the Terms", {});
    // Characters 15 to 19 are "Terms", which splits the text into two runs. The link added next
    // covers exactly the same range, so it joins the bold run and the count stays at two.
    s.addAttributes(bold, {15, 5});
    TextAttributes link;
    link.link = "https://example.com/terms";
    s.addAttributes(link, {15, 5});
    ASSERT_EQ(s.runs().size(), 2u);
    TextRange range;
    // Index 17 is in the middle of the word, yet the range handed back is the whole run, with the
    // attributes of both calls combined.
    auto at = s.attributesAt(17, &range);
    EXPECT_EQ(range, (TextRange{15, 5}));
    EXPECT_EQ(at.link, "https://example.com/terms");
    EXPECT_EQ(at.font, bold.font);
    AttributedString emoji("😀x");
    // The emoji lies outside the 16-bit range and takes a surrogate pair, so it counts as 2 and
    // "x" sits at index 2.
    EXPECT_EQ(emoji.length(), 3);
    EXPECT_EQ(emoji.substring({2, 1}).string(), "x");
}

TEST(AttributedString, AppendingMergesRunsOnlyWhereTheStringsMeetAndMayAppendItself) {
    TextAttributes bold;
    bold.font = Font::boldSystemFont(12);
    AttributedString s("ab", {});
    s.append(AttributedString("cd", bold));
    AttributedString tail("ef", bold);
    tail.append(AttributedString("g", {}));
    // The bold "cd" meets the bold "ef" and they become one run of 4 starting at 2, between plain
    // "ab" and plain "g".
    s.append(tail);
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, (TextRange{2, 4}));
    // Source and target are the same object, so the runs read must be those from before the text
    // grew. The plain "g" at 6 meets the plain "ab" at 7, giving one run {6, 3}; 3 + 3 runs less
    // that merge leaves 5.
    s.append(s);
    EXPECT_EQ(s.string(), "abcdefgabcdefg");
    ASSERT_EQ(s.runs().size(), 5u);
    EXPECT_EQ(s.runs()[2].range, (TextRange{6, 3}));
    EXPECT_EQ(s.runs()[4].range, (TextRange{13, 1}));
}

TEST(TextView, TappingALinkAsksTheDelegateThenOpensIt) {
    auto screen = ViewController::create();
    auto text = TextView::create();
    text->setFrame({0, 100, 375, 100});
    AttributedString content("Read the ");
    TextAttributes link;
    link.link = "https://example.com/privacy";
    content.append(AttributedString("privacy policy", link));
    text->setAttributedText(content);
    std::vector<std::string> asked;
    text->shouldInteractWithURL = [&](TextView&, const std::string& url, TextRange range) {
        asked.push_back(url + "@" + std::to_string(range.location));
        // The URL is pushed first, so the size is 1 on the first tap, which refuses, and 2 on the
        // second, which allows.
        return asked.size() > 1;
    };
    screen->view()->addSubview(text);
    auto driver = ui::testing::UITestDriver::show(screen);
    // Measuring the text up to "pri" puts the tap inside the link whatever the font's widths are.
    double x = text->textContainerInset.left + text->font().widthOfText("Read the pri");
    Point onLink = text->convertPointTo({x, text->textContainerInset.top + 5}, nullptr);
    driver.tapAt(onLink);
    EXPECT_TRUE(Application::shared().openedURLs().empty());  // refused the first time
    driver.tapAt(onLink);
    // The 9 is where the link's run starts, after the nine characters of "Read the ", not the
    // character that was tapped.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.com/privacy@9", "https://example.com/privacy@9"}));
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"https://example.com/privacy"});
    driver.tapAt(text->convertPointTo({text->textContainerInset.left + 3, text->textContainerInset.top + 5}, nullptr));
    EXPECT_EQ(asked.size(), 2u);  // plain text is no link
}

// In a frame shorter than its text the view scrolls its own text: the content is the text at the view's width,
// taps find the character under the finger wherever the text has scrolled to, and a range is scrolled into the
// part the content insets leave.
TEST(TextView, ScrollsItsOwnTextInAShorterFrame) {
    ui::testing::resetApplication();
    auto screen = ViewController::create();
    auto text = TextView::create();
    text->setFrame({0, 100, 200, 120});
    text->textContainerInset = {0, 10, 0, 10};
    std::string body;
    for (int line = 0; line < 30; ++line) body += "Line " + std::to_string(line) + " of the terms. ";
    // The line break puts the link on a line of its own, so it starts at the left inset and is the
    // last thing in the text.
    body += "\n";
    AttributedString content(body);
    TextAttributes link;
    link.link = "https://example.com/end";
    content.append(AttributedString("the end", link));
    text->setAttributedText(content);
    screen->view()->addSubview(text);
    auto driver = ui::testing::UITestDriver::show(screen);
    driver.settle();
    EXPECT_EQ(text->contentSize(), (Size{200, text->sizeThatFits({200, 0}).height}));
    // The frame is 120 high, so this makes sure there is plenty to scroll before the drag relies
    // on it.
    ASSERT_GT(text->contentSize().height, 300);

    ASSERT_TRUE(driver.drag(text, {0, -2000}));
    // Past the end it springs back.
    driver.advance(5);
    EXPECT_NEAR(text->contentOffset().y, text->maximumContentOffset().y, 0.5) << "dragged to the end of the text";
    // The link is the text's last line: now on screen, it opens where it shows.
    const double lastLine = text->contentSize().height - 5;
    // The point is in the text view's scrolled content: x 12 is 2 past the left inset of 10, and
    // the conversion takes the scroll offset into account.
    driver.tapAt(text->convertPointTo({12, lastLine}, nullptr));
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"https://example.com/end"});

    text->setContentInset({40, 0, 0, 0});
    text->scrollRangeToVisible({0, 0});
    EXPECT_EQ(text->contentOffset(), (Point{0, -40})) << "the start shows below the top inset";
    // Ranges count UTF-16 units, hence text16::length rather than the byte size. The empty range
    // lies 3 characters into "the end", on the last line, so showing it means scrolling as far as
    // the content goes.
    text->scrollRangeToVisible({static_cast<int>(text16::length(body)) + 3, 0});
    EXPECT_EQ(text->contentOffset().y, text->maximumContentOffset().y);
    ui::testing::resetApplication();
}

TEST(ImageView, AnimatedImagesPlayInVirtualTimeWhileInAWindow) {
    std::vector<std::shared_ptr<Image>> frames;
    for (auto c : {Color::redColor(), Color::greenColor(), Color::blueColor()})
        frames.push_back(Image::filled({4, 4}, c));
    auto screen = ViewController::create();
    // The 0.3 seconds cover all three frames, 0.1 each, so two moments 0.1 apart show different
    // frames. The test compares those two with each other and need not know which frame is up at
    // either.
    auto view = ImageView::create(Image::animated(frames, 0.3));
    screen->view()->addSubview(view);
    EXPECT_EQ(view->displayedImage(), frames[0]);
    auto driver = ui::testing::UITestDriver::show(screen);
    driver.advance(0.1);
    auto now = view->displayedImage();
    driver.advance(0.1);
    EXPECT_NE(view->displayedImage(), now);
    view->setImage(frames[0]);  // a still image stops the animation
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->intrinsicContentSize(), (Size{4, 4}));
}
