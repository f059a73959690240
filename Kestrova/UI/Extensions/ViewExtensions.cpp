/*
 * Applies borders, shadows, gradients, a spin and keyboard shifts directly to a view's layer or
 * frame. Sizes are measured at the moment of the call, so a radius, shadow path or gradient frame
 * taken from the bounds does not follow a later resize. The named gradients all go through
 * backgroundWithGradient(), whose mark on the layer is what setClearGradient() looks for.
 */
#include "Kestrova/UI/Extensions/ViewExtensions.h"

#include <numbers>

#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Platform/UI/Drawing/Animation.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace {
// One value for all views: no code reads it back per view.
bool roundViewCornersValue = false;

// Takes colour channels from 0 to 255 but alpha from 0 to 1: (41, 60, 159) becomes about (0.16,
// 0.24, 0.62), fully opaque.
ui::Color viewRgb255(double red, double green, double blue, double alpha = 1) {
    return ui::Color::rgba(red / 255.0, green / 255.0, blue / 255.0, alpha);
}
}  // namespace

void setBorder(ui::View& view, const ui::Color& shadowColor, float) {
    view.layer().borderColor = shadowColor;
    view.layer().borderWidth = 3;
    view.setNeedsDisplay();
}

void makeCircle(ui::View& view) {
    // Pending layout is settled first so that the width is current. A 40 by 40 view gets radius 20
    // and becomes a circle; a view that isn't square does not.
    view.layoutIfNeeded();
    view.layer().cornerRadius = view.frame().width() / 2;
    view.setClipsToBounds(true);
    view.setNeedsDisplay();
}

void addShadowedBorder(ui::View& view, const ui::Color& color, double borderWidth) {
    auto& layer = view.layer();
    layer.borderWidth = borderWidth;
    layer.borderColor = color;
    // The shadow falls outside the bounds, so clipping to them would cut it off.
    layer.masksToBounds = false;
    layer.shadowColor = color;
    layer.shadowOffset = {0, 0};
    layer.shadowOpacity = 0.5;
    layer.shadowPath = ui::BezierPath::rect(view.bounds());
    view.setNeedsDisplay();
}

void rotate360Degrees(ui::View& view, double duration) {
    ui::LayerAnimation spin;
    spin.keyPath = "transform.rotation.z";
    spin.fromValue = 0;
    // A full turn ends at the angle it began with, so the repeats join without a visible jump.
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = duration;
    spin.repeatCount = ui::LayerAnimation::forever;
    view.addLayerAnimation(SPIN_ANIMATION_KEY, spin);
}

void backgroundWithGradient(ui::View& view, const ui::Color& startColor, const ui::Color& endColor, double start,
                            double end, bool horizontally) {
    auto gradient = ui::GradientLayer::create();
    gradient->frame = view.bounds();
    gradient->colors = {startColor, endColor};
    if (horizontally) {
        // Points are fractions of the layer, not screen points. With start 0 and end 0.5 the
        // colours change over the first half, and the rest keeps the end colour.
        gradient->startPoint = {start, 0.5};
        gradient->endPoint = {end, 0.5};
    } else {
        gradient->startPoint = {0.5, start};
        gradient->endPoint = {0.5, end};
    }
    gradient->name = GRADIENT_LAYER_MARK;
    // Index 0 puts the gradient behind the other sublayers. Earlier gradients are not removed, so
    // call setClearGradient() first to replace one.
    view.layer().insertSublayer(gradient, 0);
    view.setNeedsDisplay();
}

void setBlueGradient(ui::View& view) { backgroundWithGradient(view, palette::ui1(), viewRgb255(41, 60, 159)); }

void setTranslucentGradient(ui::View& view) {
    backgroundWithGradient(view, viewRgb255(255, 255, 255, 0), viewRgb255(255, 255, 255, 1));
}

void setRedGradient(ui::View& view) { backgroundWithGradient(view, viewRgb255(20, 9, 65), viewRgb255(115, 5, 38)); }

void setClearGradient(ui::View& view) {
    // A copy of the list, because removing a layer changes the list being walked. Only direct
    // sublayers are checked, and the name alone decides.
    auto sublayers = view.layer().sublayers();
    for (const auto& layer : sublayers) {
        if (layer->name == GRADIENT_LAYER_MARK) layer->removeFromSuperlayer();
    }
    view.setNeedsDisplay();
}

void setRoundViewCorners(ui::View& view, bool round) {
    roundViewCornersValue = round;
    view.layer().cornerRadius = round ? 8 : 0;
    view.setNeedsDisplay();
}

bool roundViewCorners() { return roundViewCornersValue; }

void addAsCustomViewToView(ui::View& view, ui::View& container) {
    auto self = std::static_pointer_cast<ui::View>(view.shared_from_this());
    view.setFrame(container.bounds());
    container.addSubview(self);
    // Constraints stand in for flexible width and height: the view keeps filling the container.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    // Activated only after addSubview(), since constraints between two views need them in one
    // hierarchy.
    ui::LayoutConstraint::activate({
        view.leadingAnchor().constraintEqualTo(container.leadingAnchor()),
        view.trailingAnchor().constraintEqualTo(container.trailingAnchor()),
        view.topAnchor().constraintEqualTo(container.topAnchor()),
        view.bottomAnchor().constraintEqualTo(container.bottomAnchor()),
    });
}

void animateTextFieldContainer(ui::View& view, bool keyboardMovingUp, double movementDistanceY, double duration) {
    // The shift is relative to the current frame, so calls must come in pairs. With -24, a view at
    // y = 100 goes to 76 and then back to 100, while two upward calls in a row would leave it at
    // 52.
    double movement = keyboardMovingUp ? movementDistanceY : -movementDistanceY;
    auto target = std::static_pointer_cast<ui::View>(view.shared_from_this());
    ui::AnimationOptions options;
    options.beginFromCurrentState = true;
    ui::View::animate(duration, 0, options, [target, movement] {
        auto frame = target->frame();
        target->setFrame(frame.offsetBy(0, movement));
    });
}
