#pragma once
// Drawing into a bitmap: fills, strokes, paths, images, gradients and text in
// points, with a transform and clip stack. Views draw through it and
// ImageRenderer hands one out; it lives only for the drawing pass that made it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class Image;

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode {
    byWordWrapping,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};

class PLATFORM_UI_API GraphicsContext final {
public:
    struct Impl;
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void save();
    void restore();
    void translate(double x, double y);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concatenate(const AffineTransform& transform);
    AffineTransform currentTransform() const;
    // Multiplies the alpha of everything drawn after it.
    void setAlpha(double alpha);
    double alpha() const;
    void clip(const Rect& rect);
    void clip(const BezierPath& path);

    void fill(const Rect& rect, const Color& color);
    void fill(const BezierPath& path, const Color& color);
    void stroke(const BezierPath& path, const Color& color, double lineWidth);
    void stroke(const Rect& rect, const Color& color, double lineWidth);
    void fillEllipse(const Rect& rect, const Color& color);
    void strokeEllipse(const Rect& rect, const Color& color, double lineWidth);
    // Makes the area transparent.
    void clear(const Rect& rect);
    // Fills `path` with the shadow of its shape only (used by layer shadows).
    void fillShadow(const BezierPath& path, const Color& color, Size offset, double radius);

    // The image scaled into `rect`; a template image draws in `tint` when given.
    void drawImage(const Image& image, const Rect& rect, const Color* tint = nullptr);
    // Gradients: colours at locations 0–1 (spread evenly when `locations` is empty).
    void drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point start,
                            Point end);
    void drawRadialGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point center,
                            double radius);

    // Text wrapped in `rect` (top aligned); returns the size used.
    Size drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment = TextAlignment::left, int numberOfLines = 0,
                  LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping);

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Draws into a new bitmap image of `size` points at `scale` pixels per point.
class PLATFORM_UI_API ImageRenderer final {
public:
    explicit ImageRenderer(Size size, double scale = 1.0, bool opaque = false);
    std::shared_ptr<Image> image(const std::function<void(GraphicsContext&)>& actions) const;

private:
    Size size_;
    double scale_;
    bool opaque_;
};

}  // namespace ui
