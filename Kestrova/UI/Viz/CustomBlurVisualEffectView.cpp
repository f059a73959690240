/*
 * Drives a light blur through an animator that is paused at a fraction or running towards full
 * blur or none. Each operation that animates replaces the view's animator, sets a starting
 * fraction where one is wanted, and then starts it. Both the paused fraction and the animation's
 * end state reach the screen through `showBlur`. The view owns the animator, which refers back to
 * it weakly, so neither keeps the other alive in a cycle.
 */
#include "Kestrova/UI/Viz/CustomBlurVisualEffectView.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/Time/Date.h"
#include "Platform/UI/App/Application.h"

namespace {

// Before system 11 the view makes no blur of its own until an animation is added.
bool holdsBlurAtCreation() { return std::atoi(ui::Application::shared().deviceProfile().systemVersion.c_str()) >= 11; }

double seconds() { return platform::Date::now().timeIntervalSince1970(); }

}  // namespace

// A negative duration becomes 0, which a running animator reports as complete at once.
CustomBlurVisualEffectView::Animator::Animator(const std::shared_ptr<CustomBlurVisualEffectView>& view, double duration,
                                               bool blursIn)
    : view_(view), duration_(std::max(0.0, duration)), blursIn_(blursIn) {}

double CustomBlurVisualEffectView::Animator::fractionComplete() const {
    switch (state_) {
    case State::paused: return fraction_;
    case State::finished: return 1;
    case State::running: break;
    }
    // Keeps the division below from a zero duration. Started at 0.4 with a duration of 2 s, the
    // result is 0.4 + 0.5 / 2 = 0.65 after half a second and reaches 1 after 1.2 s.
    if (duration_ <= 0) return 1;
    return std::min(1.0, fraction_ + (seconds() - startedAt_) / duration_);
}

void CustomBlurVisualEffectView::Animator::setFractionComplete(double fraction) {
    if (state_ != State::paused) return;
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    // A fade-out counts the other way: fraction 0.25 shows the blur at strength 0.75.
    if (auto view = view_.lock()) view->showBlur(blursIn_ ? fraction_ : 1 - fraction_);
}

void CustomBlurVisualEffectView::Animator::startAnimation() {
    auto view = view_.lock();
    // An animator runs once: nothing sets it back to paused, so a second start does nothing.
    if (!view || state_ != State::paused) return;
    state_ = State::running;
    startedAt_ = seconds();
    ui::AnimationOptions linear;
    linear.curve = ui::AnimationOptions::Curve::linear;
    // The animation runs only what is left of it after the completed fraction.
    const double remaining = duration_ * (1 - fraction_);
    // The block captures the weak view and the direction rather than the animator, which the view
    // may replace meanwhile.
    std::weak_ptr<CustomBlurVisualEffectView> weakView = view;
    const bool blursIn = blursIn_;
    // The view owns its animator, so the completion holds it weakly too.
    auto self = platform::weakSelf(this);
    ui::View::animate(
        remaining, 0, linear,
        [weakView, blursIn] {
            if (auto v = weakView.lock()) v->showBlur(blursIn ? 1.0 : 0.0);
        },
        [self](bool) {
            if (auto animator = self.lock()) animator->state_ = State::finished;
        });
}

std::shared_ptr<CustomBlurVisualEffectView> CustomBlurVisualEffectView::create(double intensity, double duration,
                                                                               const ui::Color& backgroundColor) {
    // The animator needs a shared owner for its weak reference, so it is made here and not in the
    // constructor.
    auto view = std::make_shared<CustomBlurVisualEffectView>(intensity);
    view->setup();
    if (holdsBlurAtCreation()) {
        view->animator = Animator::create(view, duration, true);
        view->animator->setFractionComplete(view->intensity_);
    }
    view->blurBackgroundView()->setBackgroundColor(backgroundColor);
    view->contentView()->addSubview(view->blurBackgroundView());
    return view;
}

// No effect until an animator gives it one.
CustomBlurVisualEffectView::CustomBlurVisualEffectView(double intensity)
    : ui::VisualEffectView(std::nullopt), intensity_(intensity) {}

const std::shared_ptr<ui::View>& CustomBlurVisualEffectView::blurBackgroundView() {
    if (!blurBackgroundView_) blurBackgroundView_ = ui::View::create();
    return blurBackgroundView_;
}

// Only stores the view; `layoutSubviews` sizes it once it sits in the content view. After null,
// the getter makes a new one.
void CustomBlurVisualEffectView::setBlurBackgroundView(std::shared_ptr<ui::View> view) {
    blurBackgroundView_ = std::move(view);
}

void CustomBlurVisualEffectView::addAnimator(double duration) {
    animator = Animator::create(platform::strongSelf(this), duration, true);
    // The fraction has to be set before the start, since a running animator ignores it. With
    // intensity 0.25 and a duration of 2 s, the rise to full takes 1.5 s.
    animator->setFractionComplete(intensity_);
    animator->startAnimation();
}

void CustomBlurVisualEffectView::removeAnimator(double duration) {
    // No fraction is set, so the fade-out runs for the whole duration.
    animator = Animator::create(platform::strongSelf(this), duration, false);
    animator->startAnimation();
}

void CustomBlurVisualEffectView::removeAdd() {
    setEffect(std::nullopt);
    animator = Animator::create(platform::strongSelf(this), 0.1, true);
    animator->setFractionComplete(intensity_);
    animator->startAnimation();
}

void CustomBlurVisualEffectView::layoutSubviews() {
    ui::VisualEffectView::layoutSubviews();
    // The backdrop follows the content view's size in both directions.
    if (blurBackgroundView_ && blurBackgroundView_->superview() == contentView())
        blurBackgroundView_->setFrame(contentView()->bounds());
}

void CustomBlurVisualEffectView::showBlur(double strength) {
    if (strength <= 0) {
        setEffect(std::nullopt);
        return;
    }
    setEffect(ui::BlurEffect{ui::BlurEffect::Style::light});
    // The qualified call sets the strength of the effect; this class's own `setIntensity` only
    // stores the fraction for the next animation.
    ui::VisualEffectView::setIntensity(strength);
}
