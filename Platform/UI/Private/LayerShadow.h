#pragma once
// Layer shadows cast from what a layer actually draws. Private to Platform/UI.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {
class GraphicsContext;
class Image;
class Layer;
}  // namespace ui

namespace ui::detail {

// Whether `color` paints every point it fills fully opaquely (a pattern only when its image has no see-through
// pixel, which is worked out once an image).
bool fillsOpaquely(const std::optional<Color>& color);

// A drop shadow of the alpha of `mask`: blurred over `radius` points and filled with `color`, at the mask's
// scale, grown on every side by as many whole pixels as the blur reaches.
std::shared_ptr<Image> shadowOfAlpha(const Image& mask, double radius, const Color& color);

// The shadow GraphicsContext::fillShadow draws, under an opaque fill of `covered` rounded by `cornerRadius` that
// the caller draws right after it at the same transform and alpha: the pixels that fill overwrites wholly are not
// filled for nothing first.
void fillShadowUnder(GraphicsContext& context, const BezierPath& path, const Color& color, Size offset, double radius,
                     const Rect& covered, double cornerRadius);

// Draws `layer`'s shadow: of its shadow path when it has one; of its rounded bounds when `filled` says its
// content covers them opaquely; otherwise of the alpha of whatever `content` draws within `area` (the layer's
// coordinates, as `bounds`). A layer that masks to its bounds keeps its shadow within them.
void drawLayerShadow(const Layer& layer, GraphicsContext& context, const Rect& bounds, const Rect& area, bool filled,
                     const std::function<void(GraphicsContext&)>& content);

}  // namespace ui::detail

namespace ui::testing {
// Test seam for holding the content shadow's blur against a plain one: detail::shadowOfAlpha.
PLATFORM_UI_API std::shared_ptr<Image> shadowOfAlpha(const Image& mask, double radius, const Color& color);
}  // namespace ui::testing
