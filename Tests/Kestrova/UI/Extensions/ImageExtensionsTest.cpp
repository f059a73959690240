/*
 * Tests loading animated GIFs from bytes, a bundle and a URL, along with the delay arithmetic
 * underneath. Each frame's delay is read and held to a minimum, and the frames are then repeated
 * according to the greatest common divisor of the delays. A small builder makes GIF data with
 * chosen delays, so the expected entry counts and durations can be worked out by hand. Loads that
 * fail are checked by their null result and by the lines they print.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Kestrova/UI/Extensions/ImageExtensions.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Support/TestSupport.h"

namespace {

// A GIF of 1-by-1 frames with the given delays in hundredths of a second.
std::vector<std::uint8_t> gif(const std::vector<int>& centiseconds) {
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0};
    for (int delay : centiseconds) {
        // The delay takes two bytes, low byte first. A delay of 300 is stored as 44 and 1, since 1
        // * 256 + 44 is 300.
        std::vector<std::uint8_t> frame = {0x21,
                                           0xf9,
                                           4,
                                           0,
                                           static_cast<std::uint8_t>(delay & 0xff),
                                           static_cast<std::uint8_t>(delay >> 8),
                                           0,
                                           0,
                                           0x2c,
                                           0,
                                           0,
                                           0,
                                           0,
                                           1,
                                           0,
                                           1,
                                           0,
                                           0,
                                           2,
                                           2,
                                           0x44,
                                           1,
                                           0};
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    bytes.push_back(0x3b);
    return bytes;
}

TEST(AnimatedImages, FramesRepeatInProportionToTheirDelays) {
    // Every entry of an animation is shown for the same time, so a longer frame has to be listed
    // more often. For 15 and 10 the delays are 150 and 100 ms and their divisor is 50, which gives
    // 3 + 2 entries over 0.25 seconds. In the last row the delays become 100, 100 and 300 ms, so 1
    // + 1 + 3 entries last 0.5 seconds.
    const struct {
        std::vector<int> centiseconds;
        std::size_t entries;
        double duration;
    } cases[] = {
        {{10, 20, 10}, 4, 0.4},  // a common divisor of 100 ms: frame 1 listed twice
        {{15, 10}, 5, 0.25},     // 50 ms: three copies of frame 0, two of frame 1
        {{57}, 1, 0.57},         // one frame: its own delay
        {{0, 5, 30}, 5, 0.5},    // 0 and 50 ms both show for the 100 ms minimum
    };
    for (const auto& c : cases) {
        auto image = gifImageWithData(gif(c.centiseconds));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->frames().size(), c.entries);
        EXPECT_DOUBLE_EQ(image->duration(), c.duration);
    }
}

TEST(AnimatedImages, TheUnclampedDelayWinsUnlessItIsZero) {
    using Properties = ui::ImageSource::GIFProperties;
    // Each pair holds the clamped delay first and the unclamped one second. The choice between
    // them comes before the minimum is applied: {0.3, 0.05} picks 0.05 and then raises it to 0.1,
    // and does not fall back to 0.3. With no properties, or with both delays at zero, the minimum
    // itself is the answer.
    const struct {
        std::optional<Properties> properties;
        double delay;
    } cases[] = {
        {Properties{0.05, 0.0}, 0.1},  // the clamped delay is read, then held to the minimum
        {Properties{0.3, 0.0}, 0.3},  {Properties{0.3, 0.05}, 0.1},  // the clamped delay is not read
        {Properties{0.3, 0.2}, 0.2},  {Properties{}, 0.1},          {std::nullopt, 0.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(delayForGIFProperties(c.properties), c.delay);

    auto source = ui::ImageSource::create(gif({0, 25}));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->count(), 2u);
    // A delay stored as 0 reads back as 0.1 clamped and 0.0 unclamped, which is why the code must
    // treat an unclamped zero as absent.
    EXPECT_EQ(source->gifPropertiesAtIndex(0), (Properties{0.1, 0.0}));
    EXPECT_DOUBLE_EQ(delayForImageAtIndex(1, *source), 0.25);
    // Index 2 is one past the last frame and yields no properties.
    EXPECT_EQ(source->gifPropertiesAtIndex(2), std::nullopt);
}

TEST(AnimatedImages, GreatestCommonDivisors) {
    // A missing operand is left out and the other is returned unchanged. Two missing operands give
    // 0.
    EXPECT_EQ(gcdForPair(std::nullopt, 12), 12);
    EXPECT_EQ(gcdForPair(8, std::nullopt), 8);
    EXPECT_EQ(gcdForPair(std::nullopt, std::nullopt), 0);
    EXPECT_EQ(gcdForPair(100, 250), 50);
    EXPECT_EQ(gcdForPair(250, 100), 50);
    // Beyond 32 bits nothing wraps.
    EXPECT_EQ(gcdForPair(6'000'000'000, 4'000'000'000), 2'000'000'000);
    EXPECT_EQ(gcdForArray({9'000'000'000, 6'000'000'000}), 3'000'000'000);
    // An empty list gives 1 and not 0, so the result can still be divided by.
    EXPECT_EQ(gcdForArray({}), 1);
    EXPECT_EQ(gcdForArray({150, 100}), 50);
    EXPECT_EQ(gcdForArray({100, 200, 100}), 100);
}

TEST(AnimatedImages, MissingOrUnreadableSourcesGiveNoImageAndOneLine) {
    // Must exist before the first call, because the comparison below expects exactly one line for
    // each of the five calls, in call order.
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(gifImageWithName("test"), nullptr);
    EXPECT_EQ(gifImageWithURL("test"), nullptr);
    EXPECT_EQ(gifImageWithURL("file:///no/such/file.gif"), nullptr);
    EXPECT_EQ(gifImageWithURL("https://example.com/spinner.gif"), nullptr);
    EXPECT_EQ(gifImageWithData({'n', 'o', 't'}), nullptr);
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{
                  "AnimatedImage: This image named \"test\" does not exist", "image named \"test\" doesn't exist",
                  "image named \"file:///no/such/file.gif\" into NSData",
                  "image named \"https://example.com/spinner.gif\" into NSData", "image doesn't exist"}));
}

TEST(AnimatedImages, PackagedAndLocalFilesLoad) {
    testsupport::TemporaryFolder folder;
    auto bytes = gif({10, 20});
    // Binary mode keeps the bytes unaltered on platforms that translate line endings. The stream
    // is a temporary that closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder.path() / "spinner.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    auto packaged = gifImageWithName("spinner", *bundle);
    ASSERT_NE(packaged, nullptr);
    // Delays of 100 and 200 ms have the divisor 100, so frame 0 is listed once and frame 1 twice.
    EXPECT_EQ(packaged->frames().size(), 3u);
    auto local = gifImageWithURL("file://" + (folder.path() / "spinner.gif").string());
    ASSERT_NE(local, nullptr);
    EXPECT_DOUBLE_EQ(local->duration(), 0.3);
}

}  // namespace
