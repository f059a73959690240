#include "Platform/UI/Private/BoxBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using ui::detail::BlurPixels;
using ui::detail::BlurScratch;
using ui::detail::boxBlur;

namespace {

// The filter done plainly, one line and one channel at a time: each pixel the whole-number mean of the box about
// it, kept as a running sum, the line's end pixels standing in beyond its ends; rows, then columns, three times.
void plainPass(std::vector<std::uint32_t>& pixels, int width, int height, int radius, bool alongRows) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const auto window = static_cast<std::uint32_t>(2 * radius + 1);
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return alongRows ? pixels[static_cast<std::size_t>(l) * width + i]
                             : pixels[static_cast<std::size_t>(i) * width + l];
        };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        auto channel = [&](int i, int shift) {
            return (line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))] >> shift) & 0xffu;
        };
        for (int shift = 0; shift < 32; shift += 8) {
            std::uint32_t sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += channel(k, shift);
            for (int i = 0; i < length; ++i) {
                at(i) = (at(i) & ~(0xffu << shift)) | (sum / window) << shift;
                sum = sum + channel(i + radius + 1, shift) - channel(i - radius, shift);
            }
        }
    }
}

std::vector<std::uint32_t> plainBlur(std::vector<std::uint32_t> pixels, int width, int height, int radius) {
    if (radius < 1) return pixels;
    for (int round = 0; round < 3; ++round) {
        plainPass(pixels, width, height, radius, true);
        plainPass(pixels, width, height, radius, false);
    }
    return pixels;
}

std::uint32_t premultiplied(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return alpha << 24 | std::min(red, alpha) << 16 | std::min(green, alpha) << 8 | std::min(blue, alpha);
}

struct Background {
    std::string name;
    std::function<std::uint32_t(int x, int y, int width, int height, std::mt19937& random)> pixel;
};

const std::vector<Background>& backgrounds() {
    static const std::vector<Background> all = {
        {"translucent noise",
         [](int, int, int, int, std::mt19937& random) {
             const std::uint32_t alpha = random() & 0xffu;
             return premultiplied(alpha, random() & 0xffu, random() & 0xffu, random() & 0xffu);
         }},
        {"opaque noise", [](int, int, int, int, std::mt19937& random) { return 0xff000000u | (random() & 0xffffffu); }},
        {"white on black, split",
         [](int x, int, int width, int, std::mt19937&) { return x < width / 2 ? 0xff000000u : 0xffffffffu; }},
        {"one bright pixel on clear",
         [](int x, int y, int width, int height, std::mt19937&) {
             return x == width / 3 && y == height / 3 ? 0xffffffffu : 0u;
         }},
        {"opaque gradient",
         [](int x, int y, int width, int height, std::mt19937&) {
             return premultiplied(255, static_cast<std::uint32_t>(255 * x / std::max(1, width - 1)),
                                  static_cast<std::uint32_t>(255 * y / std::max(1, height - 1)), 128);
         }},
    };
    return all;
}

std::vector<std::uint32_t> paint(const Background& background, int width, int height) {
    std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = background.pixel(x, y, width, height, random);
    return pixels;
}

}  // namespace

// The blur computes, pixel for pixel, what the plain filter does: pictures narrower or shorter than the box, a
// single pixel, boxes past the widest the fast sums take (radius 128), over every kind of backdrop; written into
// a picture of its own and in place, with the same scratch room carried from one size to the next.
TEST(BoxBlur, GivesThePlainFiltersPixels) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {1, 23}, {23, 1}, {5, 7}, {64, 48}, {187, 120}};
    const int radii[] = {0, 1, 2, 7, 10, 20, 40, 128, 129, 300};
    BlurScratch scratch;
    for (const auto& background : backgrounds()) {
        for (const auto size : sizes) {
            for (const int radius : radii) {
                SCOPED_TRACE(background.name + ", " + std::to_string(size.width) + " × " + std::to_string(size.height) +
                             ", radius " + std::to_string(radius));
                auto from = paint(background, size.width, size.height);
                const auto expected = plainBlur(from, size.width, size.height, radius);
                std::vector<std::uint32_t> into(from.size(), 0x12345678u);
                boxBlur({from.data(), size.width, size.width, size.height},
                        {into.data(), size.width, size.width, size.height}, radius, scratch);
                EXPECT_EQ(into, expected);
                boxBlur({from.data(), size.width, size.width, size.height},
                        {from.data(), size.width, size.width, size.height}, radius, scratch);
                EXPECT_EQ(from, expected) << "in place";
            }
        }
    }
}

// A part of a larger picture, read and written through its rows' stride, blurs as that part cut out would, with
// its own edges as the edges, and the pixels around it are left alone.
TEST(BoxBlur, BlursAPartOfALargerPictureAndNothingAroundIt) {
    const int width = 90, height = 70;
    const int left = 13, top = 9, partWidth = 50, partHeight = 41;
    for (const auto& background : backgrounds()) {
        SCOPED_TRACE(background.name);
        auto picture = paint(background, width, height);
        const auto before = picture;
        std::vector<std::uint32_t> part;
        for (int y = top; y < top + partHeight; ++y)
            for (int x = left; x < left + partWidth; ++x)
                part.push_back(before[static_cast<std::size_t>(y) * width + x]);
        const auto expected = plainBlur(part, partWidth, partHeight, 6);
        BlurScratch scratch;
        BlurPixels inside{picture.data() + top * width + left, width, partWidth, partHeight};
        boxBlur(inside, inside, 6, scratch);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool within = x >= left && x < left + partWidth && y >= top && y < top + partHeight;
                const auto shown = picture[static_cast<std::size_t>(y) * width + x];
                const auto wanted = within ? expected[static_cast<std::size_t>(y - top) * partWidth + (x - left)]
                                           : before[static_cast<std::size_t>(y) * width + x];
                ASSERT_EQ(shown, wanted) << "at " << x << ", " << y;
            }
        }
    }
}
