#pragma once
// Draws small premultiplied pictures straight into a 32-bit pixel buffer.
//
// drawTransformed draws a small premultiplied 32-bit picture through an affine transform
// straight into a 32-bit pixel buffer, with bilinear sampling and source-over
// blending. The renderer draws hundreds of slanted marker discs a frame; the
// general path of the painter spends far more on setting up each of those
// few hundred pixels than on the pixels themselves. Private to Platform/Scene;
// only for pictures with a rim of two transparent pixels, since pixels are
// taken whole (their centres decide) and the rim's transparency gives the
// antialiasing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scene::detail {

// Premultiplied ARGB pixels (or opaque RGB with alpha 255), `stride` pixels a row.
struct PixelTarget {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    // The pixels that may be written: [left, right) × [top, bottom).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Coverage, a byte a pixel, of a picture in one opaque colour, in groups of
// eight pixels along its rows, which the blending takes at once. Most of a
// label is the empty space between and around its letters: only the groups
// with any coverage are kept, one after another in row order, and each row's
// bits say which of its groups they are, so the empty ones are neither read
// nor blended, and nothing is tested for them.
struct CoverageSource {
    // Each row's masks, `masksPerRow` words a row (bit g of word w: group
    // 64·w + g is kept), then the kept groups, eight coverage bytes each, the
    // leftmost pixel's in the lowest byte.
    const std::uint64_t* words = nullptr;
    int masksPerRow = 0;
    // In pixels, a multiple of eight.
    int width = 0;
    int height = 0;
    std::uint32_t colour = 0xff000000u;
    // How many groups are kept.
    int kept = 0;
};

// Coverage kept as CoverageSource reads it, in one block.
struct PackedCoverage {
    std::vector<std::uint64_t> words;
    int masksPerRow = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return words.empty(); }
    CoverageSource source(std::uint32_t colour) const;
    // `width` × `height` coverage bytes, `stride` apart from row to row; the
    // width is padded with nothing to whole groups.
    static PackedCoverage pack(const std::uint8_t* coverage, std::ptrdiff_t stride, int width, int height);
    // Each pixel's coverage, `width` a row (the padded width), row after row.
    std::vector<std::uint8_t> unpack() const;
};

struct PixelSource {
    const std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// Source pixel coordinates (x, y), 0 at the picture's top-left corner, land at
// (m11·x + m21·y + dx, m12·x + m22·y + dy) in the target. `opacity` is 0–256.
// A `radius` above 0 says the picture is round: nothing outside that circle
// around its centre (in its pixels) has colour, so those pixels are skipped.
// Every sample mixes a 2 × 2 block: a picture less than two pixels wide or
// high draws nothing.
void drawTransformed(const PixelTarget& target, const PixelSource& source, double m11, double m12, double m21,
                     double m22, double dx, double dy, int opacity, double radius = 0);

// The picture unscaled with its top-left corner at target pixel (x, y), blended
// source-over at `opacity` (0–256) with the painter's own arithmetic, so the
// pixels match what it draws. Labels are blitted a thousand a frame, and the
// painter's set-up for each costs as much as blending its pixels.
void drawImage(const PixelTarget& target, const PixelSource& source, int x, int y, int opacity);

// Each channel of `pixel` times `factor`/255 (0–255), rounded as the painter
// rounds: an opaque colour at a coverage gives the pixel it draws for text.
inline std::uint32_t pixelTimes(std::uint32_t pixel, std::uint32_t factor) {
    std::uint32_t t = (pixel & 0x00ff00ffu) * factor;
    t = ((t + ((t >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    std::uint32_t u = ((pixel >> 8) & 0x00ff00ffu) * factor;
    u = (u + ((u >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return u | t;
}

// As drawImage, for a picture kept as coverage: each pixel is the source's
// colour times its coverage, blended exactly as those pixels would be.
void drawCoverage(const PixelTarget& target, const CoverageSource& source, int x, int y, int opacity);

// Slanted pictures and coverage are drawn eight pixels at a time where the
// processor can (the wide blenders), else four; both give the same pixels to
// the bit. Tests compare them by forcing the narrow ones.
bool wideBlendersAvailable();
void useNarrowBlenders(bool narrow);

}  // namespace scene::detail
