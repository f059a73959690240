#pragma once
// A view that shows a Scene through a point of view (a node with a camera),
// drawn in software. Frames are drawn on demand, when something in the scene
// changed or an action runs, never at a fixed rate; a paint asked for by
// something else on the screen, which changes nothing the frame depends on,
// puts the last frame's pixels back instead of drawing it again. Hit tests and projections
// first bring the scene up to date (due actions, constraints), so they see
// what the next frame will show. Gesture recognisers attach as to any view.
// Not a 3-D editor: there is no camera control or statistics overlay.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Scene/HitTest.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {
class Image;
}

namespace scene {

class Node;
class Scene;

namespace detail {
class KeptFrame;
class SceneRenderer;
struct SceneViewAccess;
}  // namespace detail

// One thing a scene shows that assistive technology reads as an item of a list (a marker of a globe): its words,
// and where it shows in the view's coordinates.
struct PLATFORM_UI_API AccessibilityElement {
    std::string label;
    ui::Rect frame;
};

class PLATFORM_UI_API SceneView : public ui::View {
public:
    enum class AntialiasingMode { none, multisampling2X, multisampling4X };
    // Called at the start of every frame, before actions and constraints,
    // with the run loop clock's time in seconds.
    using UpdateCallback = std::function<void(SceneView& view, double time)>;

    static std::shared_ptr<SceneView> create(const ui::Rect& frame = {});
    explicit SceneView(const ui::Rect& frame = {});
    ~SceneView() override;

    const std::shared_ptr<Scene>& scene() const { return scene_; }
    void setScene(std::shared_ptr<Scene> scene);
    // The node with a camera the scene is seen from; null looks from the
    // origin down −z with a default camera.
    const std::shared_ptr<Node>& pointOfView() const { return pointOfView_; }
    void setPointOfView(std::shared_ptr<Node> node);
    AntialiasingMode antialiasingMode() const { return antialiasing_; }
    void setAntialiasingMode(AntialiasingMode mode);
    // With default lighting, spheres and triangles are shaded by a light at
    // the camera; without it (and without lights of its own, which this scene
    // graph has none of) surfaces show their flat colour.
    bool autoenablesDefaultLighting() const { return defaultLighting_; }
    void setAutoenablesDefaultLighting(bool enabled);
    void setUpdateCallback(UpdateCallback callback) { updateCallback_ = std::move(callback); }
    // What the scene shows, as assistive technology reads it: a list of items, asked for whenever a reader looks
    // (and after each frame while one listens). Unset, the view reads as a picture with nothing in it.
    std::function<std::vector<AccessibilityElement>()> accessibilityElements;

    // Brings the scenes up to date and calls the completion with true on a
    // later turn of the main queue.
    void prepare(const std::vector<std::shared_ptr<Scene>>& scenes, std::function<void(bool)> completion);

    // Every node the ray from the camera through `point` meets, nearest first
    // (within the options' limits).
    std::vector<HitTestResult> hitTestNodes(ui::Point point, const HitTestOptions& options = {});
    // World point to view coordinates (x, y in points from the top-left) and
    // depth (0 at the near plane, 1 at the far plane).
    Vector3 projectPoint(const Vector3& worldPoint);
    // The inverse of projectPoint.
    Vector3 unprojectPoint(const Vector3& viewPoint);

    // The current frame as an image at the device's pixels per point (the
    // view's background, then the scene).
    std::shared_ptr<ui::Image> snapshot();

    // Draws the scene's frame, or puts back the pixels of the last one where nothing it depends on changed.
    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    std::string className() const override { return "SceneView"; }

    // The content generation last drawn (tests, frame scheduling).
    std::uint64_t drawnGeneration() const { return drawnGeneration_; }
    // True when the scene changed since the last frame.
    bool needsFrame() const;

private:
    void prepareFrame();

    std::shared_ptr<Scene> scene_;
    std::shared_ptr<Node> pointOfView_;
    AntialiasingMode antialiasing_ = AntialiasingMode::none;
    bool defaultLighting_ = false;
    UpdateCallback updateCallback_;
    friend struct detail::SceneViewAccess;
    std::unique_ptr<detail::SceneRenderer> renderer_;
    std::unique_ptr<detail::KeptFrame> kept_;
    std::uint64_t drawnGeneration_ = 0;
    // Frames drawn, and frames put back from the last one's pixels (tests).
    std::size_t framesDrawn_ = 0;
    std::size_t framesPutBack_ = 0;
};

}  // namespace scene
