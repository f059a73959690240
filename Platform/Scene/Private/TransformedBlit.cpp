#include "Platform/Scene/Private/TransformedBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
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

// x·a/255 on the four channels, rounded as the painter rounds.
inline std::uint32_t byteMul255(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0x00ff00ffu) * a;
    t = ((t + ((t >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    x = ((x >> 8) & 0x00ff00ffu) * a;
    x = (x + ((x >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return x | t;
}

// One pixel source-over, `constant` the opacity as 0–255, or 256 for none.
inline void blendPixel(std::uint32_t& d, std::uint32_t s, std::uint32_t constant) {
    if (constant != 256) s = byteMul255(s, constant);
    if (s == 0) return;
    const std::uint32_t sa = s >> 24;
    d = sa == 255 ? s : s + byteMul255(d, 255 - sa);
}

#if defined(__SSE2__)
// x·a/255 on 16-bit lanes, rounded as byteMul255.
inline __m128i byteMulLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Four pixels' worth of byteMul255, each pixel with its own factor (0–255 in a 32-bit lane).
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

// To 16.16 fixed point, rounded; a library call for it per row would cost
// about as much as the row's pixels.
inline std::int32_t fixed(double value) {
    const double scaled = value * 65536;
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

}  // namespace

void drawTransformed(const PixelTarget& target, const PixelSource& source, double m11, double m12, double m21,
                     double m22, double dx, double dy, int opacity, double radius) {
    if (!target.bits || !source.bits || source.width <= 0 || source.height <= 0 || opacity <= 0) return;
    const double det = m11 * m22 - m12 * m21;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9 || !std::isfinite(dx) || !std::isfinite(dy)) return;
    const double w = source.width;
    const double h = source.height;
    const double cornersY[4] = {dy, dy + m12 * w, dy + m22 * h, dy + m12 * w + m22 * h};
    const double minY = *std::min_element(cornersY, cornersY + 4);
    const double maxY = *std::max_element(cornersY, cornersY + 4);
    if (!(maxY > target.top && minY < target.bottom)) return;
    const int rowBegin = std::max(target.top, static_cast<int>(std::floor(minY)));
    const int rowEnd = std::min(target.bottom, static_cast<int>(std::ceil(maxY)));

    // The target's rows are far apart in memory and rarely cached: asking for
    // them all first lets their loads overlap instead of stalling row by row.
    {
        const double cornersX[4] = {dx, dx + m11 * w, dx + m21 * h, dx + m11 * w + m21 * h};
        const int first = std::max(target.left, static_cast<int>(std::floor(*std::min_element(cornersX, cornersX + 4))));
        const int last = std::min(target.right - 1, static_cast<int>(std::ceil(*std::max_element(cornersX, cornersX + 4))));
        for (int y = rowBegin; y < rowEnd && first <= last; ++y) {
            const std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
            for (int x = first; x <= last; x += 16) __builtin_prefetch(row + x, 1);
            __builtin_prefetch(row + last, 1);
        }
    }

    // Target to source: x = i11·px + i21·py, y = i12·px + i22·py, p taken from (dx, dy).
    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(opacity, 256));
    // 16.16 fixed point steps along a row.
    const std::int32_t stepX = fixed(i11);
    const std::int32_t stepY = fixed(i12);
    const double inverseX = inverseOf(i11);
    const double inverseY = inverseOf(i12);
    // The circle's quadratic along a row has the same leading term on every row.
    const double qa = i11 * i11 + i12 * i12;
    const double halfInverseQa = 0.5 / qa;

    for (int y = rowBegin; y < rowEnd; ++y) {
        const double py = y + 0.5 - dy;
        // Source coordinates at target x = 0 (pixel centre 0 is at px = 0.5 − dx).
        const double sx0 = i21 * py - i11 * dx;
        const double sy0 = i22 * py - i12 * dx;
        double low = target.left + 0.5;
        double high = target.right - 0.5;
        // Samples within half a pixel of the picture's edge would read only its
        // transparent rim: leaving them out keeps every read inside the picture.
        narrow(sx0, inverseX, 0.55, w - 1.05, low, high);
        narrow(sy0, inverseY, 0.55, h - 1.05, low, high);
        if (radius > 0) {
            // (a + p·x)² + (b + q·x)² ≤ r² around the picture's centre.
            const double a = sx0 - w / 2, b = sy0 - h / 2, p = i11, q = i12;
            const double qb = 2 * (a * p + b * q), qc = a * a + b * b - radius * radius;
            const double discriminant = qb * qb - 4 * qa * qc;
            if (discriminant < 0) continue;
            const double root = std::sqrt(discriminant);
            low = std::max(low, (-qb - root) * halfInverseQa);
            high = std::min(high, (-qb + root) * halfInverseQa);
        }
        if (!(low <= high)) continue;
        const int xBegin = static_cast<int>(std::ceil(low - 0.5));
        const int xEnd = static_cast<int>(std::floor(high - 0.5));
        if (xBegin > xEnd) continue;
        // Samples at pixel centres: the picture's pixel i covers [i, i + 1), so its centre is i + 0.5.
        const double centre = xBegin + 0.5;
        std::int32_t fx = fixed(sx0 + i11 * centre - 0.5);
        std::int32_t fy = fixed(sy0 + i12 * centre - 0.5);
        std::uint32_t* out = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = xBegin; x <= xEnd; ++x, fx += stepX, fy += stepY) {
            const int x0 = fx >> 16;
            const int y0 = fy >> 16;
            // Never taken but for rounding at the rim: a guard, not a clamp per tap.
            if (static_cast<unsigned>(x0) > static_cast<unsigned>(source.width - 2) ||
                static_cast<unsigned>(y0) > static_cast<unsigned>(source.height - 2)) {
                continue;
            }
            const std::uint32_t* top = source.bits + static_cast<std::ptrdiff_t>(y0) * source.stride + x0;
            const std::uint32_t* bottom = top + source.stride;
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
            const __m128i upper =
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(tl)),
                                                     _mm_cvtsi32_si128(static_cast<int>(tr))), zero);
            const __m128i lower =
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(bl)),
                                                     _mm_cvtsi32_si128(static_cast<int>(br))), zero);
            const __m128i down = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(static_cast<short>(256 - distY))),
                              _mm_mullo_epi16(lower, _mm_set1_epi16(static_cast<short>(distY)))),
                8);
            const __m128i across = _mm_mullo_epi16(
                down, _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - distX)),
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

void drawImage(const PixelTarget& target, const PixelSource& source, int x, int y, int opacity) {
    if (!target.bits || !source.bits || opacity <= 0) return;
    // In 64 bits: a picture far off the target must not wrap round onto it.
    const std::int64_t left = std::max<std::int64_t>(target.left, x);
    const std::int64_t right = std::min<std::int64_t>(target.right, std::int64_t{x} + source.width);
    const std::int64_t top = std::max<std::int64_t>(target.top, y);
    const std::int64_t bottom = std::min<std::int64_t>(target.bottom, std::int64_t{y} + source.height);
    if (left >= right || top >= bottom) return;
    // The painter's opacity on the 0–255 scale its blending uses.
    const std::uint32_t constant = opacity >= 256 ? 256 : static_cast<std::uint32_t>(opacity * 255) >> 8;
    const int count = static_cast<int>(right - left);
    // Labels lie scattered over a frame too large for the cache, and their
    // pictures were last read a frame ago: asking for every row of both first
    // lets the loads overlap instead of stalling on each row in turn.
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* out = target.bits + row * target.stride + left;
        const std::uint32_t* in = source.bits + (row - y) * source.stride + (left - x);
        for (int i = 0; i < count; i += 16) {
            __builtin_prefetch(out + i, 1);
            __builtin_prefetch(in + i);
        }
        __builtin_prefetch(out + count - 1, 1);
        __builtin_prefetch(in + count - 1);
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        blendRow(target.bits + row * target.stride + left, source.bits + (row - y) * source.stride + (left - x), count,
                 constant);
    }
}

}  // namespace scene::detail

namespace scene::detail {

namespace {

void blendCoverageRow(std::uint32_t* out, const std::uint8_t* in, int count, std::uint32_t colour,
                      std::uint32_t constant) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi32(255);
    const __m128i constants = _mm_set1_epi32(static_cast<int>(constant & 0xff));
    const __m128i colours = _mm_set1_epi32(static_cast<int>(colour));
    // White text, the usual label, needs no multiplication: its pixel is the coverage in every channel.
    const bool white = colour == 0xffffffffu;
    for (; i + 16 <= count; i += 16) {
        // Most of a label is empty space between and around the letters.
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0xffff) continue;
        for (int group = 0; group < 16; group += 4) {
            std::uint32_t four;
            std::memcpy(&four, in + i + group, 4);
            if (four == 0) continue;
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
            __m128i s;
            if (white) {
                const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
                s = _mm_unpacklo_epi16(doubled, doubled);
            } else {
                s = byteMul4(colours, _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
            }
            auto* target = reinterpret_cast<__m128i*>(out + i + group);
            if (constant != 256) {
                s = byteMul4(s, constants);
            } else if (four == 0xffffffffu) {
                _mm_storeu_si128(target, s);
                continue;
            }
            const __m128i left = _mm_sub_epi32(all, _mm_srli_epi32(s, 24));
            _mm_storeu_si128(target, _mm_add_epi32(s, byteMul4(_mm_loadu_si128(target), left)));
        }
    }
#endif
    for (; i < count; ++i) {
        if (in[i] != 0) blendPixel(out[i], colourTimes(colour, in[i]), constant);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define KESTROVA_AVX2_ROWS 1
// The same arithmetic eight pixels at a time, for processors that have AVX2;
// the build targets plain x86-64, so this is chosen at run time.
__attribute__((target("avx2"))) inline __m256i byteMulLanesWide(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

__attribute__((target("avx2"))) inline __m256i byteMul8(__m256i pixels, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i doubled = _mm256_or_si256(factors, _mm256_slli_epi32(factors, 16));
    const __m256i low = byteMulLanesWide(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpacklo_epi32(doubled, doubled));
    const __m256i high = byteMulLanesWide(_mm256_unpackhi_epi8(pixels, zero), _mm256_unpackhi_epi32(doubled, doubled));
    return _mm256_packus_epi16(low, high);
}

__attribute__((target("avx2"))) void blendCoverageRowWide(std::uint32_t* out, const std::uint8_t* in, int count,
                                                          std::uint32_t colour, std::uint32_t constant) {
    int i = 0;
    const __m256i all = _mm256_set1_epi32(255);
    const __m256i constants = _mm256_set1_epi32(static_cast<int>(constant & 0xff));
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(colour));
    // Each pixel's coverage byte copied into all four of its channels.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4, 4,
                                            8, 8, 8, 8, 12, 12, 12, 12);
    const bool white = colour == 0xffffffffu;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, in + i, 8);
        if (eight == 0) continue;
        const __m256i coverage = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
        __m256i s = white ? _mm256_shuffle_epi8(coverage, spread) : byteMul8(colours, coverage);
        auto* target = reinterpret_cast<__m256i*>(out + i);
        if (constant != 256) {
            s = byteMul8(s, constants);
        } else if (eight == ~std::uint64_t{0}) {
            _mm256_storeu_si256(target, s);
            continue;
        }
        const __m256i left = _mm256_sub_epi32(all, _mm256_srli_epi32(s, 24));
        _mm256_storeu_si256(target, _mm256_add_epi32(s, byteMul8(_mm256_loadu_si256(target), left)));
    }
    blendCoverageRow(out + i, in + i, count - i, colour, constant);
}
#endif

using CoverageRow = void (*)(std::uint32_t*, const std::uint8_t*, int, std::uint32_t, std::uint32_t);

CoverageRow coverageRow() {
#if defined(KESTROVA_AVX2_ROWS)
    static const CoverageRow chosen = __builtin_cpu_supports("avx2") ? blendCoverageRowWide : blendCoverageRow;
    return chosen;
#else
    return blendCoverageRow;
#endif
}

}  // namespace

void drawCoverage(const PixelTarget& target, const CoverageSource& source, int x, int y, int opacity) {
    if (!target.bits || !source.bits || opacity <= 0) return;
    // In 64 bits: a picture far off the target must not wrap round onto it.
    const std::int64_t left = std::max<std::int64_t>(target.left, x);
    const std::int64_t right = std::min<std::int64_t>(target.right, std::int64_t{x} + source.width);
    const std::int64_t top = std::max<std::int64_t>(target.top, y);
    const std::int64_t bottom = std::min<std::int64_t>(target.bottom, std::int64_t{y} + source.height);
    if (left >= right || top >= bottom) return;
    const std::uint32_t constant = opacity >= 256 ? 256 : static_cast<std::uint32_t>(opacity * 255) >> 8;
    const int count = static_cast<int>(right - left);
    // As drawImage: every row of the target and the source asked for before any is blended.
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* out = target.bits + row * target.stride + left;
        for (int i = 0; i < count; i += 16) __builtin_prefetch(out + i, 1);
        __builtin_prefetch(out + count - 1, 1);
    }
    {
        const std::uint8_t* first = source.bits + (top - y) * source.stride + (left - x);
        const std::uint8_t* last = source.bits + (bottom - 1 - y) * source.stride + (right - 1 - x);
        for (const std::uint8_t* p = first; p < last; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(last);
    }
    const CoverageRow blend = coverageRow();
    for (std::int64_t row = top; row < bottom; ++row) {
        blend(target.bits + row * target.stride + left, source.bits + (row - y) * source.stride + (left - x),
                         count, source.colour, constant);
    }
}

}  // namespace scene::detail
