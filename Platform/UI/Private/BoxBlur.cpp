#include "Platform/UI/Private/BoxBlur.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Platform/UI/Private/ProcessorFeatures.h"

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

// The same quotient in 16-bit lanes, twice as many to a vector register: a box of up to 257 bytes sums to at most
// 65535, and the high half of a 16-bit product, shifted, divides. With the multiplier m = ⌈2^k / w⌉ for the box's
// width w and k = 16 + shift, m w = 2^k + e, and ⌊n m / 2^k⌋ = ⌊n / w + n e / (w 2^k)⌋: the quotient is exact
// for every sum n unless the excess carries some n past the next multiple of w, which the sum left the furthest
// short of one, 255 w − 1 (w − 1 short of 255 w), shows first. Holds for every box up to 201 pixels wide; wider
// ones take the 32-bit sums.
struct ShortBox {
    std::uint16_t multiplier = 0;
    int shift = 0;
    static std::optional<ShortBox> of(int window) {
        if (window > NarrowBox::widest) return std::nullopt;
        const auto w = static_cast<std::uint64_t>(window);
        for (int shift = 0; shift < 16; ++shift) {
            const std::uint64_t power = std::uint64_t{1} << (16 + shift);
            const std::uint64_t multiplier = (power + w - 1) / w;
            if (multiplier > 0xffff) break;
            if ((255 * w - 1) * (multiplier * w - power) < power)
                return ShortBox{static_cast<std::uint16_t>(multiplier), shift};
        }
        return std::nullopt;
    }
    std::uint8_t operator()(std::uint16_t sum) const {
        const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(sum) * multiplier) >> 16);
        return static_cast<std::uint8_t>(high >> shift);
    }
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

// The 16-bit passes. Their running sums and totals are kept modulo 2^16: a box's sum, below that, comes out whole
// from them however far they wrapped.
using Shorts = std::uint16_t __attribute__((vector_size(16)));
using EightBytes = std::uint8_t __attribute__((vector_size(8)));

// One row along itself, as rowPass does, through a copy of the row with its ends repeated, whose totals are run
// two pixels a step in one vector: the first pixel's channels added into the second's lanes, then the total so
// far into both. `source` may be `target`.
template <class Divide>
[[gnu::always_inline]] inline void shortRow(const std::uint8_t* source, std::uint8_t* target, int width, int radius,
                                            Divide divide, std::uint32_t* line, std::uint16_t* total) {
    const std::size_t pad = static_cast<std::size_t>(radius) + 1;
    const std::size_t count = static_cast<std::size_t>(width) + 2 * pad;
    std::uint32_t first, last;
    std::memcpy(&first, source, 4);
    std::memcpy(&last, source + 4 * (width - 1), 4);
    std::fill_n(line, pad, first);
    std::memcpy(line + pad, source, 4 * static_cast<std::size_t>(width));
    std::fill_n(line + pad + static_cast<std::size_t>(width), pad, last);
    // An odd count runs one pixel further, whose total nothing reads.
    line[count] = 0;
    const Shorts zero{};
    Shorts run{};
    std::memset(total, 0, 4 * sizeof(std::uint16_t));
    for (std::size_t j = 0; j < count; j += 2) {
        EightBytes two;
        std::memcpy(&two, line + j, 8);
        Shorts pair = __builtin_convertvector(two, Shorts);
        pair += __builtin_shufflevector(zero, pair, 0, 1, 2, 3, 8, 9, 10, 11);
        pair += run;
        std::memcpy(total + 4 * (j + 1), &pair, sizeof pair);
        run = __builtin_shufflevector(pair, pair, 4, 5, 6, 7, 4, 5, 6, 7);
    }
    const std::uint16_t* __restrict ends = total + 4 * (pad + static_cast<std::size_t>(radius) + 1);
    const std::uint16_t* __restrict starts = total + 4 * (pad - static_cast<std::size_t>(radius));
    std::uint8_t* __restrict out = target;
    const int bytes = 4 * width;
    for (int i = 0; i < bytes; ++i) out[i] = divide(static_cast<std::uint16_t>(ends[i] - starts[i]));
}

// Down the columns as columnPass does; each row, once written, goes along itself too when `alongRows` says so,
// while it is still in the cache.
template <class Divide>
[[gnu::always_inline]] inline void shortColumns(BlurPixels from, BlurPixels into, int radius, Divide divide,
                                                BlurScratch& scratch, bool alongRows) {
    const int height = from.height;
    const int bytes = 4 * from.width;
    scratch.columnSums.assign(static_cast<std::size_t>(bytes), 0);
    std::uint16_t* __restrict const sum = scratch.columnSums.data();
    auto row = [&](int y) -> const std::uint8_t* {
        return bytesOf(from.bits + std::clamp(y, 0, height - 1) * from.stride);
    };
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* __restrict source = row(i);
        for (int b = 0; b < bytes; ++b) sum[b] = static_cast<std::uint16_t>(sum[b] + source[b]);
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* __restrict target = bytesOf(into.bits + y * into.stride);
        const std::uint8_t* __restrict entering = row(y + radius + 1);
        const std::uint8_t* __restrict leaving = row(y - radius);
        for (int b = 0; b < bytes; ++b) {
            target[b] = divide(sum[b]);
            sum[b] = static_cast<std::uint16_t>(sum[b] + entering[b] - leaving[b]);
        }
        if (alongRows)
            shortRow(target, target, from.width, radius, divide, scratch.line.data(), scratch.rowTotals.data());
    }
}

// Row, column, row, column, row, column as blurWith, with each row pass after the first done on the rows the
// column pass before it has just written.
[[gnu::always_inline]] inline void blurShort(BlurPixels from, BlurPixels into, int radius, ShortBox divide,
                                             BlurScratch& scratch, BlurPixels spare) {
    const std::size_t count = static_cast<std::size_t>(from.width) + 2 * (static_cast<std::size_t>(radius) + 1);
    scratch.line.resize(count + 1);
    scratch.rowTotals.resize(4 * (count + 2));
    for (int y = 0; y < from.height; ++y)
        shortRow(bytesOf(from.bits + y * from.stride), bytesOf(spare.bits + y * spare.stride), from.width, radius,
                 divide, scratch.line.data(), scratch.rowTotals.data());
    shortColumns(spare, into, radius, divide, scratch, true);
    shortColumns(into, spare, radius, divide, scratch, true);
    shortColumns(spare, into, radius, divide, scratch, false);
}

// The passes are plain integer arithmetic, the same on every processor: where the processor has wider vector
// registers than the baseline the build targets, a copy compiled for them runs the same steps on more pixels at once.
// Chosen by a check at run time, not by the loader's indirect functions: the race detector's builds cannot start a
// program whose resolvers run before it is ready.
[[gnu::always_inline]] inline void blurAny(BlurPixels from, BlurPixels into, int radius, BlurScratch& scratch,
                                           BlurPixels spare) {
    const int window = 2 * radius + 1;
    if (const auto divide = ShortBox::of(window)) blurShort(from, into, radius, *divide, scratch, spare);
    else if (window <= NarrowBox::widest) blurWith(from, into, radius, NarrowBox(window), scratch.sums, spare);
    else blurWith(from, into, radius, WideBox(window), scratch.sums, spare);
}

#if defined(KESTROVA_HAS_AVX2)
#define KESTROVA_BLUR_AVX2 1
KESTROVA_AVX2 void blurAvx2(BlurPixels from, BlurPixels into, int radius, BlurScratch& scratch, BlurPixels spare) {
    blurAny(from, into, radius, scratch, spare);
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
    if (ui::detail::avx2Supported()) {
        blurAvx2(from, into, radius, scratch, spare);
        return;
    }
#endif
    blurAny(from, into, radius, scratch, spare);
}

}  // namespace ui::detail
