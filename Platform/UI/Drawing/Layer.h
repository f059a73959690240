#pragma once
// The drawing properties behind a view: corner radius, border, shadow,
// masking, and sublayers (gradients) that draw between the view's background
// and its content. Owned by its view; a sublayer belongs to one layer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class GraphicsContext;
namespace detail {
struct ContentShadow;
struct LayerShadowAccess;
}  // namespace detail

class PLATFORM_UI_API Layer {
public:
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    virtual ~Layer() = default;

    // Sublayers only: a view's own layer takes its geometry from the view.
    Rect frame;
    std::optional<Color> backgroundColor;
    double opacity = 1.0;
    bool hidden = false;
    // A key callers find the layer by (gradient layers are replaced by name).
    std::string name;

    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::blackColor();
    bool masksToBounds = false;

    Color shadowColor = Color::blackColor();
    double shadowOpacity = 0;
    Size shadowOffset{0, -3};
    double shadowRadius = 3;
    std::optional<BezierPath> shadowPath;

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void removeFromSuperlayer();
    std::shared_ptr<Layer> sublayerNamed(const std::string& name) const;
    Layer* superlayer() const { return superlayer_; }

    // Draws this layer's own content within `bounds` (a sublayer's frame, or its view's bounds).
    virtual void drawContent(GraphicsContext& context, const Rect& bounds) const;
    // Background, sublayers, in that order; the border is drawn by the owner last.
    void drawTree(GraphicsContext& context, const Rect& bounds) const;
    void drawBorder(GraphicsContext& context, const Rect& bounds) const;
    void drawShadow(GraphicsContext& context, const Rect& bounds) const;

private:
    friend struct detail::LayerShadowAccess;

    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    // The last shadow cast from what the layer draws, kept with the layer so that it goes when the layer goes.
    mutable std::shared_ptr<detail::ContentShadow> contentShadow_;
};

// A layer filled with a linear gradient; start and end points are in unit
// coordinates of its bounds ((0,0) top-left, (1,1) bottom-right).
class PLATFORM_UI_API GradientLayer final : public Layer {
public:
    static std::shared_ptr<GradientLayer> create() { return std::make_shared<GradientLayer>(); }
    std::vector<Color> colors;
    std::vector<double> locations;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};

    void drawContent(GraphicsContext& context, const Rect& bounds) const override;
};

// A layer that fills and strokes a path (rings, progress arcs).
class PLATFORM_UI_API ShapeLayer final : public Layer {
public:
    static std::shared_ptr<ShapeLayer> create() { return std::make_shared<ShapeLayer>(); }
    BezierPath path;
    std::optional<Color> fillColor;
    std::optional<Color> strokeColor;
    double lineWidth = 1;
    // The part of the path stroked, 0–1 of its length (approximated by its segments).
    double strokeStart = 0;
    double strokeEnd = 1;

    void drawContent(GraphicsContext& context, const Rect& bounds) const override;
};

}  // namespace ui
