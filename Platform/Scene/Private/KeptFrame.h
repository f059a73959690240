#pragma once
// The pixels a scene view's last frame left on its canvas, with all that made them, so a paint that changes none of
// it (a button's highlight over the sphere, an alert's press) puts them back instead of drawing the scene again.
// What made them: the scene as its content generation counts it, the view's own settings, where the painter puts
// the view in device pixels and what it clips it to, and what lay beneath it on the canvas, which shows through
// wherever the frame does not cover it opaquely. The renderer clips only to the painter's clip, so a frame may reach
// past the view's bounds: what is kept is all the frame could have drawn on. One frame at most, and only a frame
// likely to be drawn again unchanged. Private to Platform/Scene; main thread only.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTransform>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Private/KeptPixels.h"
#include "Platform/UI/Private/PainterState.h"

namespace scene::detail {

// The view's own part in a frame.
struct FrameView {
    const void* scene = nullptr;
    const void* pointOfView = nullptr;
    ui::Rect bounds;
    bool antialiasing = false;
    bool defaultLighting = false;
    bool operator==(const FrameView&) const = default;
};

// What a frame drawn now depends on besides the scene and what lies beneath it.
struct FrameSetting {
    // Off where the canvas cannot be read back (no 32-bit bitmap): such a frame is neither kept nor put back.
    bool readable = false;
    FrameView view;
    ui::detail::PainterState painter;
    // The device pixels the frame may draw on: the canvas within the clip's bounds.
    QRect area;
    bool operator==(const FrameSetting&) const = default;
};

FrameSetting frameSetting(QPainter& painter, const FrameView& view);

class KeptFrame {
public:
    // The frame kept for what paints now: this one for the window's frames, one of its own for copies of the screen
    // (see ui::detail::KeptFor), so a screenshot between two frames leaves the second what the first kept.
    KeptFrame& current() {
        if (ui::detail::keptFor() == ui::detail::KeptFor::frames) return *this;
        if (!copies_) copies_ = std::make_unique<KeptFrame>();
        return *copies_;
    }
    // Puts the kept pixels back when a frame drawn now, with `setting` and the scene at `generation`, would leave
    // just those: true when it did.
    bool putBack(QPainter& painter, const FrameSetting& setting, std::uint64_t generation);
    // Whether the frame about to be drawn is worth keeping: one that is likely to be drawn again unchanged, which a
    // frame of a moving sphere is not. The view stands where it stood last frame, and the scene is as it was then
    // (something else on the screen asked for the paint) or has just come to rest, its last actions ended.
    bool worthKeeping(const FrameSetting& setting, bool moving, bool sceneAsBefore) const;
    // Before a frame that is to be kept: takes note of what lies beneath it.
    void noteBeneath(QPainter& painter, const FrameSetting& setting);
    // After every frame drawn: keeps its pixels when `keep` (the frame drawn with the scene at `generation`, after
    // noteBeneath), else holds nothing any longer (the room stays for the next frame kept).
    void drawn(QPainter& painter, const FrameSetting& setting, bool moving, bool keep, std::uint64_t generation);
    // Holds nothing any longer; the room stays for the next frame kept. (A view that leaves the window and comes
    // back, as the screen under another tab does, finds its frame where it left it.)
    void forget() {
        held_ = false;
        if (copies_) copies_->forget();
    }
    std::size_t bytes() const { return pixels_.capacity() * sizeof(std::uint32_t) + (copies_ ? copies_->bytes() : 0); }

    // A digest of `area` of `canvas`: a change within any eight neighbouring pixels of a row always changes it; any
    // other change leaves it as it was with a chance of about one in 2^64 at most.
    using Digest = std::array<std::uint64_t, 8>;
    static Digest digest(const QImage& canvas, const QRect& area);

private:
    bool held_ = false;
    FrameSetting kept_;
    std::uint64_t generation_ = 0;
    Digest beneath_{};
    std::vector<std::uint32_t> pixels_;
    // What lies beneath the frame being drawn, once worked out (by a putBack that found the frame changed, or by
    // noteBeneath), for the setting it was worked out in.
    bool noted_ = false;
    FrameSetting notedFor_;
    Digest notedBeneath_{};
    // The last frame drawn.
    FrameSetting last_;
    bool movedLastFrame_ = false;
    std::unique_ptr<KeptFrame> copies_;
};

}  // namespace scene::detail
