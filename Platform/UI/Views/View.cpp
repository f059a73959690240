/*
 * Keeps the tree of views with its geometry, window membership, layout, hit testing and painting.
 * A view stores bounds, centre and transform and derives its frame from them. Setters of
 * animatable values report the old and new value before storing it, then ask the window to
 * repaint. Layout runs from the top down: constraints are solved for a whole layout root, then a
 * view places its direct subviews before they lay out their own. Superviews own their subviews,
 * while the links back to superview and window are weak.
 */
#include "Platform/UI/Views/View.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Private/LayerShadow.h"
#include "Platform/UI/Private/LayoutEngine.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace ui {

Point Touch::location(const View* in) const {
    if (!in) return locationInWindow;
    // A null source stands for the root of the tree, which for a view on screen is normally its
    // window.
    return in->convertPointFrom(locationInWindow, nullptr);
}

std::shared_ptr<View> View::create(const Rect& frame) { return std::make_shared<View>(frame); }

View::View(const Rect& frame) : layer_(Layer::create()) {
    // The frame's origin survives only in the centre: a frame at (10, 20) sized 100 by 40 gives
    // bounds at (0, 0) and the centre (60, 40).
    bounds_ = {0, 0, frame.width(), frame.height()};
    center_ = frame.center();
}

View::~View() {
    // Takes back the one count that setNeedsUpdateConstraints added for this view.
    if (needsUpdateConstraints_) detail::countViewsNeedingUpdateConstraints(-1);
    // Subviews may outlive this view when held elsewhere; they must not point back.
    for (auto& sub : subviews_) sub->superview_.reset();
}

Rect View::frame() const {
    // The rectangle is centred on zero so that the transform turns it about its middle. A 100 by
    // 40 view centred at (60, 40) and given a quarter turn has its frame at (40, -10), sized 40 by
    // 100.
    Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    if (transform_.isIdentity()) return local.offsetBy(center_.x, center_.y);
    return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    if (transform_.isIdentity()) {
        setCenter(frame.center());
        if (frame.size != bounds_.size) setBounds({bounds_.origin, frame.size});
    } else {
        // Under a transform the frame's size is not the bounds' size, so only the position is
        // taken from it.
        setCenter(frame.center());
    }
}

void View::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    detail::recordChange(*this, detail::AnimatedProperty::bounds, bounds_, bounds);
    bool resized = bounds.size != bounds_.size;
    bounds_ = bounds;
    // A change of origin alone, as in scrolling, moves the content without a new layout pass.
    if (resized) setNeedsLayout();
    invalidate();
}

void View::setCenter(Point center) {
    if (center == center_) return;
    detail::recordChange(*this, detail::AnimatedProperty::center, center_, center);
    center_ = center;
    invalidate();
}

void View::setTransform(const AffineTransform& transform) {
    if (transform == transform_) return;
    detail::recordChange(*this, detail::AnimatedProperty::transform, transform_, transform);
    transform_ = transform;
    invalidate();
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // Adding a view to itself or to one of its own descendants would close a loop, and walks up
    // the superviews would not end.
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    auto self = platform::strongSelf(this);
    if (view->superview_.lock().get() == this) {
        // Reordering within the same superview.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        if (it != subviews_.end()) {
            auto current = static_cast<std::size_t>(it - subviews_.begin());
            subviews_.erase(it);
            // The index counts positions before the removal. In A, B, C, moving A to 2 erases it,
            // lowers the index to 1 and gives B, A, C, so A lands just below the view that was at
            // 2.
            if (index > current) --index;
        }
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        invalidate();
        return;
    }
    auto keep = view;
    auto newWindow = window();
    // Window hooks run only when the window really changes. This one comes before the move;
    // didMoveToWindow follows from setWindowRecursively, after didAddSubview and
    // didMoveToSuperview, when the links are in place.
    if (view->window() != newWindow) view->willMoveToWindow(newWindow);
    view->detachFromSuperview();
    // Clamped here because the hooks called above may have changed the list; an index past the end
    // means the front.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = std::static_pointer_cast<View>(self);
    detail::layoutStructureChanged(*this);
    view->setNeedsLayout();
    didAddSubview(*view);
    view->didMoveToSuperview();
    view->setWindowRecursively(newWindow);
    setNeedsLayout();
    invalidate();
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling) {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == &sibling) return insertSubview(view, i + 1);
    // With a sibling that is not among the subviews the view goes to the front; insertSubviewBelow
    // puts it at the back instead.
    addSubview(view);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling) {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == &sibling) return insertSubview(view, i);
    insertSubview(view, 0);
}

// The caller must hold a strong reference: the erase below may drop the superview's last one, and
// this view is still used after it. Window hooks and the window link are left to the caller too.
void View::detachFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    // Called while the view is still listed and linked, so the superview can look it up.
    parent->willRemoveSubview(*this);
    auto& siblings = parent->subviews_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& v) { return v.get() == this; });
    superview_.reset();
    if (it != siblings.end()) siblings.erase(it);
    // Both trees change: the one it left, and its own, of which it is now the root.
    detail::layoutStructureChanged(*parent);
    detail::layoutStructureChanged(*this);
    parent->setNeedsLayout();
    parent->invalidate();
}

void View::removeFromSuperview() {
    auto keep = platform::strongSelf(this);  // the superview may hold the last reference
    if (!superview_.lock()) return;
    if (window()) willMoveToWindow(nullptr);
    // A focused field inside the removed subtree loses focus first.
    if (auto w = window()) {
        // Done before detaching, while the field's responder chain still leads up through the old
        // superviews.
        auto first = w->firstResponder();
        if (auto firstView = std::dynamic_pointer_cast<View>(first);
            firstView && (firstView.get() == this || firstView->isDescendantOf(*this)))
            first->resignFirstResponder();
    }
    detachFromSuperview();
    didMoveToSuperview();
    // Comes last, so didMoveToWindow finds the view already without a superview.
    setWindowRecursively(nullptr);
}

void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    // The list may own the only reference, so this one carries the view over the gap between erase
    // and insertion. The end of the list is the front: it is drawn last and hit first.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
    invalidate();
}

void View::sendSubviewToBack(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    invalidate();
}

// A view does not count as its own descendant, so callers that mean the whole subtree compare with
// the view itself as well.
bool View::isDescendantOf(const View& view) const {
    for (auto v = superview(); v; v = v->superview())
        if (v.get() == &view) return true;
    return false;
}

// Passes the window down the subtree. The hook willMoveToWindow for the topmost view is the
// caller's task; this method calls it for the views below. Since didMoveToWindow comes after the
// recursion, subviews hear of the new window before their superview does.
void View::setWindowRecursively(const std::shared_ptr<Window>& window) {
    bool changed = window_.lock() != window;
    window_ = window;
    // Works on a copy, because the hooks may add or remove subviews and so invalidate the
    // iterators.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
        if (changed) sub->willMoveToWindow(window);
        sub->setWindowRecursively(window);
    }
    if (changed) didMoveToWindow();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Searches this view first, then depth first from back to front; with duplicate tags the first
    // one met is returned.
    if (tag_ == tag) return platform::strongSelf(this);
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    // Focus is given up only on hiding; showing the view again does not bring it back.
    if (hidden) {
        if (auto w = window()) {
            auto firstView = std::dynamic_pointer_cast<View>(w->firstResponder());
            if (firstView && (firstView.get() == this || firstView->isDescendantOf(*this)))
                firstView->resignFirstResponder();
        }
    }
    if (auto parent = superview()) {
        parent->subviewVisibilityChanged(*this);
        parent->setNeedsLayout();
    }
    invalidate();
}

void View::setAlpha(double alpha) {
    if (alpha == alpha_) return;
    detail::recordChange(*this, detail::AnimatedProperty::alpha, alpha_, alpha);
    alpha_ = alpha;
    invalidate();
}

void View::setBackgroundColor(std::optional<Color> color) {
    if (color == backgroundColor_) return;
    detail::recordChange(*this, detail::AnimatedProperty::backgroundColor, backgroundColor_, color);
    backgroundColor_ = std::move(color);
    invalidate();
}

void View::setClipsToBounds(bool clips) {
    layer_->masksToBounds = clips;
    invalidate();
}

// The nearest view upwards with a colour of its own decides, so setting nullopt goes back to
// inheriting.
Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v->tintColor_) return *v->tintColor_;
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color) {
    tintColor_ = std::move(color);
    invalidate();
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    invalidate();
}

bool View::endEditing(bool force) {
    auto w = window();
    if (!w) return true;
    auto first = std::dynamic_pointer_cast<View>(w->firstResponder());
    // True means that nothing in this subtree holds the focus, so a missing window or a focus
    // elsewhere counts as success.
    if (!first || (first.get() != this && !first->isDescendantOf(*this))) return true;
    if (force) return w->endEditing(true);
    return first->resignFirstResponder();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time, so adding it here takes it from its old view.
    // Adding it twice to the same view changes nothing.
    if (auto old = recognizer->view_.lock(); old && old.get() != this) old->removeGestureRecognizer(*recognizer);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    recognizer->view_ = std::static_pointer_cast<View>(platform::strongSelf(this));
    gestureRecognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    std::erase_if(gestureRecognizers_, [&](auto& r) {
        if (r.get() != &recognizer) return false;
        r->view_.reset();
        return true;
    });
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    invalidate();
}

void View::layoutIfNeeded() {
    auto keep = platform::strongSelf(this);
    if (needsLayout_) {
        // Cleared before the work, so a setNeedsLayout made during this pass is kept for the next
        // one.
        needsLayout_ = false;
        auto controller = std::dynamic_pointer_cast<ViewController>(owningController_.lock());
        if (controller) controller->viewWillLayoutSubviews();
        solveConstraints();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
    }
    // Subviews are visited even if this view was clean, since one of them may need layout by
    // itself. They come after this view's own pass because that pass may resize them and mark
    // them. The copy allows for subviews changed by their layout.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

// An override that does not call this must place the constrained subviews itself.
void View::layoutSubviews() { applyConstraintFrames(); }

void View::solveConstraints() {
    // A cell found tied to its surroundings is solved again, with them.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Found anew on each attempt, because a failed solve may leave this view under another
        // root. After three attempts the last result stands.
        View* root = &detail::layoutRootOf(*this);
        auto* engine = LayoutEngineAccess::engineOf(*root);
        if (!engine) {
            // Trees without constraints never pay for a solver.
            bool any = false;
            std::function<void(View&)> look = [&](View& v) {
                if (any) return;
                // A view still waiting to update its constraints counts too, as it may be about to
                // add some.
                if (!v.constraints_.empty() || v.needsUpdateConstraints_) any = true;
                for (auto& sub : v.subviews_) look(*sub);
            };
            look(*root);
            if (!any) return;
            engine = &LayoutEngineAccess::ensureEngine(*root);
        }
        if (engine->solve(*root)) return;
    }
}

void View::applyConstraintFrames() {
    View* root = &detail::layoutRootOf(*this);
    auto* engine = LayoutEngineAccess::engineOf(*root);
    if (!engine) return;
    // The solver's rectangles share the root's coordinates, so this view's own one is needed to
    // bring them back into its bounds.
    Rect mine = engine->contains(this) ? engine->rectOf(this) : detail::rectInSolverCoordinates(*this, bounds_, *root);
    for (auto& sub : std::vector(subviews_)) {
        // Subviews that keep their autoresizing mask, or that the engine does not know, stay where
        // their frames put them.
        if (sub->translatesAutoresizingMask_ || !engine->contains(sub.get())) continue;
        Rect r = engine->rectOf(sub.get());
        sub->setBounds({sub->bounds_.origin, r.size});
        // With this view at x 100 in the solver, scrolled to a bounds origin of 30, a subview
        // whose middle is at 150 gets the centre 150 - 100 + 30 = 80.
        sub->setCenter({r.midX() - mine.x() + bounds_.x(), r.midY() - mine.y() + bounds_.y()});
    }
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesAutoresizingMask_) return;
    translatesAutoresizingMask_ = translates;
    detail::layoutStructureChanged(*this);
    if (auto parent = superview()) parent->setNeedsLayout();
}

// The anchors are built from a weak reference, which is empty until a shared_ptr owns the view;
// they cannot be used from a constructor.
LayoutAnchor View::leadingAnchor() { return {weak_from_this(), LayoutAttribute::leading}; }
LayoutAnchor View::trailingAnchor() { return {weak_from_this(), LayoutAttribute::trailing}; }
LayoutAnchor View::leftAnchor() { return {weak_from_this(), LayoutAttribute::left}; }
LayoutAnchor View::rightAnchor() { return {weak_from_this(), LayoutAttribute::right}; }
LayoutAnchor View::topAnchor() { return {weak_from_this(), LayoutAttribute::top}; }
LayoutAnchor View::bottomAnchor() { return {weak_from_this(), LayoutAttribute::bottom}; }
LayoutAnchor View::widthAnchor() { return {weak_from_this(), LayoutAttribute::width}; }
LayoutAnchor View::heightAnchor() { return {weak_from_this(), LayoutAttribute::height}; }
LayoutAnchor View::centerXAnchor() { return {weak_from_this(), LayoutAttribute::centerX}; }
LayoutAnchor View::centerYAnchor() { return {weak_from_this(), LayoutAttribute::centerY}; }
LayoutAnchor View::firstBaselineAnchor() { return {weak_from_this(), LayoutAttribute::firstBaseline}; }
LayoutAnchor View::lastBaselineAnchor() { return {weak_from_this(), LayoutAttribute::lastBaseline}; }

const std::shared_ptr<LayoutGuide>& View::safeAreaLayoutGuide() {
    // Made on first use and kept, so constraints set up at different times refer to the same
    // guide.
    if (!safeAreaGuide_) {
        safeAreaGuide_ = LayoutGuide::create(LayoutGuide::Kind::safeArea);
        safeAreaGuide_->owningView_ = std::static_pointer_cast<View>(platform::strongSelf(this));
    }
    return safeAreaGuide_;
}

const std::shared_ptr<LayoutGuide>& View::layoutMarginsGuide() {
    if (!marginsGuide_) {
        marginsGuide_ = LayoutGuide::create(LayoutGuide::Kind::layoutMargins);
        marginsGuide_->owningView_ = std::static_pointer_cast<View>(platform::strongSelf(this));
    }
    return marginsGuide_;
}

void View::setLayoutMargins(const EdgeInsets& margins) {
    layoutMargins_ = margins;
    setNeedsLayout();
}

void View::addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide) {
    if (!guide) return;
    guide->owningView_ = std::static_pointer_cast<View>(platform::strongSelf(this));
    guides_.push_back(guide);
}

EdgeInsets View::safeAreaInsets() const {
    // The nearest controller's safe area, seen from this view.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        auto controller = std::dynamic_pointer_cast<ViewController>(v->owningController_.lock());
        if (!controller) continue;
        EdgeInsets in = controller->safeAreaInsets();
        // Both rectangles are taken to the root's coordinates and compared edge by edge, an edge
        // already inside the safe area giving 0. If the safe area starts at y 59, a view whose top
        // is at 20 gets a top inset of 39, and one at 100 gets none.
        Rect safe = v->convertRectTo(v->bounds_.inset(in), nullptr);
        Rect mine = convertRectTo(bounds_, nullptr);
        return {std::max(0.0, safe.minY() - mine.minY()), std::max(0.0, safe.minX() - mine.minX()),
                std::max(0.0, mine.maxY() - safe.maxY()), std::max(0.0, mine.maxX() - safe.maxX())};
    }
    if (!window()) return {};
    const auto& profile = Application::shared().deviceProfile();
    EdgeInsets device = profile.safeAreaInsets;
    // The top inset is at least the status bar's height, even where the device profile gives a
    // smaller one.
    device.top = std::max(device.top, profile.statusBarHeight);
    Rect safe = window()->bounds().inset(device);
    Rect mine = convertRectTo(bounds_, nullptr);
    return {std::max(0.0, safe.minY() - mine.minY()), std::max(0.0, safe.minX() - mine.minX()),
            std::max(0.0, mine.maxY() - safe.maxY()), std::max(0.0, mine.maxX() - safe.maxX())};
}

// The comparison serves as the index: slot 0 is horizontal, slot 1 vertical.
float View::contentHuggingPriority(LayoutAxis axis) const { return hugging_[axis == LayoutAxis::vertical]; }
void View::setContentHuggingPriority(float priority, LayoutAxis axis) {
    hugging_[axis == LayoutAxis::vertical] = priority;
    invalidateIntrinsicContentSize();
}
float View::contentCompressionResistancePriority(LayoutAxis axis) const {
    return compression_[axis == LayoutAxis::vertical];
}
void View::setContentCompressionResistancePriority(float priority, LayoutAxis axis) {
    compression_[axis == LayoutAxis::vertical] = priority;
    invalidateIntrinsicContentSize();
}

void View::setNeedsUpdateConstraints() {
    // Only the step from clean to waiting is counted, so repeated calls add one, which the
    // destructor can take back.
    if (!needsUpdateConstraints_) detail::countViewsNeedingUpdateConstraints(1);
    needsUpdateConstraints_ = true;
    setNeedsLayout();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    // The present size is offered as the limit, so text that wraps keeps to its current width. The
    // base sizeThatFits returns the same size, which leaves a plain view as it is.
    Size fitted = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame({f.origin, fitted});
}

void View::setNeedsDisplay() { invalidate(); }

void View::invalidateIntrinsicContentSize() {
    detail::layoutInputsChanged(*this);
    // The superview is marked too, because it may have to place this view and its siblings anew.
    if (auto parent = superview()) parent->setNeedsLayout();
    setNeedsLayout();
}

void View::invalidate() {
    // Without a window this does nothing; insertSubview invalidates once the view has been added.
    if (auto w = window_.lock()) w->setNeedsDisplay();
}

void View::draw(GraphicsContext&, const Rect&) {}

AffineTransform View::transformToSuperview() const {
    // Bounds origin, then the transform about the centre, then the centre's position.
    return AffineTransform::translation(-bounds_.x() - bounds_.width() / 2, -bounds_.y() - bounds_.height() / 2)
        .concatenating(transform_)
        .concatenating(AffineTransform::translation(center_.x, center_.y));
}

// Chains the steps up to the topmost view, whose own centre and transform are left out.
AffineTransform View::transformToRoot() const {
    AffineTransform t;
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (!v->superview_.lock()) {
            // The root (usually the window) has its own frame in screen terms; the
            // window's coordinates are its bounds.
            t = t.concatenating(AffineTransform::translation(-v->bounds_.x(), -v->bounds_.y()));
            break;
        }
        t = t.concatenating(v->transformToSuperview());
    }
    return t;
}

Point View::convertPointTo(Point point, const View* view) const {
    // Conversions pass through root coordinates, and a null view means the root itself. Two views
    // must share a root for the result to mean anything.
    Point inRoot = transformToRoot().apply(point);
    return view ? view->transformToRoot().inverted().apply(inRoot) : inRoot;
}

Point View::convertPointFrom(Point point, const View* view) const {
    Point inRoot = view ? view->transformToRoot().apply(point) : point;
    return transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    AffineTransform t = transformToRoot();
    // The two mappings are joined before the rectangle is applied, because boxing it twice under a
    // rotation could make it grow.
    if (view) t = t.concatenating(view->transformToRoot().inverted());
    return t.apply(rect);
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    AffineTransform t = view ? view->transformToRoot() : AffineTransform{};
    t = t.concatenating(transformToRoot().inverted());
    return t.apply(rect);
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
    // A view that fails here takes its whole subtree out of the search, whatever the subviews' own
    // settings.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // Subviews reaching out of the bounds can be seen when nothing clips them, but take no touches
    // out there.
    if (!pointInside(point)) return nullptr;
    // Goes from front to back, so of overlapping subviews the one drawn last wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& sub = *it;
        Point local = sub->transformToSuperview().inverted().apply(point);
        if (auto hit = sub->hitTest(local)) return hit;
    }
    return platform::strongSelf(this);
}

std::shared_ptr<Responder> View::nextResponder() const {
    // A controller comes between its own view and that view's superview in the chain.
    if (auto controller = owningController_.lock()) return controller;
    return superview();
}

namespace {
bool leavesOutUnseenViews = true;

// Points a view's drawing may stray beyond the reach it gives: antialiased edges, strokes centred on an edge, the
// overhang of a glyph.
constexpr double strayPoints = 4;

// The rectangle, in device pixels, that `rect` (in the coordinates `toDevice` maps from) covers.
Rect onDevice(const AffineTransform& toDevice, const Rect& rect) { return toDevice.apply(rect); }

bool meets(const Rect& a, const Rect& b) {
    if (b.isEmpty()) return false;
    // Strict comparisons: rectangles that merely share an edge, such as 0 to 10 and 10 to 20, do
    // not meet.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
}  // namespace

namespace testing {
void setLeavesOutUnseenViews(bool leavesOut) { leavesOutUnseenViews = leavesOut; }
}  // namespace testing

// Gives the geometry of this moment. Both render and mayDrawWithin take it from here, so the test
// for visibility and the painting agree in the middle of an animation.
void View::presentedGeometry(Rect& bounds, AffineTransform& toSuperview) const {
    bounds = bounds_;
    toSuperview = transformToSuperview();
    if (!hasAnimations()) return;
    // What the animations show now, not the model values they head for.
    Rect frame = presentationFrame();
    AffineTransform transform = presentationTransform();
    bounds = std::get<Rect>(AnimationAccess::presentation(*this, detail::AnimatedProperty::bounds));
    Point center{frame.midX(), frame.midY()};
    toSuperview = AffineTransform::translation(-bounds.x() - bounds.width() / 2, -bounds.y() - bounds.height() / 2)
                      .concatenating(transform)
                      .concatenating(AffineTransform::translation(center.x, center.y));
}

// Tells whether the view or its subtree may put pixels in the shown area. A needless true only
// costs painting, while a wrong false would lose pixels, so reaches are widened by strayPoints and
// nested sublayers count as drawing without a closer look.
bool View::mayDrawWithin(const Rect& bounds, const AffineTransform& toDevice, const Rect& shown) const {
    if (hidden_) return false;
    if ((hasAnimations() ? presentationAlpha() : alpha_) <= 0) return false;
    // A clipping view keeps everything it and its subviews draw within its bounds (its border lies inside them).
    if (layer_->masksToBounds) return meets(onDevice(toDevice, bounds.insetBy(-strayPoints, -strayPoints)), shown);
    // A shadow reaches as far as what casts it, and farther: such a view is always drawn.
    if (layer_->shadowOpacity > 0) return true;
    Rect own = drawingReach(bounds);
    for (const auto& sub : layer_->sublayers()) {
        if (sub->hidden) continue;
        if (sub->shadowOpacity > 0 || !sub->sublayers().empty()) return true;
        // Sublayer frames count from the corner of the bounds, so a scrolled origin has to be
        // added.
        own = own.united(sub->frame.offsetBy(bounds.x(), bounds.y()));
    }
    if (meets(onDevice(toDevice, own.insetBy(-strayPoints, -strayPoints)), shown)) return true;
    // Without clipping a subview may lie far outside this view, so each is asked with its own
    // geometry until one says yes.
    for (const auto& sub : subviews_) {
        Rect subBounds;
        AffineTransform subToSuperview;
        sub->presentedGeometry(subBounds, subToSuperview);
        if (sub->mayDrawWithin(subBounds, subToSuperview.concatenating(toDevice), shown)) return true;
    }
    return false;
}

void View::render(GraphicsContext& context) {
    if (hidden_) return;
    bool animating = hasAnimations();
    double alpha = animating ? presentationAlpha() : alpha_;
    if (alpha <= 0) return;
    Rect bounds;
    AffineTransform toSuperview;
    presentedGeometry(bounds, toSuperview);
    std::optional<Color> background = animating ? presentationBackgroundColor() : backgroundColor_;
    auto& impl = context.impl();
    const Rect shown = impl.shown ? *impl.shown : impl.deviceArea();
    // A view whose drawing lies wholly outside what the canvas shows (a screen about to slide in, a page beside the
    // one in view, rows scrolled out of their clip) puts no pixel on it: it is left out, with its subviews.
    const AffineTransform toDevice = toSuperview.concatenating(context.currentTransform());
    // Tested before the context is saved, so a view left out here has nothing to restore.
    if (leavesOutUnseenViews && !mayDrawWithin(bounds, toDevice, shown)) return;
    context.save();
    context.concatenate(toSuperview);
    // Opacity multiplies down the tree: a view at 0.5 inside a superview at 0.5 paints at 0.25,
    // before its state's opacity.
    context.setAlpha(context.alpha() * alpha * stateOpacity());
    // Used for the plain paint and also handed to the shadow, so it must draw on the context it is
    // given and not on the outer one.
    auto content = [&](GraphicsContext& c) {
        c.save();
        // What a clipping view shows of its subviews, in the canvas this paint draws on.
        std::optional<Rect> outerShown = c.impl().shown;
        // toDevice was worked out for the outer context, so the shown area is narrowed only there;
        // on another canvas the rectangle would be wrong.
        if (layer_->masksToBounds && &c == &context) {
            const Rect clipped = onDevice(toDevice, bounds).intersection(shown);
            c.impl().shown = clipped.isEmpty() ? Rect{} : clipped;
        }
        if (layer_->masksToBounds) c.clip(BezierPath::roundedRect(bounds, layer_->cornerRadius));
        if (background && background->alpha > 0) {
            if (layer_->cornerRadius > 0) c.fill(BezierPath::roundedRect(bounds, layer_->cornerRadius), *background);
            else c.fill(bounds, *background);
        }
        // Order decides what covers what: background, sublayers, the view's own drawing, then
        // subviews.
        layer_->drawTree(c, bounds);
        draw(c, bounds);
        for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->render(c);
        // Put back so that siblings painted next are not tested against this view's clip.
        c.impl().shown = outerShown;
        c.restore();
        // Drawn after the restore, so the border lies over the subviews and is not cut by the
        // rounded clip.
        layer_->drawBorder(c, bounds);
    };
    if (layer_->shadowOpacity > 0) {
        // Subviews reaching out of an unclipped view cast their shadow too (within reason: a view's own size
        // beyond each edge).
        Rect area = bounds;
        if (!layer_->masksToBounds) {
            for (auto& sub : subviews_)
                if (!sub->isHidden()) area = area.united(sub->frame());
            // A view 100 wide with its bounds at x 0 casts a shadow for subviews between -100 and
            // 200 at most, which limits the area to paint.
            area = area.intersection(bounds.insetBy(-bounds.width(), -bounds.height()));
        }
        bool filled = detail::fillsOpaquely(background) || detail::fillsOpaquely(layer_->backgroundColor);
        detail::drawLayerShadow(*layer_, context, bounds, area, filled, content);
    }
    // Painted after the shadow, so the content covers it.
    content(context);
    context.restore();
}

}  // namespace ui
