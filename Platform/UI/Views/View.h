#pragma once
// A rectangle of the UI tree: geometry in points (frame, bounds, centre,
// transform), subviews in drawing order, appearance (background, alpha,
// hidden, clipping, layer properties), hit testing and layout. Subclasses draw
// in `draw` and place subviews in `layoutSubviews`. Main thread only. Not a Qt
// widget: the window paints the whole tree onto one canvas.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/Animation.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/App/Responder.h"

namespace ui {

class GestureRecognizer;
class GraphicsContext;
class Window;
class ViewController;

enum class ContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};

// The size a view without an intrinsic size reports in that dimension.
inline constexpr double ViewNoIntrinsicMetric = -1;

class PLATFORM_UI_API View : public Responder {
public:
    static std::shared_ptr<View> create(const Rect& frame = {});
    explicit View(const Rect& frame = {});
    ~View() override;

    // Geometry. The frame is the transformed bounds in the superview's
    // coordinates; with a non-identity transform, setting it moves the centre only.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Hierarchy, in drawing order (last on top).
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    bool isDescendantOf(const View& view) const;
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return layer_->masksToBounds; }
    void setClipsToBounds(bool clips);
    // The tint inherited down the tree (system blue at the top).
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    Layer& layer() { return *layer_; }
    const Layer& layer() const { return *layer_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Ends editing of the first responder inside this view (`force` ignores a refusal).
    bool endEditing(bool force);

    // Gesture recognisers see this view's touches (and its subviews') first.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Asked before one of this view's recognisers begins; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (when marked) and then its subviews, top down.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The size the content needs (labels, buttons, images); ViewNoIntrinsicMetric where it has none.
    virtual Size intrinsicContentSize() const { return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}; }
    // Content changed its natural size: constraints are solved again.
    void invalidateIntrinsicContentSize();

    // Constraint-based layout. A view placed by constraints sets
    // translatesAutoresizingMaskIntoConstraints to false; otherwise its frame
    // is fixed for the solver.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    LayoutAnchor leadingAnchor();
    LayoutAnchor trailingAnchor();
    LayoutAnchor leftAnchor();
    LayoutAnchor rightAnchor();
    LayoutAnchor topAnchor();
    LayoutAnchor bottomAnchor();
    LayoutAnchor widthAnchor();
    LayoutAnchor heightAnchor();
    LayoutAnchor centerXAnchor();
    LayoutAnchor centerYAnchor();
    LayoutAnchor firstBaselineAnchor();
    LayoutAnchor lastBaselineAnchor();
    // The area not covered by bars or the device's notch and home indicator.
    const std::shared_ptr<LayoutGuide>& safeAreaLayoutGuide();
    EdgeInsets safeAreaInsets() const;
    const std::shared_ptr<LayoutGuide>& layoutMarginsGuide();
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins);
    void addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return guides_; }
    // The active constraints this view holds.
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    float contentHuggingPriority(LayoutAxis axis) const;
    void setContentHuggingPriority(float priority, LayoutAxis axis);
    float contentCompressionResistancePriority(LayoutAxis axis) const;
    void setContentCompressionResistancePriority(float priority, LayoutAxis axis);
    // Subclasses that build constraints (stack views) do it here, before the solver runs.
    void setNeedsUpdateConstraints();
    virtual void updateConstraints() {}
    // The intrinsic size when laid out at `width` (multi-line text wraps there).
    virtual Size intrinsicContentSizeForWidth(double width) const { return intrinsicContentSize(); }
    virtual bool intrinsicSizeDependsOnWidth() const { return false; }
    // Offsets of the first and last baselines from the view's vertical centre; none for views without text.
    virtual std::optional<std::pair<double, double>> baselineOffsetsFromCenter() const { return std::nullopt; }

    // Drawing.
    void setNeedsDisplay();
    // Draws this view's own content in its bounds (after background and sublayers, before subviews).
    virtual void draw(GraphicsContext& context, const Rect& rect);
    // Draws this view and its subtree; `context` is in the superview's coordinates.
    void render(GraphicsContext& context);

    // Animation. Changes made inside `animations` to frame, bounds, centre,
    // transform, alpha or background colour take effect in the model at once and
    // show over `duration`; `completion` runs after it with finished = false
    // when a newer animation of the same property cut it short.
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, Completion completion = {});
    static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                  AnimationOptions options, const std::function<void()>& animations,
                                  Completion completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    // What is on screen now, mid-animation.
    Rect presentationFrame() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    std::optional<Color> presentationBackgroundColor() const;
    bool hasAnimations() const;
    // Stops this view's animations at their final values (completions get finished = false).
    void removeAllAnimations();
    // Layer animations by key, such as a spinner's endless rotation.
    void addLayerAnimation(const std::string& key, const LayerAnimation& animation);
    void removeLayerAnimation(const std::string& key);
    std::vector<std::string> layerAnimationKeys() const;

    // Hit testing. `point` is in this view's coordinates.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Coordinates: to or from `view` (window coordinates when null).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    // This view's coordinates to its superview's.
    AffineTransform transformToSuperview() const;
    // This view's coordinates to its window's (or its root's).
    AffineTransform transformToRoot() const;

    std::shared_ptr<Responder> nextResponder() const override;

    // A short class name for finding views by class in tests ("View", "Label", …).
    virtual std::string className() const { return "View"; }

protected:
    virtual void willMoveToWindow(const std::shared_ptr<Window>& window) {}
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}
    virtual void didAddSubview(View& view) {}
    virtual void willRemoveSubview(View& view) {}
    // An arranged subview was hidden or shown (stack views rebuild their constraints).
    virtual void subviewVisibilityChanged(View& view) {}
    std::shared_ptr<Window> responderWindow() const override { return window(); }
    // Asks the window for a new frame to be painted.
    void invalidate();
    // A factor on the view's opacity that is no property of it: a state it shows while drawn (a held button).
    virtual double stateOpacity() const { return 1; }
    // Where `draw` may put pixels, in the view's coordinates, given its bounds as drawn: the bounds, for a view that
    // draws within them. A view whose drawing reaches farther (a bar's background behind the status bar, an image
    // that overflows its frame) says so here, as a window leaves out of its paint a view whose drawing, and all of
    // its subviews', lies outside what it shows.
    virtual Rect drawingReach(const Rect& bounds) const { return bounds; }

public:
    struct AnimationState;

private:
    friend class ViewController;
    friend struct AnimationAccess;
    friend struct LayoutEngineAccess;
    friend class LayoutConstraint;
    // The bounds and the transform to the superview that the view is drawn with: what its animations show now.
    void presentedGeometry(Rect& bounds, AffineTransform& toSuperview) const;
    // Whether the view or anything in it may draw within `shown` (device pixels), drawn with `bounds` (as
    // presentedGeometry gives them) and `toDevice`.
    bool mayDrawWithin(const Rect& bounds, const AffineTransform& toDevice, const Rect& shown) const;
    // Solves the constraints of this view's tree (at its root) before a layout.
    void solveConstraints();
    // Moves subviews placed by constraints to their solved frames.
    void applyConstraintFrames();
    friend class Window;
    void setWindowRecursively(const std::shared_ptr<Window>& window);
    void detachFromSuperview();

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Window> window_;
    // The controller whose main view this is; next in the responder chain.
    std::weak_ptr<Responder> owningController_;
    std::shared_ptr<Layer> layer_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    int tag_ = 0;
    std::string accessibilityIdentifier_;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    std::unique_ptr<AnimationState> animations_;
    bool translatesAutoresizingMask_ = true;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<LayoutGuide>> guides_;
    std::shared_ptr<LayoutGuide> safeAreaGuide_;
    std::shared_ptr<LayoutGuide> marginsGuide_;
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    float hugging_[2] = {LayoutPriority::defaultLow, LayoutPriority::defaultLow};
    float compression_[2] = {LayoutPriority::defaultHigh, LayoutPriority::defaultHigh};
    bool needsUpdateConstraints_ = false;
    std::shared_ptr<void> layoutEngine_;
};

namespace testing {
// Test seam: whether a paint leaves out the views that draw nothing within what is shown (on unless a test turns it
// off), so a test can hold a paint against the whole tree drawn.
PLATFORM_UI_API void setLeavesOutUnseenViews(bool leavesOut);
}  // namespace testing

}  // namespace ui
