#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/Scene/Private/TransformedBlit.h"

using scene::detail::drawCoverage;
using scene::detail::drawImage;
using scene::detail::drawTransformed;
using scene::detail::PixelSource;
using scene::detail::PixelTarget;

namespace {

// A premultiplied disc in a 24-pixel picture with a two-pixel transparent rim:
// opaque in the middle, fading towards its edge, its colour changing across it.
std::vector<std::uint32_t> discPicture(int size) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    const double centre = size / 2.0, radius = size / 2.0 - 2;
    for (int y = 2; y < size - 2; ++y) {
        for (int x = 2; x < size - 2; ++x) {
            const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double coverage = std::clamp((radius - distance) / 3, 0.0, 1.0);
            const auto a = static_cast<std::uint32_t>(std::lround(coverage * 255));
            const auto r = a * static_cast<std::uint32_t>(x * 10) / 255;
            const auto g = a * static_cast<std::uint32_t>(y * 10) / 255;
            const auto b = a / 2;
            pixels[static_cast<std::size_t>(y) * size + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return pixels;
}

// Every pixel different, so a pixel written where it should not be shows.
std::vector<std::uint32_t> background(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    return pixels;
}

}  // namespace

// Clipping must not change a pixel inside the clip nor touch one outside it, wherever
// the clip's edges cut the disc's rows. The transforms have exact binary inverses, so a
// row's samples land at the same place whichever pixel the row starts from. The target
// is exactly its pixels, so a write or read past its end is caught by the sanitizer.
TEST(TransformedBlit, ClipsCutRowsAnywhereWithoutChangingOrSpillingPixels) {
    constexpr int width = 53, height = 41, size = 24;
    const auto picture = discPicture(size);
    const PixelSource source{picture.data(), size, size, size};
    struct Transform {
        double m11, m12, m21, m22, dx, dy;
    };
    const Transform transforms[] = {{1.5, 0.5, 0.5, 0.5, 7.25, 3.5},   // stretched along a slant
                                    {1, 0.5, -0.5, 0.75, 21.5, 5.75},  // turned and squeezed
                                    {-0.5, 0.5, 0.5, 0.5, 40, 6}};     // mirrored
    struct Clip {
        int left, top, right, bottom;
    };
    std::vector<Clip> clips;
    for (int x = 0; x <= width; ++x) {
        clips.push_back({0, 0, x, height});
        clips.push_back({x, 0, width, height});
    }
    for (int y = 0; y <= height; y += 3) {
        clips.push_back({0, y, width, height});
        clips.push_back({5, 0, width - 3, y});
    }
    for (const auto& t : transforms) {
        for (const int opacity : {256, 150}) {
            for (const double radius : {0.0, size / 2.0}) {
                auto whole = background(width, height);
                drawTransformed({whole.data(), width, 0, 0, width, height}, source, t.m11, t.m12, t.m21, t.m22, t.dx,
                                t.dy, opacity, radius);
                const auto untouched = background(width, height);
                int drawn = 0;
                for (std::size_t i = 0; i < whole.size(); ++i) drawn += whole[i] != untouched[i];
                EXPECT_GT(drawn, 150) << t.dx;

                for (const auto& clip : clips) {
                    auto clipped = background(width, height);
                    drawTransformed({clipped.data(), width, clip.left, clip.top, clip.right, clip.bottom}, source,
                                    t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, opacity, radius);
                    int wrong = 0;
                    for (int y = 0; y < height; ++y) {
                        for (int x = 0; x < width; ++x) {
                            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                            const std::size_t i = static_cast<std::size_t>(y) * width + x;
                            wrong += clipped[i] != (inside ? whole[i] : untouched[i]);
                        }
                    }
                    EXPECT_EQ(wrong, 0) << "transform at " << t.dx << ", opacity " << opacity << ", radius " << radius
                                        << ", clip " << clip.left << " " << clip.top << " " << clip.right << " "
                                        << clip.bottom;
                }
            }
        }
    }
}

// Discs over the target's last pixels, its run ends falling anywhere among the pixels
// drawn together: the pixels there match those of a larger target, and nothing is read
// or written past its end, which the sanitizer would catch.
TEST(TransformedBlit, DrawsUpToTheLastPixelOfItsTargetAndNoFurther) {
    constexpr int width = 30, height = 20, size = 24, wider = width + 16;
    const auto picture = discPicture(size);
    const PixelSource source{picture.data(), size, size, size};
    for (int shift = 0; shift < 16; ++shift) {
        const double dx = width - 14 + shift * 0.5, dy = height - 10;
        auto exact = background(width, height);
        // The same pixels in a target with room to its right and below.
        auto roomy = background(wider, height + 4);
        for (int y = 0; y < height; ++y) {
            std::copy_n(exact.begin() + y * width, width, roomy.begin() + y * wider);
        }
        drawTransformed({exact.data(), width, 0, 0, width, height}, source, 1, 0.25, -0.25, 0.75, dx, dy, 200, 12);
        drawTransformed({roomy.data(), wider, 0, 0, width, height}, source, 1, 0.25, -0.25, 0.75, dx, dy, 200, 12);
        const auto untouched = background(width, height);
        int drawn = 0, wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = exact[static_cast<std::size_t>(y) * width + x];
                drawn += pixel != untouched[static_cast<std::size_t>(y) * width + x];
                wrong += pixel != roomy[static_cast<std::size_t>(y) * wider + x];
            }
        }
        EXPECT_GT(drawn, 20) << shift;
        EXPECT_EQ(wrong, 0) << shift;
    }
}

// A sample mixes two pixels each way: a picture one pixel wide or high has nothing
// to sample, and reading its neighbours would run off its end.
TEST(TransformedBlit, PicturesTooNarrowToSampleDrawNothing) {
    constexpr int width = 40, height = 40;
    const std::vector<std::uint32_t> line(9, 0xffff0000u);
    for (const auto& source : {PixelSource{line.data(), 1, 1, 9}, PixelSource{line.data(), 9, 9, 1}}) {
        auto pixels = background(width, height);
        drawTransformed({pixels.data(), width, 0, 0, width, height}, source, 3, 0.5, -0.5, 3, 8, 6, 256);
        EXPECT_EQ(pixels, background(width, height)) << source.width << " x " << source.height;
    }
}

// Text kept as coverage must blend exactly as its pixels spelt out do, in any colour,
// at any opacity, in rows of any length (wider than one word of group bits too) and
// wherever a clip or the target's edges cut them: blending eight pixels at a time,
// and only the groups kept, has rows' ends, clips' edges and the rows passed over
// above a clip to get right.
TEST(TransformedBlit, CoverageBlendsExactlyAsItsPixelsDo) {
    using scene::detail::PackedCoverage;
    using scene::detail::pixelTimes;
    constexpr int width = 661, height = 23;
    for (const int pictureWidth : {5, 8, 29, 40, 600}) {
        // Blank, partly covered and fully covered runs of every length.
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(pictureWidth) * 9);
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            const std::size_t run = i / 7 % 3;
            coverage[i] = run == 0 ? 0 : run == 1 ? static_cast<std::uint8_t>(i * 37 % 256) : 255;
        }
        const PackedCoverage packed = PackedCoverage::pack(coverage.data(), pictureWidth, pictureWidth, 9);
        for (const std::uint32_t colour : {0xffffffffu, 0xff3a7fd0u, 0xff000000u}) {
            std::vector<std::uint32_t> spelt(coverage.size());
            std::transform(coverage.begin(), coverage.end(), spelt.begin(),
                           [colour](std::uint8_t c) { return pixelTimes(colour, c); });
            const PixelSource asPixels{spelt.data(), pictureWidth, pictureWidth, 9};
            for (const int opacity : {256, 200, 77}) {
                // Whole, then clipped on each side, then hanging off the target's corners.
                const PixelTarget clips[] = {{nullptr, width, 0, 0, width, height},
                                             {nullptr, width, 13, 4, 29, 19},
                                             {nullptr, width, 0, 0, width, height},
                                             {nullptr, width, 0, 0, width, height}};
                const int places[][2] = {{10, 5}, {9, 3}, {width - pictureWidth / 2, -4}, {-pictureWidth / 2, 17}};
                for (int c = 0; c < 4; ++c) {
                    auto viaPixels = background(width, height);
                    PixelTarget target = clips[c];
                    target.bits = viaPixels.data();
                    drawImage(target, asPixels, places[c][0], places[c][1], opacity);
                    EXPECT_NE(viaPixels, background(width, height));
                    // The wide blenders where the processor has them, and the narrow ones.
                    for (const bool narrow : {false, true}) {
                        scene::detail::useNarrowBlenders(narrow);
                        auto viaCoverage = background(width, height);
                        target.bits = viaCoverage.data();
                        drawCoverage(target, packed.source(colour), places[c][0], places[c][1], opacity);
                        EXPECT_EQ(viaCoverage, viaPixels) << pictureWidth << " wide, colour " << colour << ", opacity "
                                                          << opacity << ", case " << c << (narrow ? ", narrow" : "");
                    }
                    scene::detail::useNarrowBlenders(false);
                }
            }
        }
        // Spelt out again, each pixel's coverage comes back, the padding to whole groups blank.
        const std::vector<std::uint8_t> unpacked = packed.unpack();
        ASSERT_EQ(packed.width % 8, 0);
        ASSERT_EQ(unpacked.size(), static_cast<std::size_t>(packed.width) * 9);
        int wrong = 0;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < packed.width; ++x) {
                const std::uint8_t expected =
                    x < pictureWidth ? coverage[static_cast<std::size_t>(y) * pictureWidth + x] : 0;
                wrong += unpacked[static_cast<std::size_t>(y) * packed.width + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << pictureWidth << " wide";
    }
}
