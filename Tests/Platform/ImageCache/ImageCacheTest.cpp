/*
 * Checks an image cache with two levels, memory in front of a folder of files. Storing fills
 * memory at once and writes the given PNG bytes to disk; reading from disk decodes the file and
 * puts the image back into memory. The tests separate the levels by clearing memory or by opening
 * a second cache on the same folder. Two tests run threads against one cache, and the last one
 * follows which images leave when memory passes its limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "Platform/ImageCache/ImageCache.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Support/TestSupport.h"

namespace {
std::shared_ptr<ui::Image> square(const ui::Color& color) { return ui::Image::filled({3, 3}, color); }
}  // namespace

TEST(ImageCache, MemoryAtOnceDiskAfterwards) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path() / "cache");
    auto image = square(ui::Color::greenColor());
    bool completed = false;
    // The flag is checked on the next line without running a loop, so the completion has to run
    // before store returns.
    cache.store(image, image->pngData(), "key", true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    // Compares pointers: memory hands back the stored object and not a decoded copy.
    EXPECT_EQ(cache.imageFromMemoryCache("key"), image);
    EXPECT_TRUE(std::filesystem::is_regular_file(cache.diskPath("key")));

    // A second cache on the same folder starts with empty memory, as after a restart, so what it
    // finds comes from disk.
    platform::ImageCache restarted(folder.path() / "cache");
    EXPECT_EQ(restarted.imageFromMemoryCache("key"), nullptr);
    EXPECT_TRUE(restarted.isCached("key"));
    auto decoded = restarted.imageFromDiskCache("key");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelColor(2, 2), ui::Color::greenColor());
    // Was null before the disk read, so reading from disk is what filled memory.
    EXPECT_NE(restarted.imageFromMemoryCache("key"), nullptr);
}

TEST(ImageCache, WithoutDataOrDiskWriteOnlyMemoryHoldsTheImage) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    // Two ways to stay off the disk: no data to write, and data with the disk flag off. After
    // clearMemory neither key is cached.
    cache.store(square(ui::Color::redColor()), std::nullopt, "a");
    cache.store(square(ui::Color::redColor()), square(ui::Color::redColor())->pngData(), "b", false);
    EXPECT_TRUE(cache.isCached("a"));
    cache.clearMemory();
    EXPECT_FALSE(cache.isCached("a"));
    EXPECT_FALSE(cache.isCached("b"));
}

TEST(ImageCache, AKeyNeverNamesAFile) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path() / "cache");
    // Climbs out of the folder if used as a path, and its 300 characters exceed the 255-byte file
    // name limit common on Linux.
    const std::string key = "../escape/" + std::string(300, 'x');
    cache.store(square(ui::Color::redColor()), square(ui::Color::redColor())->pngData(), key);
    EXPECT_EQ(cache.diskPath(key).parent_path(), folder.path() / "cache");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape"));
    EXPECT_NE(cache.imageFromDiskCache(key), nullptr);
}

TEST(ImageCache, UnreadableFileIsNoImage) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // cache looks.
    std::ofstream(cache.diskPath("bad")) << "not a png";
    // isCached goes by the presence of the file and does not decode it, so a damaged entry counts
    // as cached but yields no image.
    EXPECT_TRUE(cache.isCached("bad"));
    EXPECT_EQ(cache.imageFromDiskCache("bad"), nullptr);
}

TEST(ImageCache, ClearDiskRemovesEveryEntry) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    for (const char* key : {"a", "b"})
        cache.store(square(ui::Color::redColor()), square(ui::Color::redColor())->pngData(), key);
    // Otherwise isCached could answer from memory and hide a file that clearDisk left behind.
    cache.clearMemory();
    bool called = false;
    cache.clearDisk([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(cache.isCached("a"));
    EXPECT_FALSE(cache.isCached("b"));
}

TEST(ImageCache, SeveralThreadsStoreAndReadAtOnce) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    const auto image = square(ui::Color::blueColor());
    const auto data = image->pngData();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Five keys shared by four threads, so the same file is written and read at the
                // same time.
                const auto key = "k" + std::to_string(i % 5);
                cache.store(image, data, key);
                if (t % 2 == 0) cache.clearMemory();
                auto read = cache.imageFromDiskCache(key);
                // This thread has just stored the key and no thread clears the disk, so null would
                // mean a file was seen half written.
                EXPECT_NE(read, nullptr);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(cache.isCached("k" + std::to_string(i)));
}

// A reader decodes the old file while a newer image is stored under the key: memory keeps the newer one.
TEST(ImageCache, ADiskReadNeverReplacesANewerStoredImage) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    const auto old = square(ui::Color::blueColor());
    // This file stays on disk throughout; the later stores go to memory alone, so a disk read can
    // only bring back the old image.
    cache.store(old, old->pngData(), "k");
    std::atomic<bool> stop{false};
    // Counts finished passes of the reader. The main loop waits for two more after each store: the
    // first may have begun before the store, the second began after the first ended.
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop) {
            if (!cache.imageFromMemoryCache("k")) cache.imageFromDiskCache("k");
            ++reads;
        }
    });
    int replaced = 0;
    for (int round = 0; round < 300; ++round) {
        cache.clearMemory();
        // Even rounds use the colour of the file. The check compares pointers, so an old image is
        // still recognised then.
        const auto newer = square(round % 2 ? ui::Color::redColor() : ui::Color::blueColor());
        cache.store(newer, std::nullopt, "k", false);
        // Whatever read was under way when the store came has finished.
        for (int seen = reads; reads < seen + 2;) std::this_thread::yield();
        if (cache.imageFromMemoryCache("k") != newer) ++replaced;
    }
    stop = true;
    reader.join();
    EXPECT_EQ(replaced, 0);
}

TEST(ImageCache, OwnPngEncodingDecodesToTheSamePixels) {
    // Leaves three regions: two opaque columns on the left, a faint block at the top right, and
    // untouched transparent pixels below it.
    auto image = ui::ImageRenderer({5, 4}).image([](ui::GraphicsContext& context) {
        context.fill(ui::Rect(0, 0, 2, 4), ui::Color::rgb(0x94D60A));
        context.fill(ui::Rect(2, 0, 3, 2), ui::Color::rgb(0x121154, 0.2));
    });
    const auto png = platform::ImageCache::pngData(*image);
    auto decoded = ui::Image::fromData(png);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->pixelWidth(), 5);
    ASSERT_EQ(decoded->pixelHeight(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const auto expected = image->pixelColor(x, y);
            const auto actual = decoded->pixelColor(x, y);
            EXPECT_NEAR(actual.alpha, expected.alpha, 1.0 / 255) << x << "," << y;
            // A fully transparent pixel has no colour to compare. The colour tolerance is wider
            // than that for alpha because dividing by a small alpha magnifies rounding: at 0.2,
            // half a step becomes 2.5 steps.
            if (expected.alpha > 0) {
                EXPECT_NEAR(actual.red, expected.red, 3.0 / 255) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(decoded->pixelColor(4, 3).alpha, 0);
}

// 10 × 10 pixels of four bytes: 400 bytes each; the limit holds three.
TEST(ImageCache, PastItsLimitMemoryDropsTheLeastRecentlyUsedOfWhatTheDiskHolds) {
    testsupport::TemporaryFolder folder;
    platform::ImageCache cache(folder.path());
    cache.setMemoryLimit(1200);
    auto tile = [] { return ui::Image::filled({10, 10}, ui::Color::redColor()); };
    const auto png = tile()->pngData();
    cache.store(tile(), png, "a");
    cache.store(tile(), png, "b");
    cache.store(tile(), std::nullopt, "memoryOnly");
    EXPECT_NE(cache.imageFromMemoryCache("a"), nullptr);  // now used after "b"
    // A fourth tile would make 1600 bytes, so one has to leave. "b" is now the least recently
    // used.
    cache.store(tile(), png, "c");

    EXPECT_EQ(cache.memoryBytes(), 1200u);
    EXPECT_EQ(cache.imageFromMemoryCache("b"), nullptr);
    EXPECT_TRUE(cache.isCached("b"));
    // These reads also set the order of use again, leaving "a" as the oldest for the next step.
    for (const char* kept : {"a", "memoryOnly", "c"}) EXPECT_NE(cache.imageFromMemoryCache(kept), nullptr) << kept;

    // Read back from disk, "b" is in memory again and the least recently used on disk, "a", leaves.
    ASSERT_NE(cache.imageFromDiskCache("b"), nullptr);
    EXPECT_NE(cache.imageFromMemoryCache("b"), nullptr);
    EXPECT_EQ(cache.imageFromMemoryCache("a"), nullptr);

    // However low the limit, what only memory holds stays.
    cache.setMemoryLimit(0);
    // Every image with a file has left, and the remaining 400 bytes stay above the limit of zero.
    EXPECT_EQ(cache.memoryBytes(), 400u);
    EXPECT_NE(cache.imageFromMemoryCache("memoryOnly"), nullptr);
}
