#pragma once
// Options of view animations and the layer animations that run on their own
// (a rotation repeating forever). Animations change the model at once and show
// the change over time on the run loop, so virtual time in tests completes them.

#include <limits>
#include <string>

#include "Platform/UI/App/Export.h"

namespace ui {

struct PLATFORM_UI_API AnimationOptions {
    enum class Curve { easeInOut, easeIn, easeOut, linear };
    Curve curve = Curve::easeInOut;
    bool allowUserInteraction = false;
    bool beginFromCurrentState = false;
    bool repeat = false;
    bool autoreverse = false;
};

// A basic animation of a layer key path; "transform.rotation.z" (radians) and
// "opacity" are understood.
struct PLATFORM_UI_API LayerAnimation {
    std::string keyPath = "transform.rotation.z";
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    // Infinity repeats until removed.
    double repeatCount = 1;
    bool autoreverses = false;
    // Keeps the final value after the animation ends (otherwise the model value shows again).
    bool removedOnCompletion = true;
    static constexpr double forever = std::numeric_limits<double>::infinity();
};

}  // namespace ui
