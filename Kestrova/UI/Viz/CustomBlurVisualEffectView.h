#pragma once
// A light blur that can rest at a fraction of its full strength, over a
// coloured backdrop: the account list's panel puts one behind its content.
// The fraction is held by a paused blur animation; starting an animation moves
// the blur on from the fraction to full strength, or fades it out. Main
// thread only. Not a general animator: it animates only its own blur.

#include <memory>

#include "Platform/Core/Object.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Views/VisualEffectView.h"

class CustomBlurVisualEffectView final : public ui::VisualEffectView {
public:
    // A linear animation of the view's blur, made paused. While paused its
    // completed fraction is what the view shows; once started it runs the rest
    // of its duration. It refers to the view without owning it.
    class Animator final : public platform::Object {
    public:
        enum class State { paused, running, finished };
        static std::shared_ptr<Animator> create(const std::shared_ptr<CustomBlurVisualEffectView>& view,
                                                double duration, bool blursIn) {
            return std::make_shared<Animator>(view, duration, blursIn);
        }
        Animator(const std::shared_ptr<CustomBlurVisualEffectView>& view, double duration, bool blursIn);

        double duration() const { return duration_; }
        // True for an animation to the full light blur, false for one to no blur.
        bool blursIn() const { return blursIn_; }
        State state() const { return state_; }
        double fractionComplete() const;
        // Only while paused; the view shows the blur at that point of the animation.
        void setFractionComplete(double fraction);
        void startAnimation();

    private:
        std::weak_ptr<CustomBlurVisualEffectView> view_;
        double duration_;
        bool blursIn_;
        State state_ = State::paused;
        double fraction_ = 0;
        double startedAt_ = 0;
    };

    // The only way to make one.
    static std::shared_ptr<CustomBlurVisualEffectView> create(double intensity, double duration,
                                                              const ui::Color& backgroundColor);
    explicit CustomBlurVisualEffectView(double intensity);

    // The fraction of the light blur to rest at and to start from, 0 to 1.
    // Setting it shows nothing by itself: the next animation starts from it.
    double intensity() const { return intensity_; }
    void setIntensity(double intensity) { intensity_ = intensity; }

    // The animation that holds or moves the blur; each operation below replaces it.
    std::shared_ptr<Animator> animator;
    // The coloured backdrop in `contentView`, made on first use; it covers the content view.
    const std::shared_ptr<ui::View>& blurBackgroundView();
    void setBlurBackgroundView(std::shared_ptr<ui::View> view);

    // From the intensity up to the full light blur.
    void addAnimator(double duration);
    // Fades the blur out completely.
    void removeAnimator(double duration);
    // Drops the blur at once and brings it back from the intensity to full over 0.1 s.
    void removeAdd();

    void layoutSubviews() override;
    std::string className() const override { return "CustomBlurVisualEffectView"; }

private:
    friend class Animator;
    // Where the blur stands: the light blur at `strength`, or none.
    void showBlur(double strength);

    double intensity_ = 1.0;
    std::shared_ptr<ui::View> blurBackgroundView_;
};
