#include "Platform/Scene/Private/TransformedBlit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/UI/Private/ProcessorFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace scene::detail {

namespace {

#if !defined(__SSE2__)
// x·a/255 on the four channels at once, rounded.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return std::uint32_t(t) | std::uint32_t(t >> 24);
}

// a·(256 − t) + b·t over 256, t from 0 to 256, on the four channels.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
    const std::uint32_t it = 256 - t;
    const std::uint32_t rb = (((a & 0x00ff00ffu) * it + (b & 0x00ff00ffu) * t) >> 8) & 0x00ff00ffu;
    const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * it + ((b >> 8) & 0x00ff00ffu) * t) & 0xff00ff00u;
    return rb | ag;
}

// x·a/256, a from 0 to 256.
inline std::uint32_t scale256(std::uint32_t x, std::uint32_t a) {
    const std::uint32_t rb = (((x & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu;
    const std::uint32_t ag = (((x >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u;
    return rb | ag;
}
#endif

// One pixel source-over, `constant` the opacity as 0–255, or 256 for none.
inline void blendPixel(std::uint32_t& d, std::uint32_t s, std::uint32_t constant) {
    if (constant != 256) s = pixelTimes(s, constant);
    if (s == 0) return;
    const std::uint32_t sa = s >> 24;
    d = sa == 255 ? s : s + pixelTimes(d, 255 - sa);
}

#if defined(__SSE2__)
// x·a/255 on 16-bit lanes, rounded as pixelTimes.
inline __m128i byteMulLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Four pixels' worth of pixelTimes, each pixel with its own factor (0–255 in a 32-bit lane).
inline __m128i byteMul4(__m128i pixels, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i doubled = _mm_or_si128(factors, _mm_slli_epi32(factors, 16));
    const __m128i low = byteMulLanes(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(doubled, doubled));
    const __m128i high = byteMulLanes(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(doubled, doubled));
    return _mm_packus_epi16(low, high);
}
#endif

void blendRow(std::uint32_t* out, const std::uint32_t* in, int count, std::uint32_t constant) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i all = _mm_set1_epi32(255);
    const __m128i constants = _mm_set1_epi32(static_cast<int>(constant & 0xff));
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Most of a label is empty space between and around the letters.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
        if (constant != 256) {
            s = byteMul4(s, constants);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        auto* target = reinterpret_cast<__m128i*>(out + i);
        const __m128i left = _mm_sub_epi32(all, _mm_srli_epi32(s, 24));
        _mm_storeu_si128(target, _mm_add_epi32(s, byteMul4(_mm_loadu_si128(target), left)));
    }
#endif
    for (; i < count; ++i) blendPixel(out[i], in[i], constant);
}

// The pixels [from, to) of a group of coverage, one at a time.
void blendCoveragePixels(std::uint32_t* out, std::uint64_t eight, int from, int to, std::uint32_t colour,
                         std::uint32_t constant) {
    for (int i = from; i < to; ++i) {
        const auto c = static_cast<std::uint32_t>(eight >> (8 * i)) & 0xffu;
        if (c != 0) blendPixel(out[i], pixelTimes(colour, c), constant);
    }
}

// What blending a picture of coverage needs of its rows on the target.
struct CoverageRows {
    // The first row's pixels, from the target's column 0, and the picture's left edge on them.
    std::uint32_t* out;
    std::ptrdiff_t stride;
    std::int64_t x;
    // The first row's masks and its first kept group.
    const std::uint64_t* masks;
    const std::uint64_t* groups;
    int rows;
    int masksPerRow;
    // The groups [inFrom, inTo) lie wholly on the target, which takes the
    // picture's pixels [clipFrom, clipTo); the rest of a group cut by its side
    // is blended a pixel at a time.
    int inFrom, inTo;
    std::int64_t clipFrom, clipTo;
    std::uint32_t colour;
    // 0–255, or 256 for none.
    std::uint32_t constant;
};

// The part on the target of a group cut by its side, or of one wholly off it.
inline void blendCutGroup(const CoverageRows& rows, std::uint32_t* out, int group, std::uint64_t eight) {
    const std::int64_t pixel = 8 * std::int64_t{group};
    const auto from = static_cast<int>(std::clamp<std::int64_t>(rows.clipFrom - pixel, 0, 8));
    const auto to = static_cast<int>(std::clamp<std::int64_t>(rows.clipTo - pixel, 0, 8));
    if (from < to) {
        blendCoveragePixels(out + (rows.x + pixel + from), eight >> (8 * from), 0, to - from, rows.colour,
                            rows.constant);
    }
}

// Calls blend(pixels, group) for each kept group of the rows that lies wholly
// on the target, in order, and blends the parts of the others on it.
template <class Blend>
[[gnu::always_inline]] inline void forEachGroup(const CoverageRows& rows, const Blend& blend) {
    const std::uint64_t* groups = rows.groups;
    const std::uint64_t* masks = rows.masks;
    std::uint32_t* out = rows.out;
    const auto inside = static_cast<unsigned>(rows.inTo - rows.inFrom);
    for (int row = 0; row < rows.rows; ++row, out += rows.stride, masks += rows.masksPerRow) {
        for (int word = 0; word < rows.masksPerRow; ++word) {
            for (std::uint64_t mask = masks[word]; mask != 0; mask &= mask - 1) {
                const int group = 64 * word + __builtin_ctzll(mask);
                if (static_cast<unsigned>(group - rows.inFrom) < inside) {
                    blend(out + (rows.x + 8 * group), *groups++);
                } else {
                    blendCutGroup(rows, out, group, *groups++);
                }
            }
        }
    }
}

void blendCoverageNarrow(const CoverageRows& rows) {
    const std::uint32_t colour = rows.colour;
    const std::uint32_t constant = rows.constant;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi32(255);
    const __m128i constants = _mm_set1_epi32(static_cast<int>(constant & 0xff));
    const __m128i colours = _mm_set1_epi32(static_cast<int>(colour));
    // White text, the usual label, needs no multiplication: its pixel is the coverage in every channel.
    const bool white = colour == 0xffffffffu;
    forEachGroup(rows, [&](std::uint32_t* out, std::uint64_t eight) {
        for (int half = 0; half < 2; ++half) {
            const auto four = static_cast<std::uint32_t>(eight >> (32 * half));
            if (four == 0) continue;
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
            __m128i s;
            if (white) {
                const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
                s = _mm_unpacklo_epi16(doubled, doubled);
            } else {
                s = byteMul4(colours, _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
            }
            if (constant != 256) s = byteMul4(s, constants);
            auto* target = reinterpret_cast<__m128i*>(out + 4 * half);
            const __m128i left = _mm_sub_epi32(all, _mm_srli_epi32(s, 24));
            _mm_storeu_si128(target, _mm_add_epi32(s, byteMul4(_mm_loadu_si128(target), left)));
        }
    });
#else
    forEachGroup(rows, [&](std::uint32_t* out, std::uint64_t eight) {
        blendCoveragePixels(out, eight, 0, 8, colour, constant);
    });
#endif
}

// To 16.16 fixed point, rounded; a library call for it per row would cost
// about as much as the row's pixels.
inline std::int32_t fixed(double value) {
    const double scaled = value * 65536;
    // Out of range only for a picture shrunk to nothing; the samples then fall outside it.
    if (!(std::fabs(scaled) < 2147483647.0)) {
        return scaled > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

// Where along a row (pixel-centre x) value0 + slope·x lies within [from, to),
// given `inverse` = 1 / slope, or 0 for a slope too flat to divide by. Multiplied
// rather than divided: a division per bound on every row of every disc adds
// up to a good part of drawing it.
void narrow(double value0, double inverse, double from, double to, double& low, double& high) {
    if (inverse == 0) {
        if (value0 < from || value0 >= to) high = -std::numeric_limits<double>::infinity();
        return;
    }
    const double a = (from - value0) * inverse;
    const double b = (to - value0) * inverse;
    low = std::max(low, std::min(a, b));
    high = std::min(high, std::max(a, b));
}

double inverseOf(double slope) { return std::fabs(slope) < 1e-12 ? 0 : 1 / slope; }

// Samples within half a pixel of the picture's edge would read only its
// transparent rim: leaving them out keeps every read inside the picture.
constexpr double firstSample = 0.55;
constexpr double lastSampleInset = 1.05;

// What every row of one drawing shares, target to source: x = i11·px + i21·py,
// y = i12·px + i22·py, p taken from (dx, dy).
struct Layout {
    std::uint32_t* bits;
    std::ptrdiff_t stride;
    int right;
    // The row's bounds before narrowing, as pixel centres.
    double low;
    double high;
    double dy;
    double i11, i12, i21, i22;
    double i11dx, i12dx;
    double inverseX, inverseY;
    double lastX, lastY;
    // Round pictures: the circle around (centreX, centreY), and its quadratic's
    // leading term along a row, the same on every row.
    bool round;
    double centreX, centreY;
    double radius2;
    double qa4;
    double halfInverseQa;
};

// One row's pixels to draw, and the picture position its first sample is taken from.
// Left uninitialised in bulk: clearing a batch of them costs more than its smaller discs.
struct Run {
    std::uint32_t* out;
    // 16.16 fixed point, less half a pixel: the top-left of the four samples mixed.
    std::int32_t fx;
    std::int32_t fy;
    int count;
    // Pixels from `out` to the target's right edge, the run's and those after it.
    int room;
};

// The target's rows are far apart in memory and rarely cached: asking for a
// run's pixels as soon as it is known lets the loads overlap with laying out
// the other rows instead of stalling row by row.
inline void addRun(const Layout& layout, Run*& runs, int y, int xBegin, std::int32_t fx, std::int32_t fy, int xEnd) {
    Run& run = *runs++;
    run.out = layout.bits + static_cast<std::ptrdiff_t>(y) * layout.stride + xBegin;
    run.fx = fx;
    run.fy = fy;
    run.count = xEnd - xBegin + 1;
    run.room = layout.right - xBegin;
    __builtin_prefetch(run.out, 1);
    __builtin_prefetch(run.out + run.count - 1, 1);
}

// The runs of rows [y, end), a row at a time; returns where they end.
Run* layoutRows(const Layout& layout, int y, int end, Run* runs) {
    for (; y < end; ++y) {
        const double py = y + 0.5 - layout.dy;
        // Source coordinates at target x = 0 (pixel centre 0 is at px = 0.5 − dx).
        const double sx0 = layout.i21 * py - layout.i11dx;
        const double sy0 = layout.i22 * py - layout.i12dx;
        double low = layout.low;
        double high = layout.high;
        narrow(sx0, layout.inverseX, firstSample, layout.lastX, low, high);
        narrow(sy0, layout.inverseY, firstSample, layout.lastY, low, high);
        if (layout.round) {
            // (a + p·x)² + (b + q·x)² ≤ r² around the picture's centre.
            const double a = sx0 - layout.centreX, b = sy0 - layout.centreY, p = layout.i11, q = layout.i12;
            const double qb = 2 * (a * p + b * q), qc = a * a + b * b - layout.radius2;
            const double discriminant = qb * qb - layout.qa4 * qc;
            if (discriminant < 0) continue;
            const double root = std::sqrt(discriminant);
            low = std::max(low, (-qb - root) * layout.halfInverseQa);
            high = std::min(high, (-qb + root) * layout.halfInverseQa);
        }
        if (!(low <= high)) continue;
        const int xBegin = static_cast<int>(std::ceil(low - 0.5));
        const int xEnd = static_cast<int>(std::floor(high - 0.5));
        if (xBegin > xEnd) continue;
        // Samples at pixel centres: the picture's pixel i covers [i, i + 1), so its centre is i + 0.5.
        const double centre = xBegin + 0.5;
        addRun(layout, runs, y, xBegin, fixed(sx0 + layout.i11 * centre - 0.5), fixed(sy0 + layout.i12 * centre - 0.5),
               xEnd);
    }
    return runs;
}

struct Sampling {
    const std::uint32_t* bits;
    std::ptrdiff_t stride;
    int width;
    int height;
    std::int32_t stepX;
    std::int32_t stepY;
    // 0–256.
    std::uint32_t alpha;
};

// A pixel at a time.
void drawRuns(const Run* runs, const Run* end, const Sampling& sampling) {
    const std::uint32_t alpha = sampling.alpha;
    const std::int32_t stepX = sampling.stepX;
    const std::int32_t stepY = sampling.stepY;
    for (const Run* run = runs; run != end; ++run) {
        std::uint32_t* out = run->out;
        std::int32_t fx = run->fx;
        std::int32_t fy = run->fy;
        for (int x = 0; x < run->count; ++x, fx += stepX, fy += stepY) {
            const int x0 = fx >> 16;
            const int y0 = fy >> 16;
            // Never taken but for rounding at the rim: a guard, not a clamp per tap.
            if (static_cast<unsigned>(x0) > static_cast<unsigned>(sampling.width - 2) ||
                static_cast<unsigned>(y0) > static_cast<unsigned>(sampling.height - 2)) {
                continue;
            }
            const std::uint32_t* top = sampling.bits + static_cast<std::ptrdiff_t>(y0) * sampling.stride + x0;
            const std::uint32_t* bottom = top + sampling.stride;
            const std::uint32_t tl = top[0], tr = top[1], bl = bottom[0], br = bottom[1];
            if ((tl | tr | bl | br) == 0) continue;
            // Inside a flat area of the picture the four samples agree: no arithmetic.
            if (tl == tr && tl == bl && tl == br && alpha == 256) {
                if ((tl >> 24) == 255) {
                    out[x] = tl;
                    continue;
                }
            }
            const std::uint32_t distX = (static_cast<std::uint32_t>(fx) & 0xffffu) >> 8;
            const std::uint32_t distY = (static_cast<std::uint32_t>(fy) & 0xffffu) >> 8;
#if defined(__SSE2__)
            // The same arithmetic on 16-bit lanes, left and right pixel side by side.
            const __m128i zero = _mm_setzero_si128();
            const __m128i upper = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(tl)), _mm_cvtsi32_si128(static_cast<int>(tr))),
                zero);
            const __m128i lower = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(bl)), _mm_cvtsi32_si128(static_cast<int>(br))),
                zero);
            const __m128i down =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(static_cast<short>(256 - distY))),
                                             _mm_mullo_epi16(lower, _mm_set1_epi16(static_cast<short>(distY)))),
                               8);
            const __m128i across =
                _mm_mullo_epi16(down, _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - distX)),
                                                         _mm_set1_epi16(static_cast<short>(distX))));
            __m128i s = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
            if (alpha < 256) s = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(alpha))), 8);
            const int sa = _mm_extract_epi16(s, 3);
            // Premultiplied: no alpha, no colour.
            if (sa == 0) continue;
            if (sa < 255) {
                const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out[x])), zero);
                __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - sa))),
                                          _mm_set1_epi16(128));
                t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                s = _mm_add_epi16(s, t);
            }
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
#else
            std::uint32_t s = mix(mix(tl, tr, distX), mix(bl, br, distX), distY);
            if (alpha < 256) s = scale256(s, alpha);
            if (s == 0) continue;
            const std::uint32_t sa = s >> 24;
            out[x] = sa == 255 ? s : s + byteMul(out[x], 255 - sa);
#endif
        }
    }
}

#if defined(KESTROVA_HAS_AVX2)
#define KESTROVA_BLIT_AVX2 1

// narrow on four rows.
KESTROVA_AVX2_INLINE void narrow4(__m256d value0, double inverse, double to, __m256d& low, __m256d& high) {
    const __m256d from = _mm256_set1_pd(firstSample);
    if (inverse == 0) {
        const __m256d outside = _mm256_or_pd(_mm256_cmp_pd(value0, from, _CMP_LT_OQ),
                                             _mm256_cmp_pd(value0, _mm256_set1_pd(to), _CMP_GE_OQ));
        high = _mm256_blendv_pd(high, _mm256_set1_pd(-std::numeric_limits<double>::infinity()), outside);
        return;
    }
    const __m256d a = _mm256_mul_pd(_mm256_sub_pd(from, value0), _mm256_set1_pd(inverse));
    const __m256d b = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(to), value0), _mm256_set1_pd(inverse));
    low = _mm256_max_pd(_mm256_min_pd(b, a), low);
    high = _mm256_min_pd(_mm256_max_pd(b, a), high);
}

// fixed on four values.
KESTROVA_AVX2_INLINE __m128i fixed4(__m256d value) {
    const __m256d scaled = _mm256_mul_pd(value, _mm256_set1_pd(65536));
    const __m256d rounding = _mm256_blendv_pd(_mm256_set1_pd(-0.5), _mm256_set1_pd(0.5),
                                              _mm256_cmp_pd(scaled, _mm256_setzero_pd(), _CMP_GE_OQ));
    return _mm256_cvttpd_epi32(_mm256_add_pd(scaled, rounding));
}

// layoutRows four rows at a time, every step the same IEEE operation on each
// lane as there on one row, so the runs come out the same to the bit. The
// bounds are taken as std::max and std::min take them, a NaN left out.
KESTROVA_AVX2 Run* layoutRowsAvx2(const Layout& layout, int y, int end, Run* runs) {
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    for (int done = 0, count = end - y; done < count; done += 4) {
        const int first = y + done;
        const __m256d rows = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first), lanes));
        const __m256d py = _mm256_sub_pd(_mm256_add_pd(rows, half), _mm256_set1_pd(layout.dy));
        const __m256d sx0 = _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(layout.i21), py), _mm256_set1_pd(layout.i11dx));
        const __m256d sy0 = _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(layout.i22), py), _mm256_set1_pd(layout.i12dx));
        __m256d low = _mm256_set1_pd(layout.low);
        __m256d high = _mm256_set1_pd(layout.high);
        narrow4(sx0, layout.inverseX, layout.lastX, low, high);
        narrow4(sy0, layout.inverseY, layout.lastY, low, high);
        __m256d kept = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        if (layout.round) {
            const __m256d a = _mm256_sub_pd(sx0, _mm256_set1_pd(layout.centreX));
            const __m256d b = _mm256_sub_pd(sy0, _mm256_set1_pd(layout.centreY));
            const __m256d p = _mm256_set1_pd(layout.i11);
            const __m256d q = _mm256_set1_pd(layout.i12);
            const __m256d qb =
                _mm256_mul_pd(_mm256_set1_pd(2), _mm256_add_pd(_mm256_mul_pd(a, p), _mm256_mul_pd(b, q)));
            const __m256d qc =
                _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b)), _mm256_set1_pd(layout.radius2));
            const __m256d discriminant =
                _mm256_sub_pd(_mm256_mul_pd(qb, qb), _mm256_mul_pd(_mm256_set1_pd(layout.qa4), qc));
            kept = _mm256_cmp_pd(discriminant, zero, _CMP_NLT_UQ);
            const __m256d root = _mm256_sqrt_pd(discriminant);
            const __m256d minusQb = _mm256_xor_pd(qb, sign);
            const __m256d scale = _mm256_set1_pd(layout.halfInverseQa);
            low = _mm256_max_pd(_mm256_mul_pd(_mm256_sub_pd(minusQb, root), scale), low);
            high = _mm256_min_pd(_mm256_mul_pd(_mm256_add_pd(minusQb, root), scale), high);
        }
        kept = _mm256_and_pd(kept, _mm256_cmp_pd(low, high, _CMP_LE_OQ));
        int laid = _mm256_movemask_pd(kept);
        if (laid == 0) continue;
        const __m128i begins = _mm256_cvttpd_epi32(_mm256_round_pd(_mm256_sub_pd(low, half), _MM_FROUND_TO_POS_INF));
        const __m128i ends = _mm256_cvttpd_epi32(_mm256_round_pd(_mm256_sub_pd(high, half), _MM_FROUND_TO_NEG_INF));
        const __m256d centre = _mm256_add_pd(_mm256_cvtepi32_pd(begins), half);
        const __m256d startX = _mm256_add_pd(sx0, _mm256_mul_pd(_mm256_set1_pd(layout.i11), centre));
        const __m256d startY = _mm256_add_pd(sy0, _mm256_mul_pd(_mm256_set1_pd(layout.i12), centre));
        const __m128i fx = fixed4(_mm256_sub_pd(startX, half));
        const __m128i fy = fixed4(_mm256_sub_pd(startY, half));
        alignas(16) int xBegin[4], xEnd[4], fxs[4], fys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(xBegin), begins);
        _mm_store_si128(reinterpret_cast<__m128i*>(xEnd), ends);
        _mm_store_si128(reinterpret_cast<__m128i*>(fxs), fx);
        _mm_store_si128(reinterpret_cast<__m128i*>(fys), fy);
        if (count - done < 4) laid &= (1 << (count - done)) - 1;
        for (; laid != 0; laid &= laid - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(laid));
            if (xBegin[k] <= xEnd[k]) addRun(layout, runs, first + k, xBegin[k], fxs[k], fys[k], xEnd[k]);
        }
    }
    return runs;
}

// Blue and red, or with `high` green and alpha, of 32-bit pixels, each in one
// 16-bit half of the pixel's lane.
KESTROVA_AVX2_INLINE __m256i channels(__m256i pixels, bool high) {
    return high ? _mm256_srli_epi16(pixels, 8) : _mm256_and_si256(pixels, _mm256_set1_epi32(0x00ff00ff));
}

// Byte `n` of each 32-bit lane, in both its 16-bit halves.
KESTROVA_AVX2_INLINE __m256i spread(__m256i lanes, char n) {
    const char z = -128;
    return _mm256_shuffle_epi8(
        lanes, _mm256_setr_epi8(n, z, n, z, n + 4, z, n + 4, z, n + 8, z, n + 8, z, n + 12, z, n + 12, z, n, z, n, z,
                                n + 4, z, n + 4, z, n + 8, z, n + 8, z, n + 12, z, n + 12, z));
}

// (a·wa + b·wb) / 256 on 16-bit lanes, with wa + wb = 256.
KESTROVA_AVX2_INLINE __m256i weigh(__m256i a, __m256i wa, __m256i b, __m256i wb) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)), 8);
}

// s + d·left/255 on 16-bit lanes, rounded as drawRuns rounds (with 128 added
// before the division, unlike pixelTimes), and kept to a byte.
// (t + (t >> 8)) >> 8 is (t · 257) >> 16 for every 16-bit t.
KESTROVA_AVX2_INLINE __m256i over(__m256i s, __m256i d, __m256i left) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, left), _mm256_set1_epi16(0x80));
    return _mm256_min_epu16(_mm256_add_epi16(s, _mm256_mulhi_epu16(t, _mm256_set1_epi16(257))),
                            _mm256_set1_epi16(0xff));
}

// The pixel pairs at four offsets, two to a 128-bit half.
KESTROVA_AVX2_INLINE __m256i pairs(const std::uint32_t* bits, const std::uint32_t* at) {
    const auto pair = [](const std::uint32_t* low, const std::uint32_t* high) {
        const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low)));
        return _mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(high)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(pair(bits + at[0], bits + at[1])),
                                   pair(bits + at[2], bits + at[3]), 1);
}

// Eight pixels at a time, with the pixel-at-a-time arithmetic of drawRuns carried
// out channel by channel: blue and red, then green and alpha, each pair in the
// two 16-bit halves of a 32-bit lane, so every lane gives the same bits.
KESTROVA_AVX2 void drawRunsAvx2(const Run* runs, const Run* end, const Sampling& sampling) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i offsetsX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(sampling.stepX));
    const __m256i offsetsY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(sampling.stepY));
    const __m256i stepsX = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(sampling.stepX) * 8u));
    const __m256i stepsY = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(sampling.stepY) * 8u));
    // Compared unsigned, so a sample left of or above the picture is out too.
    const __m256i lastX = _mm256_set1_epi32(sampling.width - 2);
    const __m256i lastY = _mm256_set1_epi32(sampling.height - 2);
    const __m256i stride = _mm256_set1_epi32(static_cast<int>(sampling.stride));
    // Pixel pairs are loaded in the order that unzipping them puts back in lane order.
    const __m256i pairOrder = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const std::uint32_t* top = sampling.bits;
    const std::uint32_t* bottom = sampling.bits + sampling.stride;
    const __m256i byte = _mm256_set1_epi16(0xff);
    const __m256i whole = _mm256_set1_epi16(0x100);
    const __m256i zero = _mm256_setzero_si256();
    const bool faded = sampling.alpha < 256;
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(sampling.alpha));

    for (const Run* run = runs; run != end; ++run) {
        __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(run->fx), offsetsX);
        __m256i fy = _mm256_add_epi32(_mm256_set1_epi32(run->fy), offsetsY);
        for (int i = 0; i < run->count; i += 8, fx = _mm256_add_epi32(fx, stepsX), fy = _mm256_add_epi32(fy, stepsY)) {
            const __m256i inRun = _mm256_cmpgt_epi32(_mm256_set1_epi32(run->count - i), lanes);
            const __m256i x0 = _mm256_srai_epi32(fx, 16);
            const __m256i y0 = _mm256_srai_epi32(fy, 16);
            const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(x0, lastX), lastX),
                                                    _mm256_cmpeq_epi32(_mm256_max_epu32(y0, lastY), lastY));
            const __m256i live = _mm256_and_si256(inRun, inside);
            // Lanes not drawn read the picture's first pixels, which are always there.
            // Unsigned: the offsets are never negative, and widen for nothing.
            alignas(32) std::uint32_t at[8];
            _mm256_store_si256(
                reinterpret_cast<__m256i*>(at),
                _mm256_permutevar8x32_epi32(
                    _mm256_and_si256(live, _mm256_add_epi32(_mm256_mullo_epi32(y0, stride), x0)), pairOrder));
            const __m256 upperLow = _mm256_castsi256_ps(pairs(top, at));
            const __m256 upperHigh = _mm256_castsi256_ps(pairs(top, at + 4));
            const __m256 lowerLow = _mm256_castsi256_ps(pairs(bottom, at));
            const __m256 lowerHigh = _mm256_castsi256_ps(pairs(bottom, at + 4));
            const __m256i tl = _mm256_castps_si256(_mm256_shuffle_ps(upperLow, upperHigh, 0x88));
            const __m256i tr = _mm256_castps_si256(_mm256_shuffle_ps(upperLow, upperHigh, 0xdd));
            const __m256i bl = _mm256_castps_si256(_mm256_shuffle_ps(lowerLow, lowerHigh, 0x88));
            const __m256i br = _mm256_castps_si256(_mm256_shuffle_ps(lowerLow, lowerHigh, 0xdd));

            // The fractions' top eight bits weigh the samples.
            const __m256i lower = spread(fy, 1);
            const __m256i upper = _mm256_sub_epi16(whole, lower);
            const __m256i right = spread(fx, 1);
            const __m256i left = _mm256_sub_epi16(whole, right);
            // Down the left and right columns, then across.
            __m256i blueRed = weigh(weigh(channels(tl, false), upper, channels(bl, false), lower), left,
                                    weigh(channels(tr, false), upper, channels(br, false), lower), right);
            __m256i greenAlpha = weigh(weigh(channels(tl, true), upper, channels(bl, true), lower), left,
                                       weigh(channels(tr, true), upper, channels(br, true), lower), right);
            if (faded) {
                blueRed = _mm256_srli_epi16(_mm256_mullo_epi16(blueRed, alpha), 8);
                greenAlpha = _mm256_srli_epi16(_mm256_mullo_epi16(greenAlpha, alpha), 8);
            }
            const __m256i sa = spread(greenAlpha, 2);
            // Premultiplied: no alpha, no colour.
            const __m256i drawn = _mm256_andnot_si256(_mm256_cmpeq_epi32(sa, zero), live);
            auto* target = reinterpret_cast<__m256i*>(run->out + i);
            auto* targetInts = reinterpret_cast<int*>(run->out + i);
            // Nearly every eight pixels take in the disc's rim and need what lies beneath,
            // so it is read always; where the target ends within them, only theirs.
            const bool whole8 = i + 8 <= run->room;
            const __m256i d = whole8 ? _mm256_loadu_si256(target) : _mm256_maskload_epi32(targetInts, inRun);
            const __m256i showing = _mm256_sub_epi16(byte, sa);
            const __m256i result = _mm256_or_si256(over(blueRed, channels(d, false), showing),
                                                   _mm256_slli_epi16(over(greenAlpha, channels(d, true), showing), 8));
            if (whole8) {
                // Pixels past the run but inside the target are written back as they were.
                _mm256_storeu_si256(target, _mm256_blendv_epi8(d, result, drawn));
            } else {
                _mm256_maskstore_epi32(targetInts, drawn, result);
            }
        }
    }
}

// Coverage eight pixels at a time. Labels round as the painter's own
// blending does, (t + t/256 + 128)/256, which differs from the slanted discs'
// exact division by 255 for a few products: they keep arithmetic of their own.
KESTROVA_AVX2_INLINE __m256i byteMulLanesWide(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)),
                             8);
}

// byteMul4 on eight pixels.
KESTROVA_AVX2_INLINE __m256i byteMul8(__m256i pixels, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i doubled = _mm256_or_si256(factors, _mm256_slli_epi32(factors, 16));
    const __m256i low = byteMulLanesWide(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpacklo_epi32(doubled, doubled));
    const __m256i high = byteMulLanesWide(_mm256_unpackhi_epi8(pixels, zero), _mm256_unpackhi_epi32(doubled, doubled));
    return _mm256_packus_epi16(low, high);
}

// blendCoverageNarrow eight pixels at a time.
KESTROVA_AVX2 void blendCoverageWide(const CoverageRows& rows) {
    const __m256i all = _mm256_set1_epi32(255);
    const __m256i constants = _mm256_set1_epi32(static_cast<int>(rows.constant & 0xff));
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(rows.colour));
    // Each pixel's coverage byte copied into all four of its channels.
    const __m256i everyChannel = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4,
                                                  4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    // White text, the usual label, needs no multiplication: its pixel is the coverage in every channel.
    const bool white = rows.colour == 0xffffffffu;
    const bool faded = rows.constant != 256;
    const std::uint64_t* groups = rows.groups;
    const std::uint64_t* masks = rows.masks;
    std::uint32_t* out = rows.out;
    const auto inside = static_cast<unsigned>(rows.inTo - rows.inFrom);
    // The walk of forEachGroup, written out: a lambda would not be compiled for AVX2.
    for (int row = 0; row < rows.rows; ++row, out += rows.stride, masks += rows.masksPerRow) {
        for (int word = 0; word < rows.masksPerRow; ++word) {
            for (std::uint64_t mask = masks[word]; mask != 0; mask &= mask - 1) {
                const int group = 64 * word + __builtin_ctzll(mask);
                if (static_cast<unsigned>(group - rows.inFrom) >= inside) {
                    blendCutGroup(rows, out, group, *groups++);
                    continue;
                }
                auto* target = reinterpret_cast<__m256i*>(out + (rows.x + 8 * group));
                const __m256i coverage = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(*groups++)));
                __m256i s = white ? _mm256_shuffle_epi8(coverage, everyChannel) : byteMul8(colours, coverage);
                if (faded) s = byteMul8(s, constants);
                const __m256i left = _mm256_sub_epi32(all, _mm256_srli_epi32(s, 24));
                _mm256_storeu_si256(target, _mm256_add_epi32(s, byteMul8(_mm256_loadu_si256(target), left)));
            }
        }
    }
}
#endif

struct Drawer {
    Run* (*layout)(const Layout&, int, int, Run*);
    void (*draw)(const Run*, const Run*, const Sampling&);
};

std::atomic<bool> narrowOnly{false};

// Whether the processor can run the wide (AVX2) drawers: the build targets plain x86-64.
bool avx2() { return ui::detail::avx2Supported(); }

// Whether the wide drawers run.
bool wideRows() { return avx2() && !narrowOnly.load(std::memory_order_relaxed); }

Drawer widestDrawer() {
#if defined(KESTROVA_BLIT_AVX2)
    if (wideRows()) return Drawer{&layoutRowsAvx2, &drawRunsAvx2};
#endif
    return Drawer{&layoutRows, &drawRuns};
}

using CoverageBlend = void (*)(const CoverageRows&);

CoverageBlend coverageBlend() {
#if defined(KESTROVA_BLIT_AVX2)
    if (wideRows()) return &blendCoverageWide;
#endif
    return &blendCoverageNarrow;
}

// The rows of an unscaled picture with its top-left corner at target pixel
// (x, y) that fall on the target, each handed to `blend` with its target and
// picture pixels, their count and the painter's opacity on the 0–255 scale its
// blending uses (256 for none).
template <class Pixel, class Blend>
void blitRows(const PixelTarget& target, const Pixel* bits, std::ptrdiff_t stride, int width, int height, int x, int y,
              int opacity, const Blend& blend) {
    if (!target.bits || !bits || opacity <= 0) return;
    // In 64 bits: a picture far off the target must not wrap round onto it.
    const std::int64_t left = std::max<std::int64_t>(target.left, x);
    const std::int64_t right = std::min<std::int64_t>(target.right, std::int64_t{x} + width);
    const std::int64_t top = std::max<std::int64_t>(target.top, y);
    const std::int64_t bottom = std::min<std::int64_t>(target.bottom, std::int64_t{y} + height);
    if (left >= right || top >= bottom) return;
    const std::uint32_t constant = opacity >= 256 ? 256 : static_cast<std::uint32_t>(opacity * 255) >> 8;
    const int count = static_cast<int>(right - left);
    // Labels lie scattered over a frame too large for the cache, and their
    // pictures were last read a frame ago: asking for every row of both first
    // lets the loads overlap instead of stalling on each row in turn.
    constexpr int perLine = 64 / static_cast<int>(sizeof(Pixel));
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* out = target.bits + row * target.stride + left;
        const Pixel* in = bits + (row - y) * stride + (left - x);
        for (int i = 0; i < count; i += 16) __builtin_prefetch(out + i, 1);
        for (int i = 0; i < count; i += perLine) __builtin_prefetch(in + i);
        __builtin_prefetch(out + count - 1, 1);
        __builtin_prefetch(in + count - 1);
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        blend(target.bits + row * target.stride + left, bits + (row - y) * stride + (left - x), count, constant);
    }
}

}  // namespace

void drawTransformed(const PixelTarget& target, const PixelSource& source, double m11, double m12, double m21,
                     double m22, double dx, double dy, int opacity, double radius) {
    // Every sample mixes a 2 × 2 block of the picture.
    if (!target.bits || !source.bits || source.width < 2 || source.height < 2 || opacity <= 0) return;
    const double det = m11 * m22 - m12 * m21;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9 || !std::isfinite(dx) || !std::isfinite(dy)) return;
    const double w = source.width;
    const double h = source.height;
    const double cornersY[4] = {dy, dy + m12 * w, dy + m22 * h, dy + m12 * w + m22 * h};
    const double minY = *std::min_element(cornersY, cornersY + 4);
    const double maxY = *std::max_element(cornersY, cornersY + 4);
    if (!(maxY > target.top && minY < target.bottom)) return;
    // Bounded before conversion: a picture far off the target has rows beyond an int.
    int rowBegin = static_cast<int>(std::max<double>(target.top, std::floor(minY)));
    int rowEnd = static_cast<int>(std::min<double>(target.bottom, std::ceil(maxY)));
    if (radius > 0) {
        // A slanted disc is far shorter than its picture's slanted square: rows
        // outside its ellipse need not be laid out only to find them empty. The
        // slack each way covers the rounding of the test per row.
        const double centreY = dy + (m12 * w + m22 * h) / 2;
        const double reach = radius * std::sqrt(m12 * m12 + m22 * m22) + 1;
        const double first = std::floor(centreY - reach);
        const double last = std::ceil(centreY + reach) + 1;
        if (first > rowBegin) rowBegin = first < rowEnd ? static_cast<int>(first) : rowEnd;
        if (last < rowEnd) rowEnd = last > rowBegin ? static_cast<int>(last) : rowBegin;
    }

    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    Layout layout;
    layout.bits = target.bits;
    layout.stride = target.stride;
    layout.right = target.right;
    layout.low = target.left + 0.5;
    layout.high = target.right - 0.5;
    layout.dy = dy;
    layout.i11 = i11;
    layout.i12 = i12;
    layout.i21 = i21;
    layout.i22 = i22;
    layout.i11dx = i11 * dx;
    layout.i12dx = i12 * dx;
    layout.inverseX = inverseOf(i11);
    layout.inverseY = inverseOf(i12);
    layout.lastX = w - lastSampleInset;
    layout.lastY = h - lastSampleInset;
    layout.round = radius > 0;
    layout.centreX = w / 2;
    layout.centreY = h / 2;
    layout.radius2 = radius * radius;
    const double qa = i11 * i11 + i12 * i12;
    layout.qa4 = 4 * qa;
    layout.halfInverseQa = 0.5 / qa;

    Sampling sampling;
    sampling.bits = source.bits;
    sampling.stride = source.stride;
    sampling.width = source.width;
    sampling.height = source.height;
    sampling.alpha = static_cast<std::uint32_t>(std::min(opacity, 256));
    // 16.16 fixed point steps along a row.
    sampling.stepX = fixed(i11);
    sampling.stepY = fixed(i12);

    // The wide drawer takes sample positions in 32 bits, 16.16, and picture offsets in 32 bits.
    const bool small = source.width <= 16384 && source.height <= 16384 && source.stride > 0 &&
                       static_cast<double>(source.stride) * source.height < 2147483647.0;
    const Drawer drawer = small ? widestDrawer() : Drawer{&layoutRows, &drawRuns};
    // A batch of rows is laid out, its pixels asked for, and then drawn.
    constexpr int batch = 32;
    Run runs[batch];
    for (int y = rowBegin; y < rowEnd;) {
        const int last = std::int64_t{rowEnd} - y > batch ? y + batch : rowEnd;
        const Run* end = drawer.layout(layout, y, last, runs);
        if (end != runs) drawer.draw(runs, end, sampling);
        y = last;
    }
}

void drawImage(const PixelTarget& target, const PixelSource& source, int x, int y, int opacity) {
    blitRows(target, source.bits, source.stride, source.width, source.height, x, y, opacity, &blendRow);
}

void drawCoverage(const PixelTarget& target, const CoverageSource& source, int x, int y, int opacity) {
    if (!target.bits || !source.words || source.masksPerRow <= 0 || opacity <= 0) return;
    // In 64 bits: a picture far off the target must not wrap round onto it.
    const std::int64_t left = std::max<std::int64_t>(target.left, x);
    const std::int64_t right = std::min<std::int64_t>(target.right, std::int64_t{x} + source.width);
    const std::int64_t top = std::max<std::int64_t>(target.top, y);
    const std::int64_t bottom = std::min<std::int64_t>(target.bottom, std::int64_t{y} + source.height);
    if (left >= right || top >= bottom) return;
    const std::uint32_t constant = opacity >= 256 ? 256 : static_cast<std::uint32_t>(opacity * 255) >> 8;
    const int masksPerRow = source.masksPerRow;
    const std::uint64_t* masks = source.words + (top - y) * masksPerRow;
    const int rows = static_cast<int>(bottom - top);
    // Labels lie scattered over a frame too large for the cache, and their
    // pictures were last read a frame ago: asking for every row under it and
    // every line of its picture first lets the loads overlap instead of
    // stalling on each row in turn.
    const int count = static_cast<int>(right - left);
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* line = target.bits + row * target.stride + left;
        for (int i = 0; i < count; i += 16) __builtin_prefetch(line + i, 1);
        __builtin_prefetch(line + count - 1, 1);
    }
    const std::uint64_t* end = source.words + std::ptrdiff_t{source.height} * masksPerRow + source.kept;
    for (const std::uint64_t* word = masks; word < end; word += 8) __builtin_prefetch(word);
    // The groups of the rows above the first one drawn are passed over.
    const std::uint64_t* groups = source.words + std::ptrdiff_t{source.height} * masksPerRow;
    for (const std::uint64_t* word = source.words; word != masks; ++word) groups += __builtin_popcountll(*word);
    CoverageRows blend;
    blend.out = target.bits + top * target.stride;
    blend.stride = target.stride;
    blend.x = x;
    blend.masks = masks;
    blend.groups = groups;
    blend.rows = rows;
    blend.masksPerRow = masksPerRow;
    blend.clipFrom = left - x;
    blend.clipTo = right - x;
    blend.inFrom = static_cast<int>((blend.clipFrom + 7) / 8);
    blend.inTo = static_cast<int>(blend.clipTo / 8);
    blend.colour = source.colour;
    blend.constant = constant;
    coverageBlend()(blend);
}

CoverageSource PackedCoverage::source(std::uint32_t colour) const {
    const auto kept = static_cast<int>(words.size() - static_cast<std::size_t>(masksPerRow) * height);
    return {words.data(), masksPerRow, width, height, colour, kept};
}

PackedCoverage PackedCoverage::pack(const std::uint8_t* coverage, std::ptrdiff_t stride, int width, int height) {
    PackedCoverage packed;
    if (!coverage || width <= 0 || height <= 0) return packed;
    const int groupsPerRow = (width + 7) / 8;
    packed.width = 8 * groupsPerRow;
    packed.height = height;
    packed.masksPerRow = (groupsPerRow + 63) / 64;
    const std::size_t maskWords = static_cast<std::size_t>(packed.masksPerRow) * static_cast<std::size_t>(height);
    std::vector<std::uint64_t> kept;
    packed.words.assign(maskWords, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = coverage + y * stride;
        std::uint64_t* masks = packed.words.data() + static_cast<std::ptrdiff_t>(y) * packed.masksPerRow;
        for (int group = 0; group < groupsPerRow; ++group) {
            std::uint64_t eight = 0;
            for (int i = 0; i < 8 && 8 * group + i < width; ++i) {
                eight |= std::uint64_t{row[8 * group + i]} << (8 * i);
            }
            if (eight == 0) continue;
            masks[group / 64] |= std::uint64_t{1} << (group % 64);
            kept.push_back(eight);
        }
    }
    packed.words.insert(packed.words.end(), kept.begin(), kept.end());
    packed.words.shrink_to_fit();
    return packed;
}

std::vector<std::uint8_t> PackedCoverage::unpack() const {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (words.empty()) return coverage;
    const std::uint64_t* groups = words.data() + static_cast<std::ptrdiff_t>(height) * masksPerRow;
    for (int y = 0; y < height; ++y) {
        for (int word = 0; word < masksPerRow; ++word) {
            for (std::uint64_t mask = words[static_cast<std::size_t>(y) * masksPerRow + word]; mask != 0;
                 mask &= mask - 1) {
                const std::uint64_t eight = *groups++;
                std::uint8_t* out =
                    coverage.data() + static_cast<std::ptrdiff_t>(y) * width + 512 * word + 8 * __builtin_ctzll(mask);
                for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(eight >> (8 * i));
            }
        }
    }
    return coverage;
}

bool wideBlendersAvailable() { return avx2(); }

void useNarrowBlenders(bool narrow) { narrowOnly.store(narrow, std::memory_order_relaxed); }

}  // namespace scene::detail
