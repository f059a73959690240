#pragma once
// A frame-sized canvas that a scene view's renderer, a plain painter and the
// floor of any renderer take turns to draw into, so a benchmark can time them
// side by side in one process.
//
// The peer draws what the view's last frame drew, the way a plain painter
// would: each disc as its picture through the disc's transform, smoothly
// sampled and antialiased; each label as text in its font at the size it
// appears. The floor clears the frame once and copies each item's box once:
// no renderer that draws those items can do less.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Scene/SceneViewTesting.h"

namespace scene {
class SceneView;
}

namespace scene::testing {

class FrameBench final {
public:
    // A canvas of the view's size in points at `scale` pixels per point.
    FrameBench(double width, double height, double scale);
    ~FrameBench();
    FrameBench(const FrameBench&) = delete;
    FrameBench& operator=(const FrameBench&) = delete;

    // Clears the canvas and draws the view as a window draws it.
    void drawView(SceneView& view);
    // As drawView, but clipped to all of the canvas but its top-left pixel: the
    // renderer cannot blend into a frame clipped so, and has the painter draw
    // everything.
    void drawViewThroughPainter(SceneView& view);
    // Takes what the view's last frame drew, for the peer and the floor.
    void capture(SceneView& view);
    void drawPeer();
    // The peer drawn on one thread: Qt hands parts of some drawing to its
    // thread pool, which the plain peer's painter uses as Qt gives it.
    void drawPeerOnOneThread();
    void drawFloor();

    // How many labels the view's last frame rasterised anew (a label whose
    // size drifted too far from its cached picture's, or one never drawn).
    static std::size_t labelsRasterised(SceneView& view);
    // How many subtrees the view's last frame passed over as provably hidden.
    static std::size_t subtreesPassedOver(SceneView& view);

    // What the last capture holds.
    std::size_t discs() const;
    std::size_t labels() const;
    // The canvas's premultiplied pixels, row after row, and its width in pixels.
    std::vector<std::uint32_t> pixels() const;
    int width() const;
    // A hash of the canvas's pixels, to tell two drawings apart.
    std::uint64_t canvasHash() const;
    // Writes the canvas as a PNG; false when that fails.
    bool save(const char* path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace scene::testing
