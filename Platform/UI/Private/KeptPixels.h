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

}  // namespace ui::detail
