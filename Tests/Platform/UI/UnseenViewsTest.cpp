// A paint leaves out the views that cannot put a pixel on the canvas (beyond the window's edge, outside a clipping
// view) and draws every other one: what it shows is what the whole tree drawn afresh shows, pixel for pixel.

#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

using ui::Color;
using ui::Rect;

namespace {

// A view that fills its bounds and counts how often it was drawn.
class CountedView final : public ui::View {
public:
    using View::View;
    int draws = 0;
    void draw(ui::GraphicsContext& context, const Rect& rect) override {
        ++draws;
        context.fill(rect, Color::rgba(0.2, 0.5, 0.9, 1));
    }
};

std::shared_ptr<CountedView> counted(const Rect& frame) { return std::make_shared<CountedView>(frame); }

}  // namespace

TEST(UnseenViews, APaintLeavesOutWhatItCannotShowAndShowsWhatTheWholeTreeDraws) {
    auto screen = ui::ViewController::create();
    auto root = screen->view();
    root->setBackgroundColor(Color::whiteColor());
    auto driver = ui::testing::UITestDriver::show(screen);
    const double width = driver.window()->bounds().width();

    // A screen about to slide in from beyond the right edge, and one just touching it.
    auto beyond = counted({width + 10, 100, 120, 80});
    auto child = counted({10, 10, 30, 30});
    beyond->addSubview(child);
    auto touching = counted({width - 1, 200, 120, 80});
    // Rows of a clipping list: one in its clip, one scrolled out below it.
    auto list = ui::View::create({20, 300, 200, 100});
    list->setClipsToBounds(true);
    auto shownRow = counted({0, 10, 200, 40});
    auto hiddenRow = counted({0, 150, 200, 40});
    list->addSubview(shownRow);
    list->addSubview(hiddenRow);
    // Drawing that reaches past its own frame into view: an image filling past its bounds from beyond the left
    // edge, and a label's lines taller than its frame, above the top edge.
    auto wide = ui::ImageRenderer({30, 10}).image([](ui::GraphicsContext& c) {
        c.fill({0, 0, 15, 10}, Color::rgba(0.9, 0.1, 0.1, 1));
        c.fill({15, 0, 15, 10}, Color::rgba(0.1, 0.7, 0.2, 1));
    });
    auto image = ui::ImageView::create(wide);
    image->setFrame({-100, 450, 90, 60});
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setText("One line\nand another\nand a third");
    label->setFrame({20, -12, 200, 10});
    // A card beyond the edge whose shadow falls into view.
    auto card = counted({-60, 520, 58, 40});
    card->layer().shadowOpacity = 0.8;
    card->layer().shadowRadius = 6;
    card->layer().shadowOffset = {4, 0};
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{beyond, touching, list, image, label, card})
        root->addSubview(view);

    driver.settle();
    for (auto* view : {beyond.get(), child.get(), hiddenRow.get()}) view->draws = 0;
    for (auto* view : {touching.get(), shownRow.get(), card.get()}) view->draws = 0;
    root->setNeedsDisplay();
    driver.window()->displayIfNeeded();

    EXPECT_EQ(beyond->draws, 0) << "a view beyond the window's edge is left out, with its subviews";
    EXPECT_EQ(child->draws, 0);
    EXPECT_EQ(hiddenRow->draws, 0) << "a row outside its list's clip is left out";
    EXPECT_EQ(touching->draws, 1) << "a view that reaches into the window is drawn";
    EXPECT_EQ(shownRow->draws, 1);
    EXPECT_GT(card->draws, 0) << "a view whose shadow falls into the window is drawn";
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(*driver.window()), 0);

    // The same once the screen slides: what comes into view is drawn, and what leaves it is left out.
    for (auto* view : {beyond.get(), hiddenRow.get(), shownRow.get()}) view->draws = 0;
    beyond->setFrame({width - 100, 100, 120, 80});
    list->setBounds({0, 140, 200, 100});
    driver.window()->displayIfNeeded();
    EXPECT_EQ(beyond->draws, 1);
    EXPECT_EQ(hiddenRow->draws, 1);
    EXPECT_EQ(shownRow->draws, 0) << "the row scrolled out of the clip is no longer drawn";
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(*driver.window()), 0);
}
