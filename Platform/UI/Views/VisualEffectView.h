#pragma once
// A view that blurs and tints whatever lies behind it within its frame, and
// holds its own content on top in `contentView`. The blur's strength is an
// intensity from 0 (nothing) to 1 (the style's full blur) that stays where it
// is set, so a blur can rest part-way; it animates inside `View::animate` like
// alpha does. Not a filter for the view's own content: only what is already
// painted behind it is blurred.

#include <cstddef>
#include <memory>
#include <optional>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class VisualEffectView;

namespace testing {
// Test seams: how many of the view's draws worked its blur out (anew, or near what changed behind it), and how many
// put back the pixels its last draw left, nothing they depend on having changed.
PLATFORM_UI_API std::size_t blursWorkedOut(const VisualEffectView& view);
PLATFORM_UI_API std::size_t blursPutBack(const VisualEffectView& view);
}  // namespace testing

struct PLATFORM_UI_API BlurEffect {
    enum class Style { extraLight, light, dark };
    Style style = Style::light;
    bool operator==(const BlurEffect&) const = default;
};

class PLATFORM_UI_API VisualEffectView : public View {
public:
    static std::shared_ptr<VisualEffectView> create(std::optional<BlurEffect> effect = std::nullopt,
                                                    const Rect& frame = {});
    explicit VisualEffectView(std::optional<BlurEffect> effect = std::nullopt, const Rect& frame = {});
    ~VisualEffectView() override;

    // Subviews go here; it always fills the view.
    const std::shared_ptr<View>& contentView() const { return contentView_; }

    const std::optional<BlurEffect>& effect() const { return effect_; }
    // Inside an animation block the blur fades in to the intensity, or out to nothing.
    void setEffect(std::optional<BlurEffect> effect);

    // How much of the effect shows, 0 to 1 (kept while there is no effect).
    double intensity() const { return intensity_; }
    void setIntensity(double intensity);
    // The strength shown now: 0 without an effect, between the old and new values mid-animation.
    double presentationIntensity() const;

    void layoutSubviews() override;
    std::string className() const override { return "VisualEffectView"; }

    // Blur radius in points at full intensity, the same for every style.
    static constexpr double fullBlurRadius = 20;
    // The radius shown at a strength from 0 to 1: the full radius at 1, most of it already a little way in.
    static double blurRadius(double strength);
    // The wash laid over the blur at full intensity, which gives each style its light or dark look.
    static Color tint(BlurEffect::Style style);

    // Blurs what is painted under the bounds so far: the views behind, and the
    // view's own background colour if it has one (backdrops belong in contentView).
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    // Makes the content view; a subclass's own factory calls it once the view is shared.
    void setup();

private:
    friend struct AnimationAccess;
    friend std::size_t testing::blursWorkedOut(const VisualEffectView& view);
    friend std::size_t testing::blursPutBack(const VisualEffectView& view);
    // The strength the model heads for: the intensity with an effect, 0 without.
    double shownStrength() const { return effect_ ? intensity_ : 0.0; }
    void changeStrength(double after);

    std::shared_ptr<View> contentView_;
    std::optional<BlurEffect> effect_;
    // The style last shown, which a fading-out blur keeps drawing with.
    BlurEffect::Style lastStyle_ = BlurEffect::Style::light;
    double intensity_ = 1.0;
    // What the blur drew last, kept for the next frame.
    struct Backdrop;
    std::unique_ptr<Backdrop> backdrop_;
};

}  // namespace ui
