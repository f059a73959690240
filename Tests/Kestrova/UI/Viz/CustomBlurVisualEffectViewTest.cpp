/*
 * Checks how a blur view's visible strength follows its animator: resting at an intensity, rising
 * to full, fading out, and doing both in turn. The system version decides whether a new view has
 * an animator, so each test picks a version before it creates a view. Time moves only when a test
 * advances the test run loop, and the result is read from the animator's state, the effect and
 * presentationIntensity.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/CustomBlurVisualEffectView.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Support/TestSupport.h"

namespace {

using State = CustomBlurVisualEffectView::Animator::State;

const ui::Color panel = ui::Color::rgb(0x010F4B, 0.7);
const ui::BlurEffect light{ui::BlurEffect::Style::light};

// Runs each test on a device of the given system version, and puts the profile back.
class CustomBlurVisualEffectViewTest : public ::testing::Test {
protected:
    // Changes the version in a copy of the saved profile, so the rest of the device stays as it
    // was. Call it before creating the view, because the view's starting state depends on the
    // version.
    void onSystem(const std::string& version) {
        auto profile = saved_;
        profile.systemVersion = version;
        ui::Application::shared().setDeviceProfile(profile);
    }
    void TearDown() override { ui::Application::shared().setDeviceProfile(saved_); }

private:
    // Read when the fixture is constructed, before the test body can call onSystem. The profile
    // belongs to the shared application and would otherwise carry over into later tests.
    ui::DeviceProfile saved_ = ui::Application::shared().deviceProfile();
};

}  // namespace

TEST_F(CustomBlurVisualEffectViewTest, RestsAtItsIntensityOverItsBackdropFromTheStart) {
    onSystem("12.4");
    for (double intensity : {1.0, 0.08}) {
        SCOPED_TRACE(intensity);
        auto view = CustomBlurVisualEffectView::create(intensity, 0.2, panel);
        EXPECT_EQ(view->intensity(), intensity);
        // The following lines dereference the animator, so the test has to stop here if there is
        // none.
        ASSERT_TRUE(view->animator);
        EXPECT_EQ(view->animator->state(), State::paused);
        EXPECT_DOUBLE_EQ(view->animator->fractionComplete(), intensity);
        EXPECT_EQ(view->effect(), light);
        EXPECT_DOUBLE_EQ(view->presentationIntensity(), intensity);
        // Paused means paused: time does not move the blur on.
        testsupport::runLoop().advance(1);
        EXPECT_DOUBLE_EQ(view->presentationIntensity(), intensity);
        EXPECT_EQ(view->blurBackgroundView()->superview(), view->contentView());
        EXPECT_EQ(view->blurBackgroundView()->backgroundColor(), panel);
    }

    // The backdrop starts at zero size and then covers the content view, whatever its size.
    auto view = CustomBlurVisualEffectView::create(0.08, 0.2, panel);
    EXPECT_EQ(view->blurBackgroundView()->frame().size.width, 0);
    for (const ui::Rect frame : {ui::Rect{0, 0, 320, 200}, ui::Rect{10, 20, 375, 400}}) {
        view->setFrame(frame);
        // The backdrop gets its frame during layout, so a pass is forced before the frames are
        // compared.
        view->layoutIfNeeded();
        EXPECT_EQ(view->blurBackgroundView()->frame(), view->contentView()->bounds());
        EXPECT_EQ(view->contentView()->bounds().size, frame.size);
    }
}

TEST_F(CustomBlurVisualEffectViewTest, OlderSystemsShowNoBlurUntilAnAnimatorIsAdded) {
    onSystem("10.3");
    auto view = CustomBlurVisualEffectView::create(0.08, 0.2, panel);
    EXPECT_FALSE(view->animator);
    EXPECT_FALSE(view->effect());
    // The intensity of 0.08 passed to create has no visible effect here, because no animator is
    // there to hold the blur at it.
    EXPECT_EQ(view->presentationIntensity(), 0);

    view->addAnimator(0.1);
    ASSERT_TRUE(view->animator);
    // An added animator runs at once, unlike the paused one that a new view has on 12.4. Advancing
    // by 0.2 s outlasts its 0.1 s.
    EXPECT_EQ(view->animator->state(), State::running);
    EXPECT_EQ(view->effect(), light);
    testsupport::runLoop().advance(0.2);
    EXPECT_EQ(view->animator->state(), State::finished);
    EXPECT_DOUBLE_EQ(view->presentationIntensity(), 1);
}

TEST_F(CustomBlurVisualEffectViewTest, AnimatorsRiseFromTheIntensityOrFadeOutAndEachReplacesTheLast) {
    onSystem("12.4");
    auto view = CustomBlurVisualEffectView::create(0.2, 0.2, panel);

    // A new intensity shows nothing by itself; the next animation starts from it.
    view->setIntensity(0.5);
    EXPECT_DOUBLE_EQ(view->presentationIntensity(), 0.2);
    view->addAnimator(1.0);
    // Holds on to this animator so that its end can be checked and so that it can be compared with
    // the one that replaces it.
    const auto rising = view->animator;
    EXPECT_DOUBLE_EQ(rising->fractionComplete(), 0.5);
    // Starting at 0.5 leaves half of the 1 s duration. After 0.25 s the fraction is 0.5 + 0.25 =
    // 0.75, and the later 0.5 s runs past the end.
    testsupport::runLoop().advance(0.25);
    // Linear, over what is left of the duration after the fraction.
    EXPECT_NEAR(view->presentationIntensity(), 0.75, 0.02);
    EXPECT_NEAR(rising->fractionComplete(), 0.75, 0.02);
    testsupport::runLoop().advance(0.5);
    EXPECT_EQ(rising->state(), State::finished);
    EXPECT_EQ(view->effect(), light);
    EXPECT_DOUBLE_EQ(view->presentationIntensity(), 1);

    view->removeAnimator(0.01);
    EXPECT_NE(view->animator, rising);
    EXPECT_FALSE(view->animator->blursIn());
    testsupport::runLoop().advance(0.1);
    // The fade-out animator stays on the view after it has finished; it is the effect that goes
    // away.
    ASSERT_TRUE(view->animator);
    EXPECT_EQ(view->animator->state(), State::finished);
    EXPECT_FALSE(view->effect());
    EXPECT_EQ(view->presentationIntensity(), 0);

    // Back at once at the intensity, then up to full in a tenth of a second.
    view->removeAdd();
    EXPECT_EQ(view->effect(), light);
    // The starting point is the 0.5 given to setIntensity, not the 0.2 the view was created with.
    EXPECT_NEAR(view->presentationIntensity(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(view->animator->duration(), 0.1);
    testsupport::runLoop().advance(0.1);
    ASSERT_TRUE(view->animator);
    EXPECT_EQ(view->animator->state(), State::finished);
    EXPECT_EQ(view->effect(), light);
    EXPECT_DOUBLE_EQ(view->presentationIntensity(), 1);
}
