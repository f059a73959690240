/*
 * Exercises the creator that draws marker and list images, names them by a key built from style
 * options, and serves them from its own local maps before the shared persistent cache. The first
 * tests cover keys and lookup order, including what a miss returns. The later ones run the bulk
 * drawing, count the files it leaves on disk, repeat it with memory emptied to see what is
 * skipped, and sample pixels of the results. The bulk runs must come before any lookup that
 * expects a drawn image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "Kestrova/UI/Viz/VizImageCacheManager.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Kestrova/UI/Viz/IsolatedImageCache.h"

namespace {

using C = CorvaneDomainCategory;
using O = StyleImageOption;

// Gives null when the result holds a layer instead of an image, so a null check in a test also
// catches the wrong alternative.
std::shared_ptr<ui::Image> imageOf(const StyleImage& result) {
    auto image = std::get_if<std::shared_ptr<ui::Image>>(&result);
    return image ? *image : nullptr;
}

// Alpha is compared along with the three colour channels, so the right hue at the wrong opacity
// fails. The tolerance applies to each channel separately, not to their sum.
bool nearColor(const ui::Color& actual, const ui::Color& expected, double tolerance = 0.03) {
    return std::abs(actual.red - expected.red) <= tolerance && std::abs(actual.green - expected.green) <= tolerance &&
           std::abs(actual.blue - expected.blue) <= tolerance && std::abs(actual.alpha - expected.alpha) <= tolerance;
}

// Counts the direct entries only, without descending into subfolders; directory_iterator throws if
// the folder does not exist, so something must have been stored first.
std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

}  // namespace

class VizStyleImageCreatorTest : public IsolatedImageCache {
protected:
    std::shared_ptr<VizStyleImageCreator> creator = VizStyleImageCreator::create();
    // Has to name the directory the shared cache writes to, since the file counts below are taken
    // from it.
    std::filesystem::path disk() const { return folder.path() / "ImageCache"; }
};

TEST_F(VizStyleImageCreatorTest, KeysCarryTheStyleIdWhateverTheCallerSays) {
    EXPECT_EQ(creator->key(VizImageStyle::transparent().options()), "clear|id[beta5-v2.133]");
    EXPECT_EQ(creator->key(VizImageStyle::haloCircleCategory(C::finances, FilterType::all()).options()),
              "domain-finances|filter[all]|id[beta5-v2.133]");
    // The id passed by the caller is dropped and the creator's own takes its place, so images of
    // two style versions cannot be mixed up through the options.
    EXPECT_EQ(creator->key({O::back(), O::id("mine")}), "back|id[beta5-v2.133]");
    EXPECT_EQ(VizStyleImageCreator::create("other")->key({O::back()}), "back|id[other]");
    // Every category filter shares the short key of the one that is drawn.
    EXPECT_EQ(creator->key(VizImageStyle::listCategoryIcon(C::health, FilterType::category(C::shopping)).options()),
              creator->key(VizImageStyle::listCategoryIcon(C::health, FilterType::category(C::finances)).options()));
}

TEST_F(VizStyleImageCreatorTest, LocalCachesServeBeforeThePersistentCache) {
    const auto options = VizImageStyle::unselected().options();
    const auto image = ui::Image::filled({2, 2}, ui::Color::redColor());
    creator->cacheLocally(image, options);
    // hasImage asks the persistent cache alone; an image held only in the local map is served by
    // image() but does not count here.
    EXPECT_FALSE(creator->hasImage(options));
    auto result = creator->image(options, true);
    EXPECT_EQ(imageOf(result), image);
    // Asking for a layer does not turn a locally held image into one: the image itself comes back
    // and the layer map stays empty.
    EXPECT_TRUE(creator->cachedCaLayers().empty());

    creator->cacheLayer(ui::Layer::create(), options);
    EXPECT_FALSE(creator->hasImage(options));
    // Both an image and a layer are now held under the same key, and the layer wins because the
    // caller prefers layers.
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<ui::Layer>>(creator->image(options, true)));
}

TEST_F(VizStyleImageCreatorTest, PersistentImagesComeBackAsLayersWhenPreferred) {
    const auto options = VizImageStyle::back().options();
    creator->cache(ui::Image::filled({2, 2}, ui::Color::redColor()), options);
    EXPECT_TRUE(creator->hasImage(options));
    // layer() does not build anything from a persistent image; a layer exists only after image()
    // has been asked with layers preferred.
    EXPECT_EQ(creator->layer(options), nullptr);
    EXPECT_TRUE(creator->cachedImages().empty());

    auto result = creator->image(options, true);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<ui::Layer>>(result));
    const auto key = creator->key(options);
    // One lookup fills both local maps: the image read from the persistent cache and the layer
    // made from it.
    EXPECT_EQ(creator->cachedImages().count(key), 1u);
    EXPECT_EQ(creator->cachedCaLayers().count(key), 1u);

    creator->cleanLocalCaches();
    EXPECT_TRUE(creator->cachedImages().empty());
    // Cleaning empties only the creator's maps, so the image is found again in the persistent
    // cache.
    EXPECT_NE(imageOf(creator->image(options)), nullptr);
}

TEST_F(VizStyleImageCreatorTest, AMissReportsTheKeyAndGivesTheTransparentAsset) {
    platform::testing::ConsoleCapture console;
    auto result = creator->image(VizImageStyle::halo().options());
    EXPECT_EQ(imageOf(result), ui::Image::named("transparent"));
    creator->image(VizImageStyle::halo().options());
    // Two requests give two lines, since the fallback is not remembered under the missing key.
    // Were it stored, an image drawn later would stay hidden behind the transparent one.
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines().front(), "Error image given for id[beta5-v2.133]|name[halo]");
    EXPECT_TRUE(creator->cachedImages().empty());
}

TEST_F(VizStyleImageCreatorTest, FullSetDrawsEveryBasicImageOnce) {
    std::vector<bool> completions;
    creator->createStartupBasicImages(nullptr, [&](bool done) { completions.push_back(done); });
    creator->createAllBasicImages(nullptr, [&](bool done) { completions.push_back(done); });
    // The list is read straight after the calls with no waiting, so both completions must run
    // before their calls return.
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    // The transparent, white, back, unselected and highlight images, five per
    // category and highlight filter, and one highlight per filter.
    EXPECT_EQ(filesIn(disk()), 5u + 8 * 6 * 5 + 6);
    for (auto category : allDomainCategories()) {
        for (const auto& filter : FilterType::highlightFilters()) {
            for (const auto& style : {VizImageStyle::haloCircleCategory(category, filter),
                                      VizImageStyle::haloCircleCategoryWithIcon(category, filter),
                                      VizImageStyle::haloCircleCategorySelected(category, filter),
                                      VizImageStyle::listCategoryIcon(category, filter),
                                      VizImageStyle::listCategoryIconSelected(category, filter)}) {
                EXPECT_TRUE(creator->hasImage(style.options()));
            }
        }
    }

    // After a restart (memory empty, files on disk) a run on the drawing queue stores nothing but decodes the
    // stored marker images there, so the main thread later finds them in memory; it still completes.
    auto& cache = platform::ImageCache::shared();
    // Drops the decoded images but leaves the files, which is the situation after a restart.
    cache.clearMemory();
    // Unbounded here, so what the run leaves on disk is seen rather than evicted.
    cache.setMemoryLimit(std::numeric_limits<std::size_t>::max());
    const auto marker = creator->key(VizImageStyle::haloCircleCategory(C::finances, FilterType::all()).options());
    // Taken before the second run, to tell a file that was rewritten with the same content from
    // one left alone.
    const auto written = std::filesystem::last_write_time(cache.diskPath(marker));
    bool completed = false;
    std::thread drawing([&] { creator->createAllBasicImages(nullptr, [&](bool done) { completed = done; }); });
    // completed is a plain bool written on the drawing thread; the join is what makes reading it
    // here well defined.
    drawing.join();
    EXPECT_TRUE(completed);
    // The same count shows that no file was added, and the unchanged write time below shows that
    // the marker was not drawn anew.
    EXPECT_EQ(filesIn(disk()), 5u + 8 * 6 * 5 + 6);
    EXPECT_EQ(std::filesystem::last_write_time(cache.diskPath(marker)), written);
    for (const auto& style : {VizImageStyle::haloCircleCategory(C::finances, FilterType::all()),
                              VizImageStyle::haloCircleCategorySelected(C::social, FilterType::new_()),
                              VizImageStyle::back(), VizImageStyle::unselected(), VizImageStyle::whiteCircle()}) {
        EXPECT_NE(cache.imageFromMemoryCache(creator->key(style.options())), nullptr);
    }
    // The filters a first load does not show are left on disk: decoding them on every reload would only push the
    // shown ones out of the bounded memory again.
    EXPECT_EQ(cache.imageFromMemoryCache(
                  creator->key(VizImageStyle::haloCircleCategory(C::finances, FilterType::favorite()).options())),
              nullptr);
    // The cache is shared by the whole process, so the default limit has to be put back. The
    // checks above are EXPECTs, which let the test reach this line even when one fails.
    cache.setMemoryLimit(platform::ImageCache::defaultMemoryLimitBytes);
    // The completion may be left out.
    creator->createAllBasicImages(nullptr);
}

TEST_F(VizStyleImageCreatorTest, APairIsRedrawnOnlyWhenOneOfItsMarkerImagesIsMissing) {
    creator->createAllBasicImages(nullptr);
    auto& cache = platform::ImageCache::shared();
    const auto filter = FilterType::new_();
    const auto list = VizImageStyle::listCategoryIcon(C::social, filter).options();
    const auto halo = VizImageStyle::haloCircleCategory(C::social, filter).options();
    // Removing the file is not enough by itself: the decoded copy in memory has to go too, or the
    // lookup would still find the image.
    std::filesystem::remove(cache.diskPath(creator->key(list)));
    cache.clearMemory();
    creator->createAllBasicImages(nullptr);
    // The list icon does not decide whether its category and filter are drawn again. Only the
    // marker images are checked, so a lost icon alone stays lost.
    EXPECT_FALSE(creator->hasImage(list));

    std::filesystem::remove(cache.diskPath(creator->key(halo)));
    cache.clearMemory();
    creator->createAllBasicImages(nullptr);
    EXPECT_TRUE(creator->hasImage(halo));
    // With the halo gone the pair is drawn as a whole, which brings the list icon back as well.
    EXPECT_TRUE(creator->hasImage(list));
}

TEST_F(VizStyleImageCreatorTest, ImagesLookAsTheirStylesSay) {
    creator->createStartupBasicImages(nullptr);
    creator->createAllBasicImages(nullptr);
    struct Case {
        VizImageStyle style;
        ui::Color centre;
    };
    const Case cases[] = {
        {VizImageStyle::haloCircleCategory(C::finances, FilterType::all()), ui::Color::rgb(0x5FB7FF)},
        {VizImageStyle::haloCircleCategory(C::shopping, FilterType::breached()), ui::Color::rgb(0xFF064D)},
        {VizImageStyle::unselected(), FilterType::unselectedColor()},
        {VizImageStyle::whiteCircle(), ui::Color::whiteColor()},
        {VizImageStyle::highlightFilter(FilterType::favorite()), ui::Color::rgb(0xFF8706)},
        {VizImageStyle::back(), ui::Color::rgb(0x121154, 0.2)},
    };
    for (const auto& c : cases) {
        auto image = imageOf(creator->image(c.style.options()));
        ASSERT_NE(image, nullptr) << creator->key(c.style.options());
        EXPECT_EQ(image->size(), (ui::Size{270, 270})) << creator->key(c.style.options());
        // The images are 270 pixels square, so 135 is the middle.
        EXPECT_TRUE(nearColor(image->pixelColor(135, 135), c.centre)) << creator->key(c.style.options());
        // The corner is about 191 pixels from the centre, beyond the 135 a circle in this square
        // can reach, so it has to stay clear.
        EXPECT_EQ(image->pixelColor(0, 0).alpha, 0) << creator->key(c.style.options());
    }
    // The halo ring lies outside the disc, in the filter's colour.
    auto halo = imageOf(creator->image(VizImageStyle::haloCircleCategory(C::finances, FilterType::new_()).options()));
    ASSERT_NE(halo, nullptr);
    // Row 4 is 131 pixels from the centre and lies in the ring; row 60 is 75 pixels out and falls
    // in the clear gap between ring and disc.
    EXPECT_TRUE(nearColor(halo->pixelColor(135, 4), ui::Color::rgb(0x94D60A)));
    EXPECT_EQ(halo->pixelColor(135, 60).alpha, 0);
    auto transparent = imageOf(creator->image(VizImageStyle::transparent().options()));
    ASSERT_NE(transparent, nullptr);
    EXPECT_EQ(transparent->pixelColor(135, 135).alpha, 0);
}
