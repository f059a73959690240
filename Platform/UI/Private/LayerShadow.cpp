#include "Platform/UI/Private/LayerShadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Private/ProcessorFeatures.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui::detail {

namespace {
bool allPixelsOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        auto line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (!std::all_of(line, line + argb.width(), [](QRgb p) { return qAlpha(p) == 255; })) return false;
    }
    return !argb.isNull();
}

// Three box blurs in a row come within a few percent of a Gaussian; these are the box widths (odd) whose passes
// add up to the variance of `sigma` pixels.
std::array<int, 3> boxWidthsForGauss(double sigma) {
    constexpr int passes = 3;
    double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = std::max(1, static_cast<int>(std::floor(ideal)));
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    double m = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
    int atLower = std::clamp(static_cast<int>(std::lround(m)), 0, passes);
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i) widths[static_cast<std::size_t>(i)] = i < atLower ? lower : upper;
    return widths;
}

// One box pass down every column of `rows` rows of `columns` values: each value becomes the mean of the `2 * reach
// + 1` values around it in its column, those beyond each end counting as zero. All the columns go at once, a row at
// a time, so the values are read in the order they lie in memory and the columns' sums are independent of one
// another (the compiler keeps several in one register); each column's sum still takes its own steps in its own
// order, so wider registers give the very same values.
[[gnu::always_inline]] inline void blurColumns(const float* in, float* out, std::vector<float>& sums, int columns,
                                               int rows, int reach) {
    const float width = static_cast<float>(2 * reach + 1);
    const auto count = static_cast<std::size_t>(columns);
    sums.assign(count, 0.0f);
    float* const sum = sums.data();
    auto row = [&](int y) { return y < 0 || y >= rows ? nullptr : in + static_cast<std::ptrdiff_t>(y) * columns; };
    for (int i = -reach; i <= reach; ++i) {
        const float* r = row(i);
        for (std::size_t x = 0; x < count; ++x) sum[x] += r ? r[x] : 0.0f;
    }
    for (int y = 0; y < rows; ++y) {
        float* dst = out + static_cast<std::ptrdiff_t>(y) * columns;
        const float* entering = row(y + reach + 1);
        const float* leaving = row(y - reach);
        if (entering && leaving) {
            for (std::size_t x = 0; x < count; ++x) {
                dst[x] = sum[x] / width;
                sum[x] += entering[x] - leaving[x];
            }
        } else {
            for (std::size_t x = 0; x < count; ++x) {
                dst[x] = sum[x] / width;
                sum[x] += (entering ? entering[x] : 0.0f) - (leaving ? leaving[x] : 0.0f);
            }
        }
    }
}

#if defined(KESTROVA_HAS_AVX2)
KESTROVA_AVX2 void blurColumnsAvx2(const float* in, float* out, std::vector<float>& sums, int columns, int rows,
                                   int reach) {
    blurColumns(in, out, sums, columns, rows, reach);
}
#endif

void boxBlurColumns(const float* in, float* out, std::vector<float>& sums, int columns, int rows, int reach) {
#if defined(KESTROVA_HAS_AVX2)
    if (ui::detail::avx2Supported()) return blurColumnsAvx2(in, out, sums, columns, rows, reach);
#endif
    blurColumns(in, out, sums, columns, rows, reach);
}

// `rows` rows of `columns` values turned into `columns` rows of `rows`, in tiles that stay in the cache.
void transpose(const float* in, float* out, int columns, int rows) {
    constexpr int tile = 16;
    for (int y0 = 0; y0 < rows; y0 += tile)
        for (int x0 = 0; x0 < columns; x0 += tile) {
            const int yEnd = std::min(rows, y0 + tile), xEnd = std::min(columns, x0 + tile);
            for (int y = y0; y < yEnd; ++y)
                for (int x = x0; x < xEnd; ++x)
                    out[static_cast<std::ptrdiff_t>(x) * rows + y] = in[static_cast<std::ptrdiff_t>(y) * columns + x];
        }
}

std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// The last shadow drawn from a layer's content, kept while the content's pixels and the shadow's look stay the
// same: most frames redraw the same bar or button.
struct ContentShadow {
    std::optional<std::size_t> key;  // of the content's pixels and the shadow's look
    std::shared_ptr<Image> image;    // null when the content drew nothing
    double reach = 0;                // points the shadow reaches beyond the content's area
};

struct LayerShadowAccess {
    static ContentShadow& contentShadow(const Layer& layer) {
        if (!layer.contentShadow_) layer.contentShadow_ = std::make_shared<ContentShadow>();
        return *layer.contentShadow_;
    }
};

bool fillsOpaquely(const std::optional<Color>& color) {
    if (!color || color->alpha < 1) return false;
    if (!color->patternImage) return true;
    static std::mutex mutex;
    static std::unordered_map<qint64, bool> known;  // by the pixels' cache key, which changes with the pixels
    const QImage& pixels = detail::pixels(*color->patternImage);
    std::lock_guard lock(mutex);
    auto found = known.find(pixels.cacheKey());
    if (found != known.end()) return found->second;
    if (known.size() > 64) known.clear();
    return known[pixels.cacheKey()] = allPixelsOpaque(pixels);
}

std::shared_ptr<Image> shadowOfAlpha(const Image& mask, double radius, const Color& color) {
    QImage source = pixels(mask).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The phone's shadow radius spreads a shape about as far as a Gaussian of half that deviation reaches.
    double sigma = std::max(0.0, radius) * mask.scale() / 2;
    std::array<int, 3> widths{1, 1, 1};
    if (sigma >= 0.5) widths = boxWidthsForGauss(sigma);
    int pad = 0;
    for (int w : widths) pad += (w - 1) / 2;
    const int width = source.width() + 2 * pad, height = source.height() + 2 * pad;
    static const std::array<float, 256> opacity = [] {
        std::array<float, 256> values{};
        for (int a = 0; a < 256; ++a) values[static_cast<std::size_t>(a)] = static_cast<float>(a) / 255.0f;
        return values;
    }();
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    for (int y = 0; y < source.height(); ++y) {
        auto line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        float* row = alpha.data() + static_cast<std::ptrdiff_t>(y + pad) * width + pad;
        for (int x = 0; x < source.width(); ++x) row[x] = opacity[static_cast<std::size_t>(qAlpha(line[x]))];
    }
    // Each pass blurs along the rows, then down the columns. A pass along a row is one long chain of sums, each
    // waiting on the last; the rows are turned into columns for it, so that many rows' chains run side by side
    // with the very same steps.
    std::vector<float> turned(alpha.size()), blurred(alpha.size()), sums;
    for (int w : widths) {
        int reach = (w - 1) / 2;
        if (reach == 0) continue;
        transpose(alpha.data(), turned.data(), width, height);
        boxBlurColumns(turned.data(), blurred.data(), sums, height, width, reach);
        transpose(blurred.data(), turned.data(), height, width);
        boxBlurColumns(turned.data(), alpha.data(), sums, width, height, reach);
    }
    QImage out = makeCanvas(width, height);
    QColor tint = qt(color);
    const float tintAlpha = std::clamp(static_cast<float>(tint.alphaF()), 0.0f, 1.0f);
    // A pixel takes one of 256 alphas, each the tint premultiplied by it.
    std::array<QRgb, 256> tinted{};
    const int red = tint.red(), green = tint.green(), blue = tint.blue();
    for (int a = 0; a < 256; ++a) tinted[static_cast<std::size_t>(a)] = qPremultiply(qRgba(red, green, blue, a));
    std::vector<int> levels(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        auto line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const float* row = alpha.data() + static_cast<std::ptrdiff_t>(y) * width;
        // Rounded half away from zero, as lround rounds: the whole part and what is left of it are both exact.
        for (int x = 0; x < width; ++x) {
            const float level = std::clamp(row[x] * tintAlpha, 0.0f, 1.0f) * 255.0f;
            const int whole = static_cast<int>(level);
            levels[static_cast<std::size_t>(x)] = whole + (level - static_cast<float>(whole) >= 0.5f ? 1 : 0);
        }
        for (int x = 0; x < width; ++x) line[x] = tinted[static_cast<std::size_t>(levels[static_cast<std::size_t>(x)])];
    }
    auto data = std::make_shared<ImageData>();
    data->image = std::move(out);
    data->scale = mask.scale();
    return std::make_shared<Image>(std::move(data));
}

namespace {

void drawUnclipped(const Layer& layer, GraphicsContext& context, const Rect& bounds, const Rect& area, bool filled,
                   const std::function<void(GraphicsContext&)>& content) {
    Color color = layer.shadowColor.withAlphaComponent(layer.shadowColor.alpha * layer.shadowOpacity);
    if (layer.shadowPath || filled || !content) {
        // The shape is known: the cheap shadow of the path itself. The phone's shadow offset is in points with
        // y down on screen.
        auto path = layer.shadowPath ? *layer.shadowPath : BezierPath::roundedRect(bounds, layer.cornerRadius);
        // The opaque background comes next over the rounded bounds, at the alpha the shadow is drawn with and the
        // layer's own opacity.
        if (filled && layer.opacity >= 1)
            fillShadowUnder(context, path, color, layer.shadowOffset, layer.shadowRadius, bounds, layer.cornerRadius);
        else context.fillShadow(path, color, layer.shadowOffset, layer.shadowRadius);
        return;
    }
    // Without a path the phone casts a layer's shadow from the alpha of what the layer and everything in it
    // actually draw: a clear navigation bar casts none, an icon casts the icon's outline. The content is drawn
    // once more into a mask at the screen's pixel density for that.
    AffineTransform t = context.currentTransform();
    const double scale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    if (!(scale > 0) || area.isEmpty()) return;
    auto mask = ImageRenderer(area.size, scale).image([&](GraphicsContext& c) {
        c.translate(-area.x(), -area.y());
        content(c);
    });
    const QImage& pixels = detail::pixels(*mask);
    std::size_t key = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(pixels.constBits()),
                                                                     static_cast<std::size_t>(pixels.sizeInBytes())));
    key = combine(key, static_cast<std::size_t>(pixels.width()));
    for (double v : {scale, layer.shadowRadius, color.red, color.green, color.blue, color.alpha})
        key = combine(key, std::hash<double>{}(v));
    ContentShadow& shadow = LayerShadowAccess::contentShadow(layer);
    if (shadow.key != key) {
        shadow = {};
        shadow.key = key;
        bool drawn = false;
        for (int y = 0; !drawn && y < pixels.height(); ++y) {
            auto line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            drawn = std::any_of(line, line + pixels.width(), [](QRgb p) { return qAlpha(p) != 0; });
        }
        if (drawn) {
            shadow.image = shadowOfAlpha(*mask, layer.shadowRadius, color);
            shadow.reach = static_cast<double>(shadow.image->pixelWidth() - mask->pixelWidth()) / 2 / scale;
        }
    }
    if (!shadow.image) return;
    Size size = shadow.image->size();
    context.drawImage(*shadow.image, {area.x() - shadow.reach + layer.shadowOffset.width,
                                      area.y() - shadow.reach + layer.shadowOffset.height, size.width, size.height});
}

}  // namespace

void drawLayerShadow(const Layer& layer, GraphicsContext& context, const Rect& bounds, const Rect& area, bool filled,
                     const std::function<void(GraphicsContext&)>& content) {
    if (layer.shadowOpacity <= 0 || layer.hidden) return;
    // A clipping layer clips its own shadow too: only what falls within its bounds shows, under the see-through
    // parts of its content.
    if (!layer.masksToBounds) return drawUnclipped(layer, context, bounds, area, filled, content);
    context.save();
    context.clip(BezierPath::roundedRect(bounds, layer.cornerRadius));
    drawUnclipped(layer, context, bounds, area, filled, content);
    context.restore();
}

}  // namespace ui::detail

namespace ui::testing {
std::shared_ptr<Image> shadowOfAlpha(const Image& mask, double radius, const Color& color) {
    return detail::shadowOfAlpha(mask, radius, color);
}
}  // namespace ui::testing
