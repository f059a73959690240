#pragma once
// The running animations of one view and the recorder that view setters call.
// Private to the UI layer.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/UI/Drawing/Animation.h"
#include "Platform/UI/Views/View.h"

namespace ui {

namespace detail {
enum class AnimatedProperty { center, bounds, transform, alpha, backgroundColor, effectStrength };
using AnimatedValue = std::variant<Point, Rect, AffineTransform, double, std::optional<Color>>;
struct AnimationGroup;

// Called by the setters before they change a property: inside an animation
// block it starts an animation from what is on screen now to `to`.
void recordChange(View& view, AnimatedProperty property, const AnimatedValue& current, const AnimatedValue& to);
bool insideAnimationBlock();
// Forgets running animations and the frame tick (the run loop was reset between tests).
void resetAnimations();
double animationClock();
}  // namespace detail

// Hidden although View is exported: the animations' bookkeeping is the UI layer's own.
struct __attribute__((visibility("hidden"))) View::AnimationState {
    struct Running {
        detail::AnimatedValue from;
        detail::AnimatedValue to;
        double start = 0;
        double duration = 0;
        AnimationOptions options;
        bool spring = false;
        double damping = 1;
        double velocity = 0;
        std::shared_ptr<detail::AnimationGroup> group;
    };
    std::map<detail::AnimatedProperty, Running> running;
    struct LayerRunning {
        LayerAnimation animation;
        double start = 0;
    };
    std::map<std::string, LayerRunning> layer;
    bool empty() const { return running.empty() && layer.empty(); }
};

// Gives the animation code access to a view's private animation state.
struct AnimationAccess {
    static View::AnimationState& state(View& view);
    static View::AnimationState* peek(const View& view);
    static detail::AnimatedValue model(const View& view, detail::AnimatedProperty p);
    static detail::AnimatedValue presentation(const View& view, detail::AnimatedProperty p);
};

}  // namespace ui
