#pragma once
// Whether a view may put back the pixels it kept from an earlier paint (a scene view's still frame, a blur behind an
// unchanged backdrop) instead of drawing them again: always, but while a test paints the whole tree afresh to hold
// a paint against it, when each such view draws as if it had kept nothing and leaves what it kept alone. Private to
// the platform's UI library; main thread only.

namespace ui::detail {

inline bool& reusesKeptPixelsSwitch() {
    static bool reuses = true;
    return reuses;
}
inline bool reusesKeptPixels() { return reusesKeptPixelsSwitch(); }
inline void setReusesKeptPixels(bool reuses) { reusesKeptPixelsSwitch() = reuses; }

// Whose pixels a paint keeps and puts back: the window's frames', or a copy's of the screen (a screenshot, often at
// another scale). Each keeps its own, so a copy taken between two frames leaves the next frame what the last one
// kept, and a frame drawn between two copies leaves the second what the first kept.
enum class KeptFor { frames, copies };
inline KeptFor& keptForSwitch() {
    static KeptFor kept = KeptFor::frames;
    return kept;
}
inline KeptFor keptFor() { return keptForSwitch(); }

// While one lives, paints keep and put back a copy's pixels.
class PaintingACopy {
public:
    PaintingACopy() : before_(keptForSwitch()) { keptForSwitch() = KeptFor::copies; }
    ~PaintingACopy() { keptForSwitch() = before_; }
    PaintingACopy(const PaintingACopy&) = delete;
    PaintingACopy& operator=(const PaintingACopy&) = delete;

private:
    KeptFor before_;
};

}  // namespace ui::detail
