#include "Platform/Scene/Private/KeptFrame.h"

#include <bit>
#include <cstring>

namespace scene::detail {

namespace {}  // namespace

FrameSetting frameSetting(QPainter& painter, const FrameView& view) {
    FrameSetting setting;
    setting.view = view;
    QImage* canvas = ui::detail::rasterCanvasOf(painter);
    if (!canvas) return setting;
    // The clip in device pixels, as the renderer reads it.
    setting.painter = ui::detail::painterState(painter, *canvas);
    setting.area = canvas->rect();
    if (setting.painter.clipped) setting.area &= setting.painter.clip.boundingRect();
    setting.readable = !setting.area.isEmpty();
    return setting;
}

KeptFrame::Digest KeptFrame::digest(const QImage& canvas, const QRect& area) {
    // Eight lanes, each taking every eighth pair of pixels: a step is one multiplication deep, so the eight run side
    // by side at about the speed the pixels stream in. Each step (an exclusive or, a multiplication by an odd number,
    // a rotation) is one to one in the lane and in the word it takes, so a lane that takes one word changed ends
    // changed.
    constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ULL;
    Digest lanes;
    for (std::size_t l = 0; l < lanes.size(); ++l) lanes[l] = l + 1;
    const auto step = [](std::uint64_t lane, std::uint64_t word) { return std::rotl((lane ^ word) * odd, 29); };
    const int width = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(y)) + area.x();
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            for (int l = 0; l < 8; ++l) {
                std::uint64_t word;
                std::memcpy(&word, row + x + 2 * l, sizeof word);
                lanes[l] = step(lanes[l], word);
            }
        }
        for (; x < width; ++x) lanes[x & 7] = step(lanes[x & 7], row[x]);
    }
    return lanes;
}

bool KeptFrame::putBack(QPainter& painter, const FrameSetting& setting, std::uint64_t generation) {
    noted_ = false;
    if (!held_ || !setting.readable || generation != generation_ || !(setting == kept_)) return false;
    QImage& canvas = *ui::detail::rasterCanvasOf(painter);
    notedBeneath_ = digest(canvas, setting.area);
    notedFor_ = setting;
    noted_ = true;
    if (notedBeneath_ != beneath_) return false;
    noted_ = false;
    last_ = setting;
    movedLastFrame_ = false;
    const QRect& area = setting.area;
    const auto rowBytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(ui::detail::canvasRowInPlace(canvas, area.y() + y) + area.x(),
                    pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width()), rowBytes);
    }
    return true;
}

bool KeptFrame::worthKeeping(const FrameSetting& setting, bool moving, bool sceneAsBefore) const {
    return setting.readable && !moving && setting == last_ && (sceneAsBefore || movedLastFrame_);
}

void KeptFrame::noteBeneath(QPainter& painter, const FrameSetting& setting) {
    if (noted_ && notedFor_ == setting) return;
    notedBeneath_ = digest(*ui::detail::rasterCanvasOf(painter), setting.area);
    notedFor_ = setting;
    noted_ = true;
}

void KeptFrame::drawn(QPainter& painter, const FrameSetting& setting, bool moving, bool keep,
                      std::uint64_t generation) {
    last_ = setting;
    movedLastFrame_ = moving;
    held_ = keep && noted_ && notedFor_ == setting;
    noted_ = false;
    if (!held_) return;
    kept_ = setting;
    generation_ = generation;
    beneath_ = notedBeneath_;
    QImage& canvas = *ui::detail::rasterCanvasOf(painter);
    const QRect& area = setting.area;
    pixels_.resize(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    const auto rowBytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width()),
                    canvas.constScanLine(area.y() + y) + static_cast<std::ptrdiff_t>(area.x()) * 4, rowBytes);
    }
}

}  // namespace scene::detail
