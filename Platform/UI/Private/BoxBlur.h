#pragma once
// The blur behind a visual effect view, on premultiplied 32-bit pixels: a box of 2r + 1 pixels run along the rows,
// then down the columns, three times in turn, each mean cut down to a whole value and each edge repeating its last
// pixel. Three box passes come close to a Gaussian at a fraction of its cost. Private to Platform/UI; no Qt, so its
// tests can compare it pixel for pixel with a plain filter.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui::detail {

// `width` × `height` pixels, `stride` pixels from one row to the next.
struct BlurPixels {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// Room a blur keeps from one call to the next, so a frame's blur allocates nothing.
struct BlurScratch {
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> sums;
    std::vector<std::uint16_t> columnSums;
    std::vector<std::uint16_t> rowTotals;
    std::vector<std::uint32_t> line;
};

// Blurs `from` into `into`, which has its size (the same pixels when blurring in place); a radius below 1, or an
// empty picture, copies.
void boxBlur(BlurPixels from, BlurPixels into, int radius, BlurScratch& scratch);

}  // namespace ui::detail
