#include "Platform/Scene/SceneView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/KeptFrame.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/Private/Viewport.h"
#include "Platform/Scene/Scene.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/KeptPixels.h"
#include "Platform/UI/Private/QtSupport.h"

namespace scene {

namespace {

// Views that show a scene, asked for a frame when content changes.
std::vector<std::weak_ptr<SceneView>>& liveViews() {
    static std::vector<std::weak_ptr<SceneView>> views;
    return views;
}

// The pending poll; it expires when run or when a test's run loop drops it.
std::weak_ptr<platform::DispatchWorkItem> pendingPoll;
// Changes made while a frame is drawn or a hit test evaluates the scene
// belong to that frame and must not ask for another one.
int quietDepth = 0;

struct Quiet {
    Quiet() { ++quietDepth; }
    ~Quiet() { --quietDepth; }
};

void pollViews();

void schedulePoll(double delay) {
    if (!pendingPoll.expired()) return;
    auto item = platform::DispatchWorkItem::create(pollViews);
    pendingPoll = item;
    platform::DispatchQueue::main().asyncAfter(delay, item);
}

void pollViews() {
    pendingPoll.reset();
    auto& views = liveViews();
    std::erase_if(views, [](const std::weak_ptr<SceneView>& weak) { return weak.expired(); });
    bool animatingOnScreen = false;
    const bool running = detail::ActionEngine::shared().hasRunningActions();
    for (const auto& weak : std::vector<std::weak_ptr<SceneView>>(views)) {
        auto view = weak.lock();
        if (!view) continue;
        if (view->needsFrame()) view->setNeedsDisplay();
        if (running && view->window() && !view->isHidden()) animatingOnScreen = true;
    }
    // On a real clock running actions need frames between their events; the
    // virtual clock of the tests gets none, so long virtual runs cost nothing.
    auto* loop = platform::RunLoop::current();
    if (animatingOnScreen && loop && !loop->isVirtual()) schedulePoll(1.0 / 60.0);
}

// Hit tests scan an index of the scene's nodes, made again after anything moved: a tap on a sphere that has come to
// rest would make it first. Once a frame shows the scene at rest, the index is made on a later turn of the main
// queue, in the quiet between frames, and the tap finds it made.
std::weak_ptr<platform::DispatchWorkItem> pendingIndexing;

void indexScenesAtRest() {
    pendingIndexing.reset();
    if (detail::ActionEngine::shared().hasRunningActions()) return;
    for (const auto& weak : std::vector<std::weak_ptr<SceneView>>(liveViews())) {
        auto view = weak.lock();
        if (!view || !view->scene() || !view->window()) continue;
        Quiet quiet;
        view->scene()->updateIfNeeded();
        detail::SceneIndexAccess::index(*view->scene());
    }
}

void indexWhenAtRest(const Scene& scene) {
    if (!pendingIndexing.expired() || detail::SceneIndexAccess::current(scene)) return;
    auto item = platform::DispatchWorkItem::create(indexScenesAtRest);
    pendingIndexing = item;
    platform::DispatchQueue::main().asyncAfter(0, item);
}

void contentObserver() {
    if (quietDepth == 0 && !liveViews().empty()) schedulePoll(0);
}

// The device's pixels per point, as the phone's screen has them.
double screenScale() { return std::max(1.0, ui::Application::shared().deviceProfile().scale); }

}  // namespace

std::shared_ptr<SceneView> SceneView::create(const ui::Rect& frame) { return std::make_shared<SceneView>(frame); }

SceneView::SceneView(const ui::Rect& frame)
    : ui::View(frame),
      renderer_(std::make_unique<detail::SceneRenderer>()),
      kept_(std::make_unique<detail::KeptFrame>()) {
    detail::setContentObserver(contentObserver);
}

SceneView::~SceneView() = default;

void SceneView::setScene(std::shared_ptr<Scene> scene) {
    scene_ = std::move(scene);
    kept_->forget();
    auto self = std::static_pointer_cast<SceneView>(weak_from_this().lock());
    if (self) {
        auto& views = liveViews();
        bool known = std::any_of(views.begin(), views.end(), [&](const auto& weak) { return weak.lock() == self; });
        if (!known) views.push_back(self);
    }
    setNeedsDisplay();
}

void SceneView::setPointOfView(std::shared_ptr<Node> node) {
    pointOfView_ = std::move(node);
    setNeedsDisplay();
}

void SceneView::setAntialiasingMode(AntialiasingMode mode) {
    antialiasing_ = mode;
    setNeedsDisplay();
}

void SceneView::setAutoenablesDefaultLighting(bool enabled) {
    defaultLighting_ = enabled;
    setNeedsDisplay();
}

bool SceneView::needsFrame() const {
    return scene_ &&
           (drawnGeneration_ != detail::contentGeneration() || detail::ActionEngine::shared().hasRunningActions());
}

void SceneView::prepare(const std::vector<std::shared_ptr<Scene>>& scenes, std::function<void(bool)> completion) {
    {
        Quiet quiet;
        for (const auto& s : scenes) {
            if (s) s->update();
        }
    }
    if (!completion) return;
    platform::DispatchQueue::main().async([completion = std::move(completion)] { completion(true); });
}

std::vector<HitTestResult> SceneView::hitTestNodes(ui::Point point, const HitTestOptions& options) {
    if (!scene_) return {};
    Quiet quiet;
    scene_->updateIfNeeded();
    detail::Viewport viewport(pointOfView_, bounds().width(), bounds().height());
    return viewport.hitTest(*scene_, point.x, point.y, options);
}

// Projections read only the point of view, whose world transform (its own
// and its ancestors' constraints included) is worked out on demand: the rest
// of the scene need not be evaluated, which a drag asks for twice a frame.
Vector3 SceneView::projectPoint(const Vector3& worldPoint) {
    Quiet quiet;
    detail::ActionEngine::shared().applyDue();
    return detail::Viewport(pointOfView_, bounds().width(), bounds().height()).project(worldPoint);
}

Vector3 SceneView::unprojectPoint(const Vector3& viewPoint) {
    Quiet quiet;
    detail::ActionEngine::shared().applyDue();
    return detail::Viewport(pointOfView_, bounds().width(), bounds().height()).unproject(viewPoint);
}

void SceneView::prepareFrame() {
    if (updateCallback_) updateCallback_(*this, detail::ActionEngine::shared().now());
}

void SceneView::draw(ui::GraphicsContext& context, const ui::Rect&) {
    if (!scene_) return;
    Quiet quiet;
    prepareFrame();
    auto& engine = detail::ActionEngine::shared();
    // The frame would bring its actions to the present first: done here, the frame in which the last of them ends
    // is known for the still frame it is.
    engine.applyDue();
    const bool moving = engine.hasRunningActions();
    const std::uint64_t generation = detail::contentGeneration();
    QPainter& painter = *context.impl().painter;
    // A paint of the whole tree afresh draws the frame as if nothing had been kept, and leaves what was kept alone.
    const bool reuses = ui::detail::reusesKeptPixels();
    const bool antialiased = antialiasing_ != AntialiasingMode::none;
    detail::FrameSetting setting;
    bool keep = false;
    detail::KeptFrame& kept = kept_->current();
    if (reuses) {
        setting =
            detail::frameSetting(painter, {scene_.get(), pointOfView_.get(), bounds(), antialiased, defaultLighting_});
        if (!moving && kept.putBack(painter, setting, generation)) {
            ++framesPutBack_;
            return;
        }
        keep = kept.worthKeeping(setting, moving, generation == drawnGeneration_);
        if (keep) kept.noteBeneath(painter, setting);
    }
    detail::RenderRequest request;
    request.width = bounds().width();
    request.height = bounds().height();
    request.antialiasing = antialiased;
    request.defaultLighting = defaultLighting_;
    painter.save();
    painter.translate(bounds().x(), bounds().y());
    renderer_->render(painter, *scene_, pointOfView_, request);
    painter.restore();
    ++framesDrawn_;
    drawnGeneration_ = detail::contentGeneration();
    // A frame is kept only when drawing it again would give it again: not when it changed the scene as it drew it (a
    // constraint block's change shows in the next frame), nor when it left labels at a size it had no time to
    // rasterise them at.
    if (reuses) {
        keep = keep && drawnGeneration_ == generation && renderer_->lastFrameComplete();
        kept.drawn(painter, setting, moving, keep, generation);
    }
    if (!moving && window()) indexWhenAtRest(*scene_);
}

std::shared_ptr<ui::Image> SceneView::snapshot() {
    const double scale = screenScale();
    const double width = std::max(1.0, bounds().width());
    const double height = std::max(1.0, bounds().height());
    QImage canvas =
        ui::detail::makeCanvas(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)));
    {
        QPainter painter(&canvas);
        painter.scale(scale, scale);
        if (backgroundColor()) painter.fillRect(QRectF(0, 0, width, height), ui::detail::qt(*backgroundColor()));
        if (scene_) {
            Quiet quiet;
            prepareFrame();
            detail::RenderRequest request;
            request.width = width;
            request.height = height;
            request.antialiasing = antialiasing_ != AntialiasingMode::none;
            request.defaultLighting = defaultLighting_;
            renderer_->render(painter, *scene_, pointOfView_, request);
        }
    }
    auto data = std::make_shared<ui::detail::ImageData>();
    data->image = std::move(canvas);
    data->scale = scale;
    return std::make_shared<ui::Image>(std::move(data));
}

}  // namespace scene
