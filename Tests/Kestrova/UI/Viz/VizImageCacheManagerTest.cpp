/*
 * Checks that marker images can be stored and found again by the key of their style options, first
 * in memory and then on disk. The manager and the platform cache beneath it are shared objects, so
 * the fixture gives each test a folder of its own. Clearing only the memory part stands in for a
 * restart and forces the next lookup to go to disk.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/VizImageCacheManager.h"
#include "Tests/Kestrova/UI/Viz/IsolatedImageCache.h"

namespace {

// A single colour makes each pixel enough to tell which image came back.
std::shared_ptr<ui::Image> square(const ui::Color& color) { return ui::Image::filled({4, 4}, color); }

// The name sets the key, so two images described with the same name collide on purpose. A null
// image is fine when only the key is wanted.
VizImage described(const std::shared_ptr<ui::Image>& image, const std::string& name) {
    return VizImage(image, std::vector<StyleImageOption>{StyleImageOption::name(name), StyleImageOption::back()});
}

}  // namespace

using VizImageCacheManagerTest = IsolatedImageCache;

TEST_F(VizImageCacheManagerTest, StoredImagesAreFoundInMemoryAndAfterARestartOnDisk) {
    auto& cache = VizImageCacheManager::shared();
    const auto image = described(square(ui::Color::redColor()), "a");
    const auto key = image.options.key();
    EXPECT_FALSE(cache.hasImage(key));
    EXPECT_EQ(cache.imageFor(key), nullptr);
    cache.storeImage(image);
    EXPECT_TRUE(cache.hasImage(key));
    // Memory hands back the very object that was stored. After the memory is cleared the image
    // comes from its file, so the check below compares a pixel instead of the pointer.
    EXPECT_EQ(cache.imageFor(key), image.image);

    platform::ImageCache::shared().clearMemory();
    EXPECT_TRUE(cache.hasImage(key));
    auto fromDisk = cache.imageFor(key);
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_EQ(fromDisk->pixelColor(1, 1), ui::Color::redColor());
}

TEST_F(VizImageCacheManagerTest, DiskFileNamesAreHashesOfTheKey) {
    // As a file name this text would point outside the cache folder. The test wants exactly one
    // entry inside the folder, with no part of the name readable in it.
    const auto image = described(square(ui::Color::redColor()), "../../secret name");
    VizImageCacheManager::shared().storeImage(image);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "ImageCache")) {
        names.push_back(entry.path().filename().string());
    }
    // Also protects the calls to front() below from an empty list.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front().find("secret"), std::string::npos);
    EXPECT_EQ(names.front().size(), 64u + 4u);
}

TEST_F(VizImageCacheManagerTest, PlaceholderOnlyForKeysNeverStored) {
    auto& cache = VizImageCacheManager::shared();
    auto placeholder = cache.imageFor("never", "fullCircle");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder, ui::Image::named("fullCircle"));
    EXPECT_NE(cache.imageFor("never", "fullCircle", platform::Bundle::main()), nullptr);
    // A placeholder name that matches no asset still gives null, so a caller that passes a
    // placeholder must check the result all the same.
    EXPECT_EQ(cache.imageFor("never", "no such asset"), nullptr);
}

TEST_F(VizImageCacheManagerTest, ClearingEmptiesBothCachesThenCallsBack) {
    auto& cache = VizImageCacheManager::shared();
    const auto first = described(square(ui::Color::redColor()), "a");
    const auto second = described(square(ui::Color::blueColor()), "b");
    cache.storeImage(first);
    cache.storeImage(second);
    bool called = false;
    // The callback must find both images gone already. It captures locals by reference, which
    // works because it runs before this test ends.
    cache.clearCache([&] {
        called = true;
        EXPECT_FALSE(cache.hasImage(first.options.key()));
        EXPECT_FALSE(cache.hasImage(second.options.key()));
    });
    // Without this check a callback that was not called would skip the expectations inside it and
    // the test would still pass. It also shows that the call has happened by the time clearCache
    // returns.
    EXPECT_TRUE(called);
}

TEST_F(VizImageCacheManagerTest, TheLaterStoreUnderOneKeyWins) {
    auto& cache = VizImageCacheManager::shared();
    cache.storeImage(described(square(ui::Color::redColor()), "a"));
    cache.storeImage(described(square(ui::Color::blueColor()), "a"));
    // Dropping the memory copy makes the lookup read the file, so this proves that the second
    // store also replaced the one on disk.
    platform::ImageCache::shared().clearMemory();
    EXPECT_EQ(cache.imageFor(described(nullptr, "a").options.key())->pixelColor(0, 0), ui::Color::blueColor());
}
