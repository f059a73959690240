#include <gtest/gtest.h>

#include <functional>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/View.h"

using ui::Color;
using ui::Rect;
using ui::View;

namespace {
constexpr double kScale = 2;

std::shared_ptr<ui::Image> renderTree(View& root) {
    return ui::ImageRenderer(root.bounds().size, kScale).image([&](ui::GraphicsContext& c) { root.render(c); });
}

// A white page with one view on it casting a black shadow straight down.
struct Page {
    std::shared_ptr<View> root = View::create({0, 0, 100, 100});
    std::shared_ptr<View> card = View::create({20, 20, 60, 40});
    Page() {
        root->setBackgroundColor(Color::whiteColor());
        root->addSubview(card);
        auto& layer = card->layer();
        layer.shadowColor = Color::blackColor();
        layer.shadowOpacity = 0.5;
        layer.shadowOffset = {0, 6};
        layer.shadowRadius = 4;
    }
    // Darkness of the page at a point (0 white, 1 black).
    double shade(double x, double y, const ui::Image& image) const {
        return 1 - image.pixelColor(static_cast<int>(x * kScale), static_cast<int>(y * kScale)).red;
    }
};
}  // namespace

TEST(LayerShadow, ClearViewCastsNothing) {
    Page page;
    auto image = renderTree(*page.root);
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            ASSERT_EQ(image->pixelColor(x, y), Color::whiteColor()) << x << "," << y;
}

TEST(LayerShadow, OpaqueViewCastsTheShadowOfItsRoundedBounds) {
    for (double corner : {0.0, 10.0}) {
        SCOPED_TRACE(corner);
        Page page;
        page.card->setBackgroundColor(Color::redColor());
        page.card->layer().cornerRadius = corner;
        auto image = renderTree(*page.root);
        // The same as the path's own shadow under the filled shape.
        auto expected = ui::ImageRenderer({100, 100}, kScale).image([&](ui::GraphicsContext& c) {
            c.fill(Rect{0, 0, 100, 100}, Color::whiteColor());
            auto shape = ui::BezierPath::roundedRect({20, 20, 60, 40}, corner);
            c.fillShadow(shape, Color::blackColor().withAlphaComponent(0.5), {0, 6}, 4);
            if (corner > 0) c.fill(shape, Color::redColor());
            else c.fill(Rect{20, 20, 60, 40}, Color::redColor());
        });
        EXPECT_EQ(image->pngData(), expected->pngData());
        EXPECT_GT(page.shade(50, 63, *image), 0.2);  // below the card
    }
}

// Frames keep the rings of the shapes they cast last: a card that changes its size casts its new shape's shadow,
// and back at its old size the shadow it cast before.
TEST(LayerShadow, ACardThatChangesSizeCastsItsNewShapesShadow) {
    Page page;
    page.card->setBackgroundColor(Color::redColor());
    page.card->layer().cornerRadius = 6;
    auto wide = renderTree(*page.root);
    page.card->setFrame({20, 20, 40, 40});
    auto narrow = renderTree(*page.root);
    EXPECT_GT(page.shade(70, 63, *wide), 0.2);
    EXPECT_LT(page.shade(70, 63, *narrow), 0.02) << "no shadow where the card no longer is";
    EXPECT_GT(page.shade(40, 63, *narrow), 0.2);
    page.card->setFrame({20, 20, 60, 40});
    EXPECT_EQ(renderTree(*page.root)->pngData(), wide->pngData());
}

TEST(LayerShadow, SeeThroughContentCastsByItsAlphaAndAnOpaquePatternAsAFill) {
    auto opaque = ui::Image::filled({4, 4}, Color::greenColor());
    auto seeThrough = ui::Image::filled({4, 4}, Color::greenColor().withAlphaComponent(0.5));
    Page full, half, fill;
    full.card->setBackgroundColor(Color::pattern(opaque));
    half.card->setBackgroundColor(Color::pattern(seeThrough));
    fill.card->setBackgroundColor(Color::greenColor());
    auto fullImage = renderTree(*full.root), halfImage = renderTree(*half.root), fillImage = renderTree(*fill.root);
    // An opaque pattern casts exactly what an opaque colour does.
    EXPECT_EQ(fullImage->pngData(), fillImage->pngData());
    // A half-transparent card casts a lighter shadow than an opaque one, from the same shape.
    double fullShade = full.shade(50, 63, *fullImage), halfShade = half.shade(50, 63, *halfImage);
    EXPECT_GT(halfShade, 0.05);
    EXPECT_LT(halfShade, fullShade);
    EXPECT_EQ(half.shade(50, 90, *halfImage), 0);  // nothing far below
}

TEST(LayerShadow, ContentCastsTheShadowOfWhatItDrawsAndFollowsItWhenItMoves) {
    Page page;
    auto dot = View::create({5, 5, 10, 10});  // in the card at (25, 25)–(35, 35) on the page
    dot->setBackgroundColor(Color::blueColor());
    page.card->addSubview(dot);
    auto image = renderTree(*page.root);
    EXPECT_GT(page.shade(30, 38, *image), 0.15);  // just below the dot
    EXPECT_EQ(page.shade(30, 52, *image), 0);     // far below the dot, still within the card
    EXPECT_EQ(page.shade(70, 63, *image), 0);     // where the card's own edge would have cast
    EXPECT_EQ(page.shade(50, 30, *image), 0);     // beside the dot

    // The shadow is worked out again for new content, not taken from the last frame.
    dot->setFrame({45, 5, 10, 10});
    image = renderTree(*page.root);
    EXPECT_EQ(page.shade(30, 38, *image), 0);
    EXPECT_GT(page.shade(70, 38, *image), 0.15);

    // A subview reaching out of an unclipped card casts there too; a clipped card casts only what it shows, and
    // only within its bounds.
    dot->setFrame({25, 35, 10, 20});  // down to y 75 on the page, past the card's bottom at 60
    image = renderTree(*page.root);
    EXPECT_GT(page.shade(50, 78, *image), 0.15);
    page.card->setClipsToBounds(true);
    image = renderTree(*page.root);
    EXPECT_LT(page.shade(50, 78, *image), 0.05);
    EXPECT_EQ(page.shade(50, 62, *image), 0);
}

// What clips a shadow: the casting view's or layer's own clipping, which leaves the shadow only under its
// see-through parts (as a clear bar's icons cast none below the bar), and a clipping view further up.
TEST(LayerShadow, AClippingViewOrLayerKeepsShadowsWithinItsBounds) {
    struct Case {
        const char* name;
        std::function<void(Page&)> build;
        double insideY;  // within the clip, under the shadow
    };
    const Case cases[] = {
        {"the casting view clips",
         [](Page& page) {
             auto dot = View::create({25, 25, 10, 10});  // on the page at (45, 45)–(55, 55)
             dot->setBackgroundColor(Color::blueColor());
             page.card->addSubview(dot);
             page.card->setClipsToBounds(true);
         },
         58},
        {"the casting layer clips",
         [](Page& page) {
             page.card->layer().shadowOpacity = 0;
             auto plate = ui::Layer::create();
             plate->frame = {20, 20, 20, 20};  // on the page at (40, 40)–(60, 60), the card's bottom
             plate->backgroundColor = Color::blueColor();
             plate->masksToBounds = true;
             plate->shadowColor = Color::blackColor();
             plate->shadowOpacity = 0.5;
             plate->shadowOffset = {0, 6};
             plate->shadowRadius = 4;
             page.card->layer().addSublayer(plate);
         },
         -1},
        {"a view above it clips",
         [](Page& page) {
             auto frame = View::create({20, 20, 60, 40});  // the card's place, clipping
             frame->setClipsToBounds(true);
             page.root->addSubview(frame);
             page.card->setFrame({10, 10, 40, 26});  // on the page at (30, 30)–(70, 56)
             page.card->setBackgroundColor(Color::blueColor());
             frame->addSubview(page.card);
         },
         58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        c.build(page);
        auto image = renderTree(*page.root);
        if (c.insideY > 0) {
            EXPECT_GT(page.shade(50, c.insideY, *image), 0.15);
        }
        for (double y : {62.0, 64.0, 67.0}) EXPECT_EQ(page.shade(50, y, *image), 0) << "below the clip at " << y;
    }
}
