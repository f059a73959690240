#pragma once
// The software renderer of scene views, in passes: the scene walk lists what
// is drawn; the listing pass projects it into items, runs of drawables at a
// time on the frame workers; spheres hide what lies behind them; the items are
// sorted by rendering order and then by depth (far first); each is made ready
// from the image and text caches; then the frame's pixels are blended a band
// of rows at a time on every worker, with QPainter drawing what only it can.
// Images and texts are scaled or rasterised once per pixel size and cached.
// Private to Platform/Scene.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Drawing/Color.h"

class QPainter;

namespace ui {
class Image;
}

namespace scene {
class Node;
class Scene;
class Text;
}  // namespace scene

namespace scene::detail {

struct RenderRequest {
    double width = 0;   // points
    double height = 0;  // points
    std::optional<ui::Color> background;
    bool antialiasing = true;
    // Shading under a light at the camera; flat colours without it.
    bool defaultLighting = true;
};

// One disc or label of a drawn frame, in device pixels, for benchmarks' peers
// that draw the same things their own way.
struct DrawnItem {
    enum class Kind { disc, label, other };
    Kind kind = Kind::other;
    // A disc's centre, or a label's origin (its first line's baseline starts there).
    double x = 0;
    double y = 0;
    // A disc's unit axes.
    double ux = 0, uy = 0, vx = 0, vy = 0;
    std::shared_ptr<ui::Image> picture;
    const Text* text = nullptr;
    // Device pixels per text unit.
    double textScaleX = 0;
    double textScaleY = 0;
    ui::Color colour;
    double alpha = 1;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the painter's current coordinate system (points), whose
    // device scale decides the pixel sizes of images and text.
    void render(QPainter& painter, Scene& scene, const std::shared_ptr<Node>& pointOfView,
                const RenderRequest& request);
    // What the last frame drew, in the order it drew it: only what passed
    // every test (facing, in front, not hidden behind a sphere).
    std::vector<DrawnItem> lastFrame() const;
    // How many labels the last frame rasterised anew.
    std::size_t labelsRasterised() const;
    // How many disc pictures the last frame scaled itself, not finding them scaled before or ahead.
    std::size_t picturesScaled() const;
    // How many subtrees the last frame's walk passed over as hidden.
    std::size_t subtreesPassedOver() const;
    // False when the last frame drew labels from pictures of another size because it had rasterised as many as a
    // frame may: the next frame, drawn of the same scene, draws more of them anew and differs.
    bool lastFrameComplete() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace scene::detail
