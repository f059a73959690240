#pragma once
// The software renderer of scene views: evaluates the scene, collects what is
// visible, sorts it by rendering order and then by depth (far first), and
// paints it with QPainter. Images and texts are scaled or rasterised once per
// pixel size and cached. Private to Platform/Scene.

#include <memory>
#include <optional>

#include "Platform/UI/Color.h"

class QPainter;

namespace scene {
class Node;
class Scene;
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace scene::detail
