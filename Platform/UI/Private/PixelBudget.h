#pragma once
// Private to Platform/UI: the decoders' shared limit.

#include <QSize>

namespace ui::detail {

// What decoding the frames of one image may hold in all: a 2 KB animated GIF can declare a large screen and
// many frames, and each frame decodes to a full-screen image; a still image of a few bytes can declare a
// huge one. 2^24 pixels (64 MB; a 4096-by-4096 picture) is far more than any screen of the app shows.
class PixelBudget final {
public:
    // Takes a frame's pixels; false once the frames together pass the budget.
    bool spend(QSize size) {
        if (size.isValid()) left_ -= static_cast<qint64>(size.width()) * size.height();
        return left_ >= 0;
    }
    // Whether a frame of this size still fits, before decoding it.
    bool fits(QSize size) const {
        return !size.isValid() || static_cast<qint64>(size.width()) * size.height() <= left_;
    }

private:
    qint64 left_ = qint64{1} << 24;
};

}  // namespace ui::detail
