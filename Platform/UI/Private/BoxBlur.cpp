#include "Platform/UI/Private/BoxBlur.h"

#include <algorithm>
#include <cstring>

namespace ui::detail {

namespace {

// The passes work a channel at a time on the pixels' bytes (four a pixel, in memory order): every channel is
// summed, divided and stored alike, so the compiler runs them side by side in vector registers.

// A box's sum over its size, cut down to a whole value. Up to 257 pixels a box, a multiplication and a shift give
// exactly the quotient for every sum a box of bytes can reach (255 × 257 at most), within 32 bits.
struct NarrowBox {
    static constexpr int widest = 257;
    std::uint32_t multiplier;
    explicit NarrowBox(int window) : multiplier(((1u << 24) + static_cast<std::uint32_t>(window) - 1) / window) {}
    std::uint8_t operator()(std::uint32_t sum) const { return static_cast<std::uint8_t>((sum * multiplier) >> 24); }
};

// Wider boxes (a blur of more than 128 pixels' radius, which only a very dense screen asks for) divide.
struct WideBox {
    std::uint32_t window;
    explicit WideBox(int size) : window(static_cast<std::uint32_t>(size)) {}
    std::uint8_t operator()(std::uint32_t sum) const { return static_cast<std::uint8_t>(sum / window); }
};

std::uint8_t* bytesOf(std::uint32_t* row) { return reinterpret_cast<std::uint8_t*>(row); }

// Along each row, from running totals: a box's sum is the total at its right end less the total before its left
// end. The row's end pixels repeat beyond each edge as far as the box reaches. `from` may be `into`, as each row is
// read whole before it is written.
template <class Divide>
[[gnu::always_inline]] inline void rowPass(BlurPixels from, BlurPixels into, int radius, Divide divide,
                                           std::vector<std::uint32_t>& totals) {
    const int width = from.width;
    const int pad = radius + 1;
    // totals[4 j + c]: channel c summed over the padded row's first j pixels.
    const std::size_t padded = static_cast<std::size_t>(width) + 2 * static_cast<std::size_t>(pad);
    totals.resize(4 * (padded + 1));
    std::uint32_t* const total = totals.data();
    for (int y = 0; y < from.height; ++y) {
        const std::uint8_t* source = bytesOf(from.bits + y * from.stride);
        std::uint8_t* target = bytesOf(into.bits + y * into.stride);
        const std::uint8_t* last = source + 4 * (width - 1);
        std::uint32_t run[4] = {0, 0, 0, 0};
        std::size_t j = 0;
        auto add = [&](const std::uint8_t* pixel) {
            for (int c = 0; c < 4; ++c) total[4 * j + c] = run[c];
            for (int c = 0; c < 4; ++c) run[c] += pixel[c];
            ++j;
        };
        for (int i = 0; i < pad; ++i) add(source);
        for (int x = 0; x < width; ++x) add(source + 4 * x);
        for (int i = 0; i < pad; ++i) add(last);
        for (int c = 0; c < 4; ++c) total[4 * j + c] = run[c];
        // The box about pixel x spans padded pixels x + pad - radius … x + pad + radius.
        const std::uint32_t* ends = total + 4 * (pad + radius + 1);
        const std::uint32_t* starts = total + 4 * (pad - radius);
        const int bytes = 4 * width;
        for (int i = 0; i < bytes; ++i) target[i] = divide(ends[i] - starts[i]);
    }
}

// Down the columns, all of them at once a row at a time, so the pixels are read in the order they lie in memory
// (a column at a time misses the cache at nearly every pixel). `from` and `into` must not overlap.
template <class Divide>
[[gnu::always_inline]] inline void columnPass(BlurPixels from, BlurPixels into, int radius, Divide divide,
                                              std::vector<std::uint32_t>& sums) {
    const int height = from.height;
    const int bytes = 4 * from.width;
    sums.assign(static_cast<std::size_t>(bytes), 0);
    std::uint32_t* const sum = sums.data();
    auto row = [&](int y) { return bytesOf(from.bits + std::clamp(y, 0, height - 1) * from.stride); };
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* source = row(i);
        for (int b = 0; b < bytes; ++b) sum[b] += source[b];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* target = bytesOf(into.bits + y * into.stride);
        const std::uint8_t* entering = row(y + radius + 1);
        const std::uint8_t* leaving = row(y - radius);
        for (int b = 0; b < bytes; ++b) {
            target[b] = divide(sum[b]);
            sum[b] += static_cast<std::uint32_t>(entering[b]) - leaving[b];
        }
    }
}

template <class Divide>
[[gnu::always_inline]] inline void blurWith(BlurPixels from, BlurPixels into, int radius, Divide divide,
                                            std::vector<std::uint32_t>& sums, BlurPixels spare) {
    // Each column pass needs a picture of its own to read: the passes take turns between `into` and the spare
    // room, and the last lands in `into`.
    rowPass(from, spare, radius, divide, sums);
    columnPass(spare, into, radius, divide, sums);
    rowPass(into, into, radius, divide, sums);
    columnPass(into, spare, radius, divide, sums);
    rowPass(spare, spare, radius, divide, sums);
    columnPass(spare, into, radius, divide, sums);
}

// The passes are plain integer arithmetic, the same on every processor: where the processor has wider vector
// registers than the baseline the build targets, a copy compiled for them runs the same steps on more pixels at once.
// Chosen by a check at run time, not by the loader's indirect functions: the race detector's builds cannot start a
// program whose resolvers run before it is ready.
[[gnu::always_inline]] inline void blurAny(BlurPixels from, BlurPixels into, int radius,
                                           std::vector<std::uint32_t>& sums, BlurPixels spare) {
    const int window = 2 * radius + 1;
    if (window <= NarrowBox::widest) blurWith(from, into, radius, NarrowBox(window), sums, spare);
    else blurWith(from, into, radius, WideBox(window), sums, spare);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KESTROVA_BLUR_AVX2 1
__attribute__((target("avx2"))) void blurAvx2(BlurPixels from, BlurPixels into, int radius,
                                              std::vector<std::uint32_t>& sums, BlurPixels spare) {
    blurAny(from, into, radius, sums, spare);
}

bool avx2() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}
#endif

}  // namespace

void boxBlur(BlurPixels from, BlurPixels into, int radius, BlurScratch& scratch) {
    if (from.width <= 0 || from.height <= 0) return;
    if (radius < 1) {
        if (from.bits == into.bits) return;
        for (int y = 0; y < from.height; ++y)
            std::memcpy(into.bits + y * into.stride, from.bits + y * from.stride,
                        static_cast<std::size_t>(from.width) * sizeof(std::uint32_t));
        return;
    }
    scratch.pixels.resize(static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height));
    BlurPixels spare{scratch.pixels.data(), from.width, from.width, from.height};
#if defined(KESTROVA_BLUR_AVX2)
    if (avx2()) {
        blurAvx2(from, into, radius, scratch.sums, spare);
        return;
    }
#endif
    blurAny(from, into, radius, scratch.sums, spare);
}

}  // namespace ui::detail
